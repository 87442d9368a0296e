/*
 * Provides the pixel operations the skin draws with, on 32-bit images: a black surface, a
 * nearest-neighbour stretch, a colour-keyed copy, a nine-slice stretch built from those two, and
 * rectangle fills and frames. The blits clip to the images instead of failing and write every
 * pixel with full alpha. NineSliceBlt first assembles its pieces on a scratch surface. It then
 * puts that surface on the target either directly or through TransparentBlt, so that key-coloured
 * areas leave the target unchanged.
 */
#include "skin/bitmaps/surface_blit.h"

#include <algorithm>
#include <cmath>

namespace cantivo::skin {

// std::nearbyint follows the current rounding mode, which by default sends halves to the even
// neighbour: 2.5 gives 2 and 3.5 gives 4.
int roundEven(double value) { return static_cast<int>(std::nearbyint(value)); }

QImage CreateMemDC(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  QImage image(width, height, QImage::Format_RGB32);
  // When the image cannot be allocated it is null, and that null image is returned as is.
  if (image.isNull()) return {};
  image.fill(Qt::black);
  return image;
}

namespace {

bool inside(const QImage& image, int x, int y) {
  return x >= 0 && y >= 0 && x < image.width() && y < image.height();
}

QRgb* row(QImage& image, int y) { return reinterpret_cast<QRgb*>(image.scanLine(y)); }
const QRgb* row(const QImage& image, int y) {
  return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

}  // namespace

void StretchBlt(QImage& target, int x, int y, int w, int h, const QImage& source, int sx, int sy,
                int sw, int sh) {
  if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0 || target.isNull() || source.isNull()) return;
  // Other source formats are converted to RGB32 so that each scan line can be read as QRgb values.
  const QImage src = source.format() == QImage::Format_RGB32 || source.format() ==
                             QImage::Format_ARGB32
                         ? source
                         : source.convertToFormat(QImage::Format_RGB32);
  // The target is converted in place when needed, because its rows are written as QRgb.
  if (target.format() != QImage::Format_RGB32 && target.format() != QImage::Format_ARGB32) {
    target = target.convertToFormat(QImage::Format_RGB32);
  }
  // The destination rows and columns are clipped to the target first: with y = -3, row j starts at
  // 3.
  const int y0 = std::max(0, -y), y1 = std::min(h, target.height() - y);
  const int x0 = std::max(0, -x), x1 = std::min(w, target.width() - x);
  for (int j = y0; j < y1; ++j) {
    // Target row j reads source row sy + j * sh / h, rounded down, so shrinking 4 rows into 2
    // reads rows sy and sy + 2. The product is widened to long long before dividing.
    const int srcY = sy + static_cast<int>(static_cast<long long>(j) * sh / h);
    if (srcY < 0 || srcY >= src.height()) continue;
    const QRgb* from = row(src, srcY);
    QRgb* to = row(target, y + j);
    for (int i = x0; i < x1; ++i) {
      const int srcX = sx + static_cast<int>(static_cast<long long>(i) * sw / w);
      if (srcX < 0 || srcX >= src.width()) continue;
      // Every written pixel is made fully opaque.
      to[x + i] = from[srcX] | 0xFF000000u;
    }
  }
}

void TransparentBlt(QImage& target, int x, int y, int w, int h, const QImage& source, int sx,
                    int sy, WinColor key) {
  if (w <= 0 || h <= 0 || target.isNull() || source.isNull()) return;
  const QImage src = source.format() == QImage::Format_RGB32 ? source
                                                             : source.convertToFormat(QImage::Format_RGB32);
  // Only the colour bits are compared, so the key matches whatever alpha the source pixel carries.
  const QRgb keyRgb = toQRgb(key) & 0xFFFFFFu;
  for (int j = 0; j < h; ++j) {
    // Rows that fall outside either image are skipped whole.
    if (!inside(src, 0, sy + j) || y + j < 0 || y + j >= target.height()) continue;
    const QRgb* from = row(src, sy + j);
    QRgb* to = row(target, y + j);
    for (int i = 0; i < w; ++i) {
      const int srcX = sx + i, dstX = x + i;
      if (srcX < 0 || srcX >= src.width() || dstX < 0 || dstX >= target.width()) continue;
      const QRgb pixel = from[srcX];
      if ((pixel & 0xFFFFFFu) != keyRgb) to[dstX] = pixel | 0xFF000000u;
    }
  }
}

int NineSliceBlt(QImage& target, int x, int y, int w, int h, const QImage& source, int sx, int sy,
                 int sw, int sh, int left, int top, int right, int bottom,
                 std::optional<WinColor> key) {
  if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return 0;
  // The scratch surface has the size of the destination; when it cannot be made, nothing is drawn
  // and 0 is returned.
  QImage work = CreateMemDC(w, h);
  if (work.isNull()) return 0;
  if (key) {
    // Areas no slice reaches stay transparent.
    work.fill(toQRgb(*key));
  }
  const int L = left, T = top, R = right, B = bottom;
  // When no margin is positive, the whole source is stretched as one piece.
  if (L <= 0 && T <= 0 && R <= 0 && B <= 0) {
    StretchBlt(work, 0, 0, w, h, source, sx, sy, sw, sh);
  } else {
    // Corners are copied at their own size, edges are stretched along one axis and the centre
    // along both. For example, a 20 x 20 source with margins of 4 drawn into 40 x 30 stretches its
    // 12 x 12 centre to 32 x 22.
    if (L > 0 && T > 0) StretchBlt(work, 0, 0, L, T, source, sx, sy, L, T);
    if (R > 0 && T > 0) StretchBlt(work, w - R, 0, R, T, source, sx + sw - R, sy, R, T);
    if (L > 0 && B > 0) StretchBlt(work, 0, h - B, L, B, source, sx, sy + sh - B, L, B);
    if (R > 0 && B > 0)
      StretchBlt(work, w - R, h - B, R, B, source, sx + sw - R, sy + sh - B, R, B);
    if (L > 0) StretchBlt(work, 0, T, L, h - T - B, source, sx, sy + T, L, sh - T - B);
    if (R > 0)
      StretchBlt(work, w - R, T, R, h - T - B, source, sx + sw - R, sy + T, R, sh - T - B);
    if (T > 0) StretchBlt(work, L, 0, w - L - R, T, source, sx + L, sy, sw - L - R, T);
    if (B > 0)
      StretchBlt(work, L, h - B, w - L - R, B, source, sx + L, sy + sh - B, sw - L - R, B);
    // The centre is always drawn. A margin pair wider than a side makes that side of the centre
    // non-positive, and StretchBlt then draws nothing.
    StretchBlt(work, L, T, w - L - R, h - T - B, source, sx + L, sy + T, sw - L - R,
               sh - T - B);
  }
  // With a key, key-coloured scratch pixels, including those no slice reached, leave the target
  // unchanged.
  if (key) {
    TransparentBlt(target, x, y, w, h, work, 0, 0, *key);
  } else {
    StretchBlt(target, x, y, w, h, work, 0, 0, w, h);
  }
  // The function returns 1 whenever the scratch surface existed, even when clipping left nothing
  // visible on the target.
  return 1;
}

void FillRectWH(QImage& target, int x, int y, int w, int h, WinColor color) {
  const QRgb rgb = toQRgb(color);
  // The loop bounds clip the rectangle to the target, so a zero or negative w or h runs no
  // iterations.
  for (int j = std::max(0, y); j < std::min(target.height(), y + h); ++j) {
    QRgb* to = row(target, j);
    for (int i = std::max(0, x); i < std::min(target.width(), x + w); ++i) to[i] = rgb;
  }
}

void FrameRectWH(QImage& target, int x, int y, int w, int h, WinColor color) {
  if (w <= 0 || h <= 0) return;
  // The lines are drawn in the order top, bottom, left, right; in a rectangle one pixel wide or
  // tall they fall on the same pixels.
  FillRectWH(target, x, y, w, 1, color);
  FillRectWH(target, x, y + h - 1, w, 1, color);
  FillRectWH(target, x, y, 1, h, color);
  FillRectWH(target, x + w - 1, y, 1, h, color);
}

}  // namespace cantivo::skin
