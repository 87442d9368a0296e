#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

#include <string_view>

namespace cantivo::editor::palettes_ui {

// What a palette button shows: a text in one of Cantivo's fonts, or a picture file of its own.
struct ButtonPicture {
  const char* font = nullptr;  // family; null for a picture file
  std::u32string_view text;
  const char* file = nullptr;  // name in the "palette" folder, without ".svg"
};

inline constexpr char kScoreFont[] = "rododudarodo";
inline constexpr char kDynamicsFont[] = "ZUvo2";
inline constexpr char kWavyFont[] = "ZAzi";
inline constexpr char kPlainFont[] = "DejaVu Sans";

ButtonPicture buttonPicture(int index);

// The picture of button index drawn to fit size; pictureFolder holds the ".svg" files.
QPixmap paintButtonPicture(int index, QSize size, const QString& pictureFolder);
// A text in a font, scaled to fit the size and centred on its ink.
QPixmap paintGlyphs(const QString& family, const QString& text, QSize size);

}  // namespace cantivo::editor::palettes_ui
