/*
 * Builds the pictures of skinned controls by copying regions of the skin's strip bitmaps: button
 * faces with caption and focus rectangle, combo arrow cells, check and option marks, header faces
 * and progress bars. It also provides the button region with its corners cut, the alpha blend that
 * shows one fade step, and the frame around a client area. Each picture is cut out of a strip at
 * fixed source offsets, then stretched or nine-sliced to the control's size.
 */
#include "skin/painting/control_pictures.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace cantivo::skin {

std::array<QImage, 4> RenderButtonStates(const SkinBitmaps& strips, QSize size,
                                         const QString& caption, const QFont& font,
                                         bool focused) {
  std::array<QImage, 4> pictures;
  const int w = size.width(), h = size.height();
  // One picture for each state index 0 to 3. State i takes its face from the strip
  // kButtonFaceHeight·i rows down, so state 2 starts at row 2·kButtonFaceHeight.
  for (int i = 0; i < 4; ++i) {
    QImage surface = CreateMemDC(w, h);
    // A surface that could not be made is stored null and that state is skipped.
    if (surface.isNull()) {
      pictures[size_t(i)] = surface;
      continue;
    }
    NineSliceBlt(surface, 0, 0, w, h, strips.ButtonFaceStrip, 0, kButtonFaceHeight * i,
                 kButtonFaceWidth, kButtonFaceHeight, 3, 3, 3, 3);
    {
      QPainter p(&surface);
      p.setFont(font);
      // The disabled state uses its own caption colour; the other three use colour 0.
      p.setPen(QColor::fromRgb(toQRgb(i == kStateDisabled ? kDisabledCaptionColor : 0)));
      const QRect box(2, 2, w - 4, h - 4);
      // Elision is measured with mnemonics shown, so an ampersand counts as an underline mark and
      // not a character. The caption is cut to the box inset two pixels on every side.
      const QString shown = QFontMetrics(font).elidedText(caption, Qt::ElideRight, box.width(),
                                                          Qt::TextShowMnemonic);
      p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, shown);
    }
    // The focus rectangle is drawn after the caption on every state picture, so it lies over the
    // text.
    if (focused) DrawFocusRectWH(surface, 2, 2, w - 4, h - 4);
    pictures[size_t(i)] = surface;
  }
  return pictures;
}

QRegion ButtonRegion(QSize size) {
  const int w = size.width(), h = size.height();
  QRegion region(0, 0, w, h);
  // A region too small to lose its corners is returned as the whole rectangle.
  if (w < 2 || h < 2) return region;
  // Removes the four corner pixels: for 75×23 these are (0,0), (74,0), (0,22) and (74,22).
  region -= QRegion(0, 0, 1, 1);
  region -= QRegion(w - 1, 0, 1, 1);
  region -= QRegion(0, h - 1, 1, 1);
  region -= QRegion(w - 1, h - 1, 1, 1);
  return region;
}

void BlendOver(QImage& shown, const QImage& picture, int alpha) {
  alpha = std::clamp(alpha, 0, 255);
  // When the sizes differ or nothing is shown yet, shown starts again from the picture. It stays
  // that copy at alpha 255; below 255 it is filled black so the blend starts from black.
  if (shown.size() != picture.size() || shown.isNull()) {
    shown = picture.copy();
    if (alpha < 255 && !shown.isNull()) shown.fill(Qt::black);
    if (alpha == 0) return;
  }
  if (alpha == 0) return;
  // Both images are walked as RGB32 scan lines, so the alpha channel is dropped.
  if (shown.format() != QImage::Format_RGB32) shown = shown.convertToFormat(QImage::Format_RGB32);
  const QImage src = picture.format() == QImage::Format_RGB32
                         ? picture
                         : picture.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < shown.height(); ++y) {
    auto* to = reinterpret_cast<QRgb*>(shown.scanLine(y));
    const auto* from = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    for (int x = 0; x < shown.width(); ++x) {
      // The mix is rounded: at alpha 60 with s = 255 and d = 0, (15300 + 127) / 255 gives 60.
      auto mixc = [&](int s, int d) { return (s * alpha + d * (255 - alpha) + 127) / 255; };
      to[x] = qRgb(mixc(qRed(from[x]), qRed(to[x])), mixc(qGreen(from[x]), qGreen(to[x])),
                   mixc(qBlue(from[x]), qBlue(to[x])));
    }
  }
}

void DrawFocusRectWH(QImage& target, int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  auto invert = [&](int px, int py) {
    if (px < 0 || py < 0 || px >= target.width() || py >= target.height()) return;
    // Only pixels where x + y is even are inverted, which makes a dotted outline. XOR means
    // drawing the outline twice restores the pixels.
    if ((px + py) % 2) return;
    target.setPixel(px, py, target.pixel(px, py) ^ 0x00FFFFFFu);
  };
  for (int i = x; i < x + w; ++i) {
    invert(i, y);
    // The h > 1 test keeps a one-row rectangle from inverting the same row twice, which would undo
    // it.
    if (h > 1) invert(i, y + h - 1);
  }
  // The side edges skip the first and last rows, which the loop above already inverted.
  for (int j = y + 1; j < y + h - 1; ++j) {
    invert(x, j);
    if (w > 1) invert(x + w - 1, j);
  }
}

int ComboArrowCellWidth() { return kScrollBarWidth + 1; }

QImage ComboArrowCell(const SkinBitmaps& strips, int height, int state, bool enabled) {
  const int a = ComboArrowCellWidth();
  QImage cell = CreateMemDC(a, height - 2);
  if (cell.isNull()) return cell;
  cell.fill(toQRgb(kWhite));
  // Only hot and pressed draw a background, from strip column 0 or 4; the normal state stays plain
  // white.
  if (state == kStateHot || state == kStatePressed) {
    NineSliceBlt(cell, 0, 0, a, height - 2, strips.ComboGlyphStrip, state == kStateHot ? 0 : 4, 0,
                 4, 18, 2, 1, 1, 1);
  }
  // The 7×4 arrow glyph is centred in the cell. Enabled takes strip row 0, disabled row 4, with
  // kKeyColor left transparent.
  TransparentBlt(cell, roundEven((a - 7) / 2.0), roundEven((height - 6) / 2.0), 7, 4,
                 strips.ComboGlyphStrip, 8, enabled ? 0 : 4, kKeyColor);
  return cell;
}

QImage CheckBoxCell(const SkinBitmaps& strips, int state, int checkState, bool enabled) {
  const int cx = kMenuCheckSize, cy = kMenuCheckSize;
  QImage cell = CreateMemDC(cx, cy);
  cell.fill(toQRgb(kWhite));
  if (enabled) {
    // An enabled box is framed in the pressed colour while pressed and in the skin border colour
    // otherwise. Hot and pressed add a fill stretched from strip rows 17 or 30.
    FrameRectWH(cell, 0, 0, cx, cy,
                state == kStatePressed ? kPressedCheckFrameColor : strips.SkinBorderColor);
    if (state == kStateHot) StretchBlt(cell, 1, 1, cx - 2, cy - 2, strips.OptionGlyphStrip, 1, 17, 11, 5);
    if (state == kStatePressed)
      StretchBlt(cell, 1, 1, cx - 2, cy - 2, strips.OptionGlyphStrip, 1, 30, 11, 5);
  } else {
    FrameRectWH(cell, 0, 0, cx, cy, strips.SkinDisabledBorderColor);
  }
  // checkState 1 draws the 9×8 check glyph and 2 the 7×7 glyph; 0 draws no mark. A disabled mark
  // comes from columns 9 further along the strip.
  if (checkState == 1) {
    TransparentBlt(cell, roundEven((cx - 9) / 2.0), roundEven((cy - 8) / 2.0), 9, 8,
                   strips.CheckGlyphStrip, enabled ? 0 : 9, 0, kKeyColor);
  } else if (checkState == 2) {
    TransparentBlt(cell, roundEven((cx - 7) / 2.0), roundEven((cy - 7) / 2.0), 7, 7,
                   strips.CheckGlyphStrip, enabled ? 1 : 10, 9, kKeyColor);
  }
  return cell;
}

QImage OptionMark(const SkinBitmaps& strips, int state, bool checked, bool enabled) {
  const int cx = kMenuCheckSize, cy = kMenuCheckSize;
  // The mark is made transparent ARGB so that everything around the round glyph stays clear.
  QImage mark(cx, cy, QImage::Format_ARGB32);
  mark.fill(0);
  // Option strip rows 0, 13, 26 and 39 hold normal, hot, pressed and disabled. Disabled wins over
  // any mouse state.
  int row = 0;
  if (!enabled) {
    row = 39;
  } else if (state == kStateHot) {
    row = 13;
  } else if (state == kStatePressed) {
    row = 26;
  }
  NineSliceBlt(mark, 0, 0, cx, cy, strips.OptionGlyphStrip, 0, row, 13, 13, 5, 5, 5, 5, kKeyColor);
  if (checked) {
    TransparentBlt(mark, roundEven((cx - 5) / 2.0), roundEven((cy - 5) / 2.0), 5, 5,
                   strips.CheckGlyphStrip, enabled ? 2 : 11, 18, kKeyColor);
  }
  return mark;
}

// The header strip holds the three faces side by side, 3 pixels wide each: normal at 0, hot at 3,
// pressed at 6.
int HeaderFaceColumn(int state) {
  if (state == kStatePressed) return 6;
  if (state == kStateHot) return 3;
  return 0;
}

QImage HeaderItemFace(const SkinBitmaps& strips, int w, int h, int state) {
  QImage cell = CreateMemDC(w, h);
  if (cell.isNull()) return cell;
  NineSliceBlt(cell, 0, 0, w, h, strips.HeaderFaceStrip, HeaderFaceColumn(state), 0, 3, 20, 1, 1,
               1, 1);
  return cell;
}

double ProgressFraction(int value, int minimum, int maximum) {
  // An empty or inverted range gives 0 and avoids dividing by zero.
  if (maximum <= minimum) return 0.0;
  // The differences are taken in qint64 so extreme int ranges cannot overflow: value 25 in 0..200
  // gives 0.125.
  const double f = double(qint64(value) - minimum) / double(qint64(maximum) - minimum);
  return std::clamp(f, 0.0, 1.0);
}

QImage ProgressBarPicture(const SkinBitmaps& strips, int w, int h, double fraction,
                          bool vertical) {
  QImage bar = CreateMemDC(w, h);
  if (bar.isNull()) return bar;
  bar.fill(toQRgb(strips.SkinBorderColor));
  FillRectWH(bar, 1, 1, w - 2, h - 2, kWhite);
  const int cw = w - 2, ch = h - 2;
  // With fraction 0, or an inner area that is empty, the bar is only the border and white.
  if (fraction > 0 && cw > 0 && ch > 0) {
    const float f = static_cast<float>(fraction);
    if (vertical) {
      // A vertical bar fills from the bottom: with ch 20 and f 0.25 it fills 5 rows starting at
      // row 1 + 15 = 16.
      const int filled = roundEven(ch * f);
      FillRectWH(bar, 1, 1 + roundEven(ch - ch * f), cw, filled, strips.SkinProgressColor);
    } else {
      FillRectWH(bar, 1, 1, roundEven(cw * f), ch, strips.SkinProgressColor);
    }
  }
  return bar;
}

void PaintClientEdge(QPainter& painter, QSize size, WinColor frame, WinColor background,
                     int borderWidth) {
  auto outline = [&](int x, int y, int w, int h, WinColor c) {
    if (w <= 0 || h <= 0) return;
    const QColor color = QColor::fromRgb(toQRgb(c));
    painter.fillRect(x, y, w, 1, color);
    painter.fillRect(x, y + h - 1, w, 1, color);
    painter.fillRect(x, y, 1, h, color);
    painter.fillRect(x + w - 1, y, 1, h, color);
  };
  const int w = size.width(), h = size.height();
  outline(0, 0, w, h, frame);
  // Inside the one-pixel frame, borderWidth rings of background are drawn, each one pixel further
  // in at its top and left. A borderWidth of 0 draws only the frame.
  for (int i = 1; i <= borderWidth; ++i) outline(i, i, w - i - 1, h - i - 1, background);
}

}  // namespace cantivo::skin
