/*
 * Steps the page zoom by quarter factors, turning a step down when the page picture is too big or
 * too small or when the factor would drop below the minimum. A refused step keeps the old factors
 * and carries a warning key. It also moves the page so a clicked point stays under the pointer,
 * and picks the fit-to-width factor.
 */
#include "shell/mainlayout/zoom.h"

#include <cmath>

namespace cantivo::shell {

double roundHalfEven(double value) { return std::nearbyint(value); }

ZoomStep zoomInStep(ZoomFactor current, TwipSize pageInner) {
  // The limit is checked against the size before the step, so the step that crosses it is still
  // allowed.
  if (pageInner.width <= kZoomInLimitTwips && pageInner.height <= kZoomInLimitTwips) {
    return {{current.x + kZoomStep, current.y + kZoomStep}, QString()};
  }
  return {current, QStringLiteral("Msg_PageZoomIn")};
}

ZoomStep zoomOutStep(ZoomFactor current, TwipSize pageInner) {
  const ZoomFactor next{current.x - kZoomStep, current.y - kZoomStep};
  const bool bigEnough =
      pageInner.width >= kZoomOutLimitTwips && pageInner.height >= kZoomOutLimitTwips;
  // A tiny tolerance, so 0.25 steps summed in floating point still reach the floor.
  if (bigEnough && next.x >= kMinZoom - 1e-9 && next.y >= kMinZoom - 1e-9) return {next, QString()};
  return {current, QStringLiteral("Msg_PageZoomOut")};
}

TwipPoint keepPointUnderPointer(TwipPoint topLeft, double x, double y, TwipSize before,
                                TwipSize after) {
  if (before.width <= 0 || before.height <= 0) return topLeft;
  const double left = topLeft.x + x - x * after.width / before.width;
  const double top =
      topLeft.y - (roundHalfEven(y * after.height / before.height) - y);
  return {static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top))};
}

double fitWidthFactor(double availableTwips, double pageWidthTwips, double current) {
  if (!(pageWidthTwips > 0)) return current;
  const double available = roundHalfEven(availableTwips);
  // Example: 12000 twips available for a page 11907 wide gives 12000 / 11907 / 0.25 ≈ 4.03, so 4
  // steps, factor 1.0.
  const double steps = roundHalfEven(available / pageWidthTwips / kZoomStep);
  return std::max(steps * kZoomStep, kMinZoom);
}

}  // namespace cantivo::shell
