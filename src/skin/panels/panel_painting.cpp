/*
 * Converts panel-skin position texts to pixels and paints one picture onto a panel in a Stretch,
 * Repeat or Pad layout. Smooth scaling is turned off, so scaled pictures keep hard pixel edges.
 */
#include "skin/panels/panel_painting.h"

#include <QPainter>

namespace cantivo::skin {

// Examples: " W " gives whole, "-30.5" gives -30, "12px" gives 12, and "" or "abc" gives 0.
// Reading stops once the value reaches a million, so the result fits in an int.
int PanelPosition(const QString& text, int whole) {
  const QString t = text.trimmed();
  if (t == QLatin1String("W") || t == QLatin1String("H")) return whole;
  // Val: an optional sign and the leading digits; anything else ends the number.
  qsizetype i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) negative = t[i++] == QLatin1Char('-');
  long long value = 0;
  while (i < t.size() && t[i].isDigit() && value < 1000000) value = value * 10 + t[i++].digitValue();
  return static_cast<int>(negative ? -value : value);
}

void PaintPanelPicture(QPainter& painter, QSize panel, const QString& xText, const QString& yText,
                       const QString& wText, const QString& hText, const QImage& picture,
                       const QString& mode) {
  const int PW = panel.width(), PH = panel.height();
  const int sw = picture.width(), sh = picture.height();
  // The zero-size checks also keep the Repeat loops below from stepping by zero.
  if (PW <= 0 || PH <= 0 || sw <= 0 || sh <= 0) return;
  const int X = PanelPosition(xText, PW), Y = PanelPosition(yText, PH);
  const int W = PanelPosition(wText, PW), H = PanelPosition(hText, PH);
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  if (mode == QLatin1String("Stretch")) {
    painter.drawImage(QRect(X, Y, W, H), picture);
  } else if (mode == QLatin1String("Repeat")) {
    // W and H are right and bottom limits; the last tiles are clipped by the panel.
    for (int row = Y; row < H; row += sh)
      for (int column = X; column < W; column += sw) painter.drawImage(column, row, picture);
  } else if (mode == QLatin1String("Pad")) {
    // Pad ignores the position texts. On a panel wider than the picture's shape, the picture is
    // scaled to full height and right-aligned, and the first column is stretched over the strip to
    // its left. For example, a 800x600 panel and a 400x400 picture give SW=600, drawn at x=200.
    if (double(PW) / PH > double(sw) / sh) {
      const int SW = static_cast<int>(qint64(sw) * PH / sh);
      painter.drawImage(QRect(PW - SW, 0, SW, PH), picture);
      painter.drawImage(QRect(0, 0, PW - SW, PH), picture, QRect(0, 0, 1, sh));
    } else {
      // Otherwise the rightmost columns that have the panel's shape are stretched over it. For
      // example, a 300x600 panel and a 400x400 picture give SW2=200, so source x 200..400 is used.
      const int SW2 = std::max(1, static_cast<int>(qint64(PW) * sh / PH));
      painter.drawImage(QRect(0, 0, PW, PH), picture, QRect(sw - SW2, 0, SW2, sh));
    }
  }
  painter.restore();
}

}  // namespace cantivo::skin
