#pragma once

#include <QImage>

#include <cstdint>
#include <optional>

namespace cantivo::skin {

// A colour as the skin files and constants give it: 0x00BBGGRR.
using WinColor = std::uint32_t;

inline constexpr WinColor kKeyColor = 0xFF00FF;

constexpr QRgb toQRgb(WinColor c) {
  return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr WinColor fromQRgb(QRgb c) {
  return ((c >> 16) & 0xFFu) | (c & 0xFF00u) | ((c & 0xFFu) << 16);
}

// "Rounded": halves go to the even neighbour.
int roundEven(double value);

// A memory surface of the given size, opaque, filled black; a null image when a side is not positive.
QImage CreateMemDC(int width, int height);

// Nearest-neighbour copy of the source rectangle onto the target rectangle, as a stretching
// blit with colour-on-colour mode does; clipped to both images.
void StretchBlt(QImage& target, int x, int y, int w, int h, const QImage& source, int sx, int sy,
                int sw, int sh);

// Copies w x h from (sx, sy) of the source to (x, y), leaving each target pixel whose source pixel
// equals the key colour unchanged.
void TransparentBlt(QImage& target, int x, int y, int w, int h, const QImage& source, int sx,
                    int sy, WinColor key);

// Draws the source rectangle into the target rectangle with fixed corners, edges stretched along
// one axis and the centre along both. Returns 0 when nothing was drawn (an empty side).
int NineSliceBlt(QImage& target, int x, int y, int w, int h, const QImage& source, int sx, int sy,
                 int sw, int sh, int left, int top, int right, int bottom,
                 std::optional<WinColor> key = std::nullopt);

void FillRectWH(QImage& target, int x, int y, int w, int h, WinColor color);
// A one-pixel frame just inside the rectangle.
void FrameRectWH(QImage& target, int x, int y, int w, int h, WinColor color);

}  // namespace cantivo::skin
