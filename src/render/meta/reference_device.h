#pragma once

#include "platform/emf/emf_types.h"

namespace cantivo::render::meta {

// The device a page metafile is measured against. Cantivo never asks the screen: a fixed
// 96 dpi device keeps every export the same on any machine. 1920 x 1440 pixels are exactly
// 508 x 381 mm at 96 dpi, so both directions convert without a rounding step of their own.
struct ReferenceDevice {
  int pixelsPerInchX = 96;
  int pixelsPerInchY = 96;
  int widthMm = 508;
  int heightMm = 381;
  int widthPixels = 1920;
  int heightPixels = 1440;
};

// The metafile frame in 0.01 mm of a box given in reference pixels: each edge is
// pixels x mm x 100 / pixels-of-the-device, rounded (halves to even).
platform::emf::RectL frameFromPixels(const ReferenceDevice& device, int left, int top, int right, int bottom);

}  // namespace cantivo::render::meta
