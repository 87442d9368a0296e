#pragma once

#include <QImage>
#include <QString>

#include "skin/bitmaps/surface_blit.h"

namespace cantivo::skin {

// The shared glyph strips and skin colours every skinned control is drawn from.
struct SkinBitmaps {
  QImage ButtonFaceStrip;   // 7 x 84: normal, hot, pressed, disabled faces of 7 x 21
  QImage ComboGlyphStrip;   // 15 x 18
  QImage CheckGlyphStrip;   // 18 x 24
  QImage OptionGlyphStrip;  // 13 x 52
  QImage HeaderFaceStrip;   // 9 x 20
  WinColor SkinBorderColor = 0;
  WinColor SkinDisabledBorderColor = 0;
  WinColor SkinProgressColor = 0;
};

inline constexpr int kButtonFaceWidth = 7;
inline constexpr int kButtonFaceHeight = 21;

// Builds the strips: the colours from column 0, rows 0-2 of "frame.bmp" and the push-button
// faces from "button.bmp" of skinFolder (a missing, unreadable or too small file gives black
// colours or a plain face); the other strips from the program's own constants.
SkinBitmaps InitSkinBitmaps(const QString& skinFolder);

// The built-in strips alone (also used by the sample-skin tool).
QImage BuildComboGlyphStrip();
QImage BuildCheckGlyphStrip();
QImage BuildOptionGlyphStrip();
QImage BuildHeaderFaceStrip();
// A plain face in the system's button colour, used when "button.bmp" cannot serve.
QImage BuildPlainButtonFaces();

}  // namespace cantivo::skin
