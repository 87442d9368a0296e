/*
 * Decides what each palette button shows and paints it. buttonPicture maps an index either to a
 * glyph string in one of the named fonts or to the base name of an SVG file, and paintButtonImage
 * renders that choice into a transparent image of the asked size. Glyph text goes through
 * glyphOutlines and is scaled by paintGlyphImage to fit the cell. The pixmap functions only wrap
 * the image ones.
 */
#include "editor/palettes_ui/palette_pictures.h"

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QSvgRenderer>

#include "editor/palettes/palette_tables.h"

namespace cantivo::editor::palettes_ui {
namespace {

using palettes::insertedText;
using palettes::PaletteChars;

// Share of the button a picture fills.
constexpr double kFill = 0.78;
// Glyphs fill less: their strokes are heavier than the pictures'.
constexpr double kGlyphFill = 0.62;

constexpr const char* kLengthFiles[] = {"length_32", "length_16", "length_8", "length_4"};
constexpr const char* kOctaveFiles[] = {"octave_low2", "octave_low", "octave_mid", "octave_high", "octave_high2"};
constexpr const char* kLineFiles[] = {"duration_line_1", "duration_line_2", "duration_line_3"};
constexpr std::u32string_view kDynamics = U"abcdefgh";
constexpr std::u32string_view kDigits = U"01234567";

ButtonPicture file(const char* name) { return {nullptr, {}, name}; }
ButtonPicture score(std::u32string_view text) { return {kScoreFont, text, nullptr}; }

// As a transparent pixmap of the size starts on this platform.
QImage emptyPicture(QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

}  // namespace

// A button's few signs need no text layout: their outlines come straight from the font.
QPainterPath glyphOutlines(const QFont& font, const QString& text) {
  QPainterPath path;
  const QRawFont raw = QRawFont::fromFont(font);
  // An invalid raw font yields an empty list, which takes the addText path below.
  const QList<quint32> glyphs = raw.isValid() ? raw.glyphIndexesForString(text) : QList<quint32>();
  // Glyph index 0 is the font's missing-glyph slot, so the whole text is handed to addText, whose
  // layout can substitute that sign.
  if (glyphs.isEmpty() || glyphs.contains(0u)) {
    path.addText(0, 0, font, text);
    return path;
  }
  const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
  QPointF pen;
  for (qsizetype i = 0; i < glyphs.size(); ++i) {
    path.addPath(raw.pathForGlyph(glyphs[i]).translated(pen));
    // Each glyph is shifted by the sum of the earlier advances, so in "ss" the second s sits one
    // advance right of the first; the size check keeps a shorter advance list from being read past
    // its end.
    if (i < advances.size()) pen += advances[i];
  }
  return path;
}

ButtonPicture buttonPicture(int index) {
  // Ranges come first: 31 maps to kLineFiles[1], "duration_line_2", and 41 maps to the third
  // character of kDynamics, "c", in the dynamics font.
  if (index >= 30 && index <= 32) return file(kLineFiles[index - 30]);
  if (index >= 39 && index <= 46) return {kDynamicsFont, kDynamics.substr(std::size_t(index - 39), 1), nullptr};
  if (index >= 53 && index <= 56) return file(kLengthFiles[index - 53]);
  if (index >= 57 && index <= 61) return file(kOctaveFiles[index - 57]);
  if (index >= 65 && index <= 72) return score(kDigits.substr(std::size_t(index - 65), 1));
  switch (index) {
    case 22: return file("font_symbols");
    case 26: return file("graphic_line");
    case 33: return file("crescendo");
    case 34: return file("diminuendo");
    case 47: return {kWavyFont, U"ss", nullptr};
    case 48: return {kWavyFont, U"t", nullptr};
    case 62: return file("spelling");
    case 63: return file("dash");
    case 64: return file("dot");
    case 73: return score(U"o");
    case 74: return file("invisible");
    // The score font keeps no picture for it.
    case 75: return {kPlainFont, U"\u03A3", nullptr};
    case 76: return score(U"/");
    case 77: return file("note_down");
    case 78: return file("note_up");
    case 79: return file("shorter");
    case 80: return file("longer");
    case 84: return file("vertical_bar");
    // The visibility codes draw nothing themselves.
    case 85: return file("notes_hidden");
    case 86: return file("notes_shown");
    case 87: return file("notes_shown_no_tuplets");
    case 88: return file("tuplet");
    default: break;
  }
  // An index not named above that lies inside PaletteChars shows the character at that position in
  // the score font; any other index, negatives included, shows insertedText(index).
  if (index >= 0 && index < static_cast<int>(PaletteChars.size())) {
    return score(PaletteChars.substr(std::size_t(index), 1));
  }
  return score(insertedText(index));
}

QImage paintGlyphImage(const QString& family, const QString& text, QSize size) {
  QImage image = emptyPicture(size);
  if (text.isEmpty()) return image;
  QFont font{family};
  font.setPixelSize(100);
  QPainterPath path = glyphOutlines(font, text);
  // The glyphs are built of overlapping strokes: overlaps stay filled.
  path.setFillRule(Qt::WindingFill);
  const QRectF ink = path.boundingRect();
  if (ink.isEmpty()) return image;
  // The width may fill 78% of the cell and the height 62%, and the smaller factor wins so the
  // aspect ratio is kept. E.g. ink of 50x80 in a 24x24 cell gives min(0.374, 0.186) = 0.186.
  const double scale =
      std::min(size.width() * kFill / ink.width(), size.height() * kGlyphFill / ink.height());
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // The transforms apply to the path in reverse order: the ink's centre moves to the origin, is
  // scaled, and then lands in the middle of the image.
  painter.translate(size.width() / 2.0, size.height() / 2.0);
  painter.scale(scale, scale);
  painter.translate(-ink.center());
  painter.fillPath(path, Qt::black);
  return image;
}

QImage paintButtonImage(int index, QSize size, const QString& pictureFolder) {
  const ButtonPicture picture = buttonPicture(index);
  if (picture.font) {
    return paintGlyphImage(QLatin1String(picture.font),
                           QString::fromUcs4(picture.text.data(), static_cast<qsizetype>(picture.text.size())), size);
  }
  QImage image = emptyPicture(size);
  QSvgRenderer svg(QDir(pictureFolder).filePath(QLatin1String(picture.file) + QStringLiteral(".svg")));
  if (!svg.isValid()) return image;
  QPainter painter(&image);
  // The SVG goes into a centred square 78% of the shorter side: in a 24x30 cell the square is
  // 18.72 px wide and starts at (2.64, 5.64).
  const double side = std::min(size.width(), size.height()) * kFill;
  svg.render(&painter, QRectF((size.width() - side) / 2, (size.height() - side) / 2, side, side));
  return image;
}

QPixmap paintGlyphs(const QString& family, const QString& text, QSize size) {
  return QPixmap::fromImage(paintGlyphImage(family, text, size));
}

QPixmap paintButtonPicture(int index, QSize size, const QString& pictureFolder) {
  return QPixmap::fromImage(paintButtonImage(index, size, pictureFolder));
}

}  // namespace cantivo::editor::palettes_ui
