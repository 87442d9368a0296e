#pragma once

#include <QFont>
#include <QImage>
#include <QRegion>
#include <QString>

#include <array>

class QPainter;

#include "skin/bitmaps/skin_bitmaps.h"

namespace cantivo::skin {

// Visual states of skinned controls.
inline constexpr int kStateNormal = 0;
inline constexpr int kStateHot = 1;
inline constexpr int kStatePressed = 2;
inline constexpr int kStateDisabled = 3;

// Metrics of the 96-dpi reference screen.
inline constexpr int kScrollBarWidth = 17;  // SM_CXVSCROLL
inline constexpr int kMenuCheckSize = 13;   // SM_CXMENUCHECK, SM_CYMENUCHECK

inline constexpr WinColor kDisabledCaptionColor = 0x968A79;
inline constexpr WinColor kPressedCheckFrameColor = 0xC48639;
inline constexpr WinColor kWhite = 0xFFFFFF;

// The four pictures of a push button of the given size: face, caption ("&" underlines the next
// letter, elided at the end), grey caption for state 3, and the focus rectangle when focused.
std::array<QImage, 4> RenderButtonStates(const SkinBitmaps& strips, QSize size,
                                         const QString& caption, const QFont& font, bool focused);

// The rounded region of a button: the rectangle less its four corner pixels.
QRegion ButtonRegion(QSize size);

// Blends picture over shown with constant alpha 0..255, as a source-over blend without per-pixel
// alpha does.
void BlendOver(QImage& shown, const QImage& picture, int alpha);

// A dotted focus rectangle: every second pixel of the outline inverted.
void DrawFocusRectWH(QImage& target, int x, int y, int w, int h);

// The arrow cell of a combo box of height h (state 0, 1 or 2), SM_CXVSCROLL + 1 wide and h - 2
// high; drawn at (w - cell width - 1, 1).
QImage ComboArrowCell(const SkinBitmaps& strips, int height, int state, bool enabled);
int ComboArrowCellWidth();

// The 13 x 13 check box cell for a state, a check state (0 unchecked, 1 checked, 2
// indeterminate) and enabled.
QImage CheckBoxCell(const SkinBitmaps& strips, int state, int checkState, bool enabled);

// The 13 x 13 option mark, transparent outside the circle.
QImage OptionMark(const SkinBitmaps& strips, int state, bool checked, bool enabled);

// Header face column for an item: pressed 6, hot 3, normal 0.
int HeaderFaceColumn(int state);
// One header item face of w x h.
QImage HeaderItemFace(const SkinBitmaps& strips, int w, int h, int state);

// A progress bar of w x h with a one-pixel frame; fraction 0..1 of its range; vertical bars
// fill from the bottom.
QImage ProgressBarPicture(const SkinBitmaps& strips, int w, int h, double fraction, bool vertical);
// The fraction a progress value stands for: of the bar's own range, 0 for an empty range.
double ProgressFraction(int value, int minimum, int maximum);

// A sunken client-edge frame recoloured: the outer line in the frame colour, then borderWidth
// lines in the background colour.
void PaintClientEdge(QPainter& painter, QSize size, WinColor frame, WinColor background,
                     int borderWidth);

inline WinColor FrameColor(const SkinBitmaps& strips, bool enabled) {
  return enabled ? strips.SkinBorderColor : strips.SkinDisabledBorderColor;
}

}  // namespace cantivo::skin
