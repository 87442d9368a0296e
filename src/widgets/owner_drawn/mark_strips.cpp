/*
 * Paints the two six-frame mark strips pixel by pixel from built-in colours. kLooks gives each
 * frame its border colour, two fill colours and a mark colour. mix blends the fill vertically.
 * Check strips get square boxes with a tick, or a square in the grayed frame. Option strips get
 * discs on a transparent background with a central dot.
 */
#include "widgets/owner_drawn/mark_strips.h"

#include <cmath>

namespace cantivo::widgets {
namespace {

// Linear blend per channel, where t of 0 gives a and 1 gives b, with alpha always opaque. For
// example, t = 0.5 between 0xF4 and 0xFF gives 249.5, which lround makes 250.
QRgb mix(QRgb a, QRgb b, double t) {
  auto c = [&](int x, int y) { return int(std::lround(x + (y - x) * t)); };
  return qRgba(c(qRed(a), qRed(b)), c(qGreen(a), qGreen(b)), c(qBlue(a), qBlue(b)), 255);
}

struct Look {
  QRgb border, fillTop, fillBottom, mark;
};

// Looks by frame: unchecked, hot, disabled, checked, checked hot, grayed.
constexpr Look kLooks[kMarkFrames] = {
    {qRgb(0x70, 0x8C, 0xB0), qRgb(0xF4, 0xF6, 0xF9), qRgb(0xFF, 0xFF, 0xFF), 0},
    {qRgb(0x3C, 0x7F, 0xD1), qRgb(0xE3, 0xF0, 0xFC), qRgb(0xFF, 0xFF, 0xFF), 0},
    {qRgb(0xC0, 0xC6, 0xCE), qRgb(0xF4, 0xF4, 0xF4), qRgb(0xF4, 0xF4, 0xF4), 0},
    {qRgb(0x70, 0x8C, 0xB0), qRgb(0xF4, 0xF6, 0xF9), qRgb(0xFF, 0xFF, 0xFF), qRgb(0x1E, 0x8C, 0x3A)},
    {qRgb(0x3C, 0x7F, 0xD1), qRgb(0xE3, 0xF0, 0xFC), qRgb(0xFF, 0xFF, 0xFF), qRgb(0x1E, 0x8C, 0x3A)},
    {qRgb(0xC0, 0xC6, 0xCE), qRgb(0xF4, 0xF4, 0xF4), qRgb(0xF4, 0xF4, 0xF4), qRgb(0x9C, 0xB4, 0xA2)},
};

// Tick pixels inside a 13 x 13 frame, two per column from x 2 to 10. They descend to row 9 at x 5,
// then rise to row 3 at x 10.
constexpr int kTick[][2] = {{2, 6}, {2, 7}, {3, 7}, {3, 8}, {4, 8}, {4, 9}, {5, 9}, {5, 8},
                            {6, 8}, {6, 7}, {7, 7}, {7, 6}, {8, 6}, {8, 5}, {9, 5}, {9, 4},
                            {10, 4}, {10, 3}};

}  // namespace

QImage CheckMarkStrip() {
  QImage strip(kMarkSize * kMarkFrames, kMarkSize, QImage::Format_ARGB32);
  for (int f = 0; f < kMarkFrames; ++f) {
    const Look& look = kLooks[f];
    const int x0 = f * kMarkSize;
    for (int y = 0; y < kMarkSize; ++y) {
      for (int x = 0; x < kMarkSize; ++x) {
        const bool edge = x == 0 || y == 0 || x == kMarkSize - 1 || y == kMarkSize - 1;
        // Dividing by 12 makes row 0 exactly fillTop and row 12 exactly fillBottom; the edge rows
        // are then overwritten by the border.
        strip.setPixel(x0 + x, y, edge ? look.border : mix(look.fillTop, look.fillBottom, y / 12.0));
      }
    }
    // A mark colour of 0 means no mark, which covers frames 0 to 2.
    if (!look.mark) continue;
    // The grayed frame shows a 5 x 5 square at rows and columns 4 to 8 instead of the tick.
    if (f == 5) {
      for (int y = 4; y < 9; ++y)
        for (int x = 4; x < 9; ++x) strip.setPixel(x0 + x, y, look.mark);
    } else {
      for (const auto& p : kTick) strip.setPixel(x0 + p[0], p[1], look.mark);
    }
  }
  return strip;
}

QImage OptionMarkStrip() {
  QImage strip(kMarkSize * kMarkFrames, kMarkSize, QImage::Format_ARGB32);
  // Pixels outside the disc are never set, so they must start transparent.
  strip.fill(Qt::transparent);
  for (int f = 0; f < kMarkFrames; ++f) {
    const Look& look = kLooks[f];
    const int x0 = f * kMarkSize;
    for (int y = 0; y < kMarkSize; ++y) {
      for (int x = 0; x < kMarkSize; ++x) {
        // Distance from the frame's centre (6, 6). Past 6.4 the pixel stays transparent, from 5.3
        // to 6.4 it is border, and within 2.3 it takes the mark colour in the checked and grayed
        // frames.
        const double d = std::hypot(x - 6.0, y - 6.0);
        if (d > 6.4) continue;
        QRgb c = d > 5.3 ? look.border : mix(look.fillTop, look.fillBottom, y / 12.0);
        if (look.mark && d <= 2.3) c = look.mark;
        strip.setPixel(x0 + x, y, c);
      }
    }
  }
  return strip;
}

}  // namespace cantivo::widgets
