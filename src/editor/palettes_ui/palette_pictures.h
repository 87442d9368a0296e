#pragma once

#include <QFont>
#include <QImage>
#include <QPainterPath>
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
// The outlines of the text's glyphs on the baseline from the origin, as QPainterPath::addText
// lays them out; text with a sign the font lacks is laid out as text, which finds it elsewhere.
QPainterPath glyphOutlines(const QFont& font, const QString& text);
// A text in a font, scaled to fit the size and centred on its ink.
QPixmap paintGlyphs(const QString& family, const QString& text, QSize size);
// The same pictures as images, which any thread may paint.
QImage paintButtonImage(int index, QSize size, const QString& pictureFolder);
QImage paintGlyphImage(const QString& family, const QString& text, QSize size);

}  // namespace cantivo::editor::palettes_ui
