#pragma once

#include <cmath>

namespace cantivo::shell {

// The main window is laid out in twips on the fixed reference screen of 96 dpi.
inline constexpr int kScreenTwipsPerPixel = 15;

inline int twipsToPixels(double twips) {
  return static_cast<int>(std::lround(twips / kScreenTwipsPerPixel));
}
inline int pixelsToTwips(double pixels) {
  return static_cast<int>(std::lround(pixels * kScreenTwipsPerPixel));
}

// A rectangle of the main window in twips: left, top, width, height.
struct TwipRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int right() const { return left + width; }
  int bottom() const { return top + height; }
  friend bool operator==(const TwipRect&, const TwipRect&) = default;
};

struct TwipSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const TwipSize&, const TwipSize&) = default;
};

struct TwipPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const TwipPoint&, const TwipPoint&) = default;
};

}  // namespace cantivo::shell
