/*
 * Converts a box given in reference-device pixels into a metafile frame in hundredths of a
 * millimetre, scaling each edge by its own axis's millimetre and pixel sizes.
 */
#include "render/meta/reference_device.h"

#include "core/code/rounding.h"

namespace cantivo::render::meta {

namespace {

std::int32_t toHundredthsMm(int pixels, int millimetres, int devicePixels) {
  // A device with no pixels on an axis yields 0 rather than dividing by zero.
  if (devicePixels <= 0) return 0;
  // With the default device, 96 px x 508 mm x 100 / 1920 px = 2540, which is one inch.
  return std::int32_t(textcode::roundHalfEven(double(pixels) * millimetres * 100.0 / devicePixels));
}

}  // namespace

platform::emf::RectL frameFromPixels(const ReferenceDevice& device, int left, int top, int right, int bottom) {
  return {toHundredthsMm(left, device.widthMm, device.widthPixels),
          toHundredthsMm(top, device.heightMm, device.heightPixels),
          toHundredthsMm(right, device.widthMm, device.widthPixels),
          toHundredthsMm(bottom, device.heightMm, device.heightPixels)};
}

}  // namespace cantivo::render::meta
