// Renders a specimen of every glyph of Cantivo's fonts and a few lines of notation to PNG.
// Usage: cantivo_specimen <specimen.png> [<score.png>]

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextStream>

#include <cmath>
#include <cstdio>

#include "render/fonts/notation_fonts.h"

namespace {

using cantivo::render::glyphFont;

// Layout of the specimen grid in pixels; each cell keeps its bottom kLabelHeight for the code
// label.
constexpr int kCellWidth = 120;
constexpr int kCellHeight = 230;
constexpr int kColumns = 12;
constexpr int kLabelHeight = 18;

// Lists the characters the font maps, from 0x20 up to 0xFFFE in code order. The surrogate range
// 0xD800 to 0xDFFF is skipped because a single code unit there is not a character.
QString characterList(const QRawFont& raw) {
  QString chars;
  for (char32_t code = 0x20; code < 0xFFFF; ++code) {
    if (code >= 0xD800 && code < 0xE000) continue;
    if (raw.supportsCharacter(QChar(static_cast<char16_t>(code)))) chars += QChar(static_cast<char16_t>(code));
  }
  return chars;
}

// One block per font: a title and a cell per character. Every cell shows the same vertical
// window of the font (from the highest to the lowest ink of any glyph), the text cell's top,
// baseline and bottom in blue where they fall inside it, and the advance as two red ticks
// (one tick alone marks a glyph without advance).
int drawFontBlock(QPainter& p, int top, const QString& family, const QString& path) {
  // Loaded at pixel size 1000 without hinting, so glyph outlines come in units of a 1000 em. The
  // window is the union of every glyph's ink box.
  QRawFont design(path, 1000, QFont::PreferNoHinting);
  const QString chars = characterList(design);
  QRectF window;
  for (QChar ch : chars) {
    const QList<quint32> g = design.glyphIndexesForString(QString(ch));
    if (!g.isEmpty()) window = window.united(design.pathForGlyph(g.first()).boundingRect());
  }
  // Scale that fits the window into the cell less the label and 16 pixels. For example, a window
  // 1400 units high gives 196 / 1400 = 0.14 pixels a unit, so the cell font is 1000 × 0.14 × 72 /
  // 96 = 105 points, the last factor turning pixels into points at 96 dpi.
  const double unitsToPixels = (kCellHeight - kLabelHeight - 16) / window.height();
  const QFont cellFont = glyphFont(family, 1000 * unitsToPixels * 72.0 / 96.0);

  p.setPen(Qt::black);
  p.setFont(QFont("Liberation Sans", 11, QFont::Bold));
  p.drawText(12, top + 18, QStringLiteral("%1  (%2 characters)").arg(family).arg(chars.size()));
  top += 26;
  // Measured for the painter's device, so ascent, descent and advance match the drawn text.
  const QFontMetricsF cm(cellFont, p.device());
  for (int i = 0; i < chars.size(); ++i) {
    // Character i goes in column i % 12 and row i / 12. For example, i = 13 gives cx = 132 and cy
    // = top + 230.
    const int cx = 12 + (i % kColumns) * kCellWidth;
    const int cy = top + (i / kColumns) * kCellHeight;
    p.setPen(QColor(200, 200, 200));
    p.drawRect(cx, cy, kCellWidth - 4, kCellHeight - 4);
    const double left = cx + 30;
    // Path coordinates grow downward from the baseline, so window.top() is the highest ink above
    // it. Subtracting its scaled value puts that ink 8 pixels below the cell's top.
    const double baseline = cy + 8 - window.top() * unitsToPixels;
    p.setPen(QColor(140, 180, 255));
    // Each guide is drawn only when it falls inside the cell above the label band.
    for (double y : {baseline - cm.ascent(), baseline, baseline + cm.descent()}) {
      if (y > cy && y < cy + kCellHeight - kLabelHeight) p.drawLine(QPointF(cx + 2, y), QPointF(cx + kCellWidth - 6, y));
    }
    const double advance = cm.horizontalAdvance(chars[i]);
    p.setPen(QColor(230, 60, 60));
    // Ticks at the pen position and at pen plus advance. With zero advance they overlap and show
    // as one tick.
    p.drawLine(QPointF(left, baseline + 4), QPointF(left, baseline - 4));
    p.drawLine(QPointF(left + advance, baseline + 4), QPointF(left + advance, baseline - 4));
    p.setFont(cellFont);
    p.setPen(Qt::black);
    p.drawText(QPointF(left, baseline), QString(chars[i]));
    p.setFont(QFont("Liberation Sans", 8));
    p.setPen(QColor(90, 90, 90));
    // The code is padded to four hex digits and upper-cased before the character itself is
    // inserted, so a letter keeps its case. For example, 0x61 gives "U+0061  a".
    const QString label = QStringLiteral("U+%1  %2").arg(chars[i].unicode(), 4, 16, QChar('0')).toUpper().arg(chars[i]);
    p.drawText(cx + 4, cy + kCellHeight - 9, label);
  }
  // Top for the next block: the rows rounded up, then a 16-pixel gap. For example, 25 characters
  // take 3 rows, so the result is top + 690 + 16.
  return top + ((chars.size() + kColumns - 1) / kColumns) * kCellHeight + 16;
}

bool renderSpecimen(const QString& out, const QString& fontDir) {
  // Tall enough for every block; it is cut to the height used once drawing ends. 3780 dots per
  // metre is about 96 dpi, the density the point-to-pixel factor assumes.
  QImage image(kColumns * kCellWidth + 24, 6000, QImage::Format_RGB32);
  image.setDotsPerMeterX(3780);
  image.setDotsPerMeterY(3780);
  image.fill(Qt::white);
  int bottom = 0;
  {
    // The painter is scoped so that it ends before the image is copied and saved.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    int top = 8;
    for (const auto& face : cantivo::render::kNotationFontFaces) {
      top = drawFontBlock(p, top, face.family, fontDir + "/" + face.fileName);
    }
    bottom = top;
  }
  return image.copy(0, 0, image.width(), bottom).save(out);
}

// Score text set straight in the score font, as the editor shows it, at two sizes, with the
// "ZUvo2" dynamics and tempo, the "ZAzi" title-block key and the "Zazi_A" key sign.
bool renderScore(const QString& out) {
  QImage image(1200, 820, QImage::Format_RGB32);
  image.setDotsPerMeterX(3780);
  image.setDotsPerMeterY(3780);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setPen(Qt::black);
  // Draws s with its line top at top: the ascent is added to reach the baseline that drawText
  // expects.
  const auto text = [&p](const QString& family, double points, double x, double top, const QString& s) {
    const QFont font = glyphFont(family, points);
    p.setFont(font);
    p.drawText(QPointF(x, top + QFontMetricsF(font, p.device()).ascent()), s);
  };
  text("ZAzi", 16, 40, 0, QString::fromUtf8("1=<F   hb"));
  text("ZUvo2", 14, 40, 34, QString::fromUtf8("j=96   e"));
  text("Zazi_A", 16, 300, 0, QString::fromUtf8(";1=DK?-5=@81L"));
  const QStringList lines = {
      QString::fromUtf8("ΚΒ  1  2  3  4  /  5  ;  z6  5  :  /  z1z2  z3z4  8z1z7  6  /  5  :  :  0  ?"),
      QString::fromUtf8("3  3  4  5  /  5  4  3  2  /  1  1  2  3  /  3;  x2  2  :  \""),
      QString::fromUtf8("[  z1z1 z5z5  z6z6  5  /  <4  >7  |7  *5  /  9z1;x2  (3  x5x6x7x1  8v5  ]"),
      QString::fromUtf8("Kd5  g1  f2  h3  /  ┌  /  ν  €  μ  {  o  ←  ↑  →  /  ZΣ  j  k  λ"),
  };
  double top = 60;
  for (const QString& line : lines) {
    text("rododudarodo", 16, 30, top, line);
    // Lines step by three quarters of the font height, closer than its full line height.
    top += QFontMetricsF(glyphFont("rododudarodo", 16), p.device()).height() * 0.75;
  }
  text("rododudarodo", 24, 30, top, lines[0]);
  top += QFontMetricsF(glyphFont("rododudarodo", 24), p.device()).height() * 0.75;
  text("rododudarodo", 10, 30, top, lines[2]);
  top += 40;
  // Grace notes placed as the engraver places them: small notes with their arc before and
  // after a main note, at 16 and 24 points.
  double x = 30;
  for (double points : {16.0, 24.0}) {
    const double c = (points == 16.0 ? 30.4 : 45.0);  // `OctaveDotOffsets` in pixels
    const QFont normal = glyphFont("rododudarodo", points);
    // Grace notes use two thirds of the size, rounded down: 16 gives 10 points and 24 gives 16.
    const QFont small = glyphFont("rododudarodo", std::floor(points * 2 / 3));
    const QFontMetricsF nm(normal, p.device());
    const QFontMetricsF sm(small, p.device());
    const double w1 = nm.horizontalAdvance('1');
    // Draws small notes and their arc and returns the width the caller advances by: the notes'
    // width plus a fifth of a small '1'. At 16 points c is 30.4, so the notes' top is 0.912 above
    // top and the arc's top is 10.728 below it. The arc starts at the notes' middle when before is
    // set and is centred on it otherwise.
    const auto grace = [&](double start, const QString& notes, QChar arc, bool before) {
      const double y0 = top - 0.3 * c;
      text("rododudarodo", small.pointSizeF(), start, y0 + 0.4 * c - 0.13 * c, notes);
      const double width = sm.horizontalAdvance(notes);
      const double ax = before ? start + width / 2 : start + width / 2 - sm.horizontalAdvance(arc) / 2;
      text("rododudarodo", small.pointSizeF(), ax, y0 + 0.62 * c + 1, QString(arc));
      return width + 0.2 * sm.horizontalAdvance('1');
    };
    // Graces before a note start a fifth of a '1' to the left of the pen; the one after a note
    // starts that far to the right.
    x += grace(x - 0.2 * w1, QString::fromUtf8("z1z2"), QChar(0x03B9), true);
    text("rododudarodo", points, x, top, "3");
    x += w1 * 3;
    x += grace(x - 0.2 * w1, QString::fromUtf8("x5"), QChar(0x03B2), true);
    text("rododudarodo", points, x, top, "6");
    x += w1;
    x += grace(x + 0.2 * w1, QString::fromUtf8("z5z4"), QChar(0x03C9), false) + w1 * 2;
    text("rododudarodo", points, x, top, QString::fromUtf8("5  /  5  \""));
    // x carries on, so the 24-point run follows the 16-point one on the same line.
    x += w1 * 12;
  }
  top += 90;
  // A system bracket, a brace and flat ties assembled from their pieces as the engraver
  // assembles them (all lengths in twips, 15 twips to the pixel).
  const auto at = [&p](const QString& family, double points, double xTw, double yTw, const QString& s,
                       double sx = 1, double sy = 1) {
    // Positions are in twips and divided by 15 for pixels. The scale applies after the move, so it
    // stretches the text from its own top-left. save and restore keep the transform local.
    const QFont font = glyphFont(family, points);
    p.save();
    p.translate(xTw / 15, yTw / 15);
    p.scale(sx, sy);
    p.setFont(font);
    p.drawText(QPointF(0, QFontMetricsF(font, p.device()).ascent()), s);
    p.restore();
  };
  const double topTw = top * 15;
  const double lTw = 1500;
  const QFontMetricsF bar(glyphFont("ZUvo2", 16), p.device());
  at("ZUvo2", 16, 600 - 43, topTw - 320, "[");
  at("ZUvo2", 16, 600 - 43, topTw + lTw - 240, "]");
  // Stretched to 0.99 of the bracket length: 99 pixels of the 100 that 1500 twips make, divided by
  // the bar's font height.
  at("ZUvo2", 16, 600 - 40, topTw, "|", 1, 0.99 * lTw / 15 / bar.height());
  p.drawLine(QPointF((600 + 58) / 15.0, (topTw + 20) / 15), QPointF((600 + 58) / 15.0, (topTw + lTw - 20) / 15));
  const QFontMetricsF brace(glyphFont("ZUvo2", 60), p.device());
  // Scaled to 100 twips (about 6.7 pixels) wide and to the full 100-pixel bracket length high.
  at("ZUvo2", 60, 1500 + 60, topTw, "{", 100.0 / 15 / brace.horizontalAdvance('{'), lTw / 15 / brace.height());
  p.drawLine(QPointF((1500 + 70) / 15.0, topTw / 15), QPointF((1500 + 70) / 15.0, (topTw + lTw) / 15));
  const double L = 96;
  for (double w : {600.0, 1500.0, 3000.0}) {
    // Ties start at 2400, 3300 and 5100 twips, each 300 twips after the end of the one before.
    const double x = 2400 + (w == 600 ? 0 : w == 1500 ? 900 : 2700);
    const double b = topTw + 600;
    const double rowTop = b - 120 - 360;
    at("Zazi_A", 16, x, rowTop, "{");
    // Filler count. For example, w = 600 gives (600 − 288) / 96 = 3.25, so 3; 1500 gives 13 and
    // 3000 gives 28.
    const int n = int(std::lround((w - 3 * L) / L));
    at("Zazi_A", 16, x + 1.3 * L, rowTop, QString(n, '|'));
    // An extra piece goes before the end whenever the span inside exceeds one L; here that holds
    // for all three widths.
    if (L < w - 3 * L) at("Zazi_A", 16, x + w - 2.3 * L, rowTop, "|");
    at("Zazi_A", 16, x + w - 1.5 * L, rowTop, "}");
    p.save();
    p.setPen(QColor(230, 60, 60));
    p.drawLine(QPointF(x / 15, b / 15 + 2), QPointF((x + w) / 15, b / 15 + 2));
    p.restore();
  }
  // Wavy lines: a horizontal one in a box 200 twips high and a vertical one 200 wide.
  {
    const double hTw = 200, wTw = 3000;
    // 200 twips high gives a 20-point font.
    const double pts = hTw / 10;
    const QFontMetricsF wm(glyphFont("ZAzi", pts), p.device());
    const double gw = wm.horizontalAdvance('s') * 15, gh = wm.height() * 15;
    // As many glyphs as the 3000-twip width holds, rounded: a glyph's advance in pixels times 15
    // gives its twips.
    const int count = int(std::lround(wTw / gw));
    for (int i = 0; i < count; ++i) at("ZAzi", pts, 7000 + i * gw, topTw - gh * 2 / 3 + hTw / 2, "s");
    const QFontMetricsF vm(glyphFont("ZAzi", pts), p.device());
    const double vgw = vm.horizontalAdvance('t') * 15, vgh = vm.height() * 15;
    // Vertical glyphs step a tenth of their height apart, so they overlap; their count is rounded
    // to cover 1500 twips.
    const int vcount = int(std::lround(1500 / (vgh / 10)));
    for (int i = 0; i < vcount; ++i) at("ZAzi", pts, 10500 - vgw * 2 / 3 + 100, topTw - 0.6 * vgh + i * vgh / 10, "t");
  }
  p.end();
  return image.save(out);
}

}  // namespace

int main(int argc, char* argv[]) {
  QGuiApplication app(argc, argv);
  QTextStream err(stderr);
  if (argc < 2) {
    err << "usage: cantivo_specimen <specimen.png> [<score.png>]\n";
    return 2;
  }
  const QString fontDir = cantivo::render::notationFontDir();
  // Fonts are registered from the same folder that the specimen reads the glyph outlines from.
  const auto registration = cantivo::render::registerNotationFonts(fontDir);
  if (!registration.ok()) {
    err << registration.error << '\n';
    return 1;
  }
  if (!renderSpecimen(QString::fromLocal8Bit(argv[1]), fontDir)) {
    err << "cannot write " << argv[1] << '\n';
    return 1;
  }
  // The score picture is optional and is written only after the specimen succeeds.
  if (argc > 2 && !renderScore(QString::fromLocal8Bit(argv[2]))) {
    err << "cannot write " << argv[2] << '\n';
    return 1;
  }
  return 0;
}
