#pragma once

#include <QString>

#include "shell/mainlayout/twips.h"

namespace cantivo::shell {

// Horizontal and vertical page zoom, always changed together; 1 = 100 %.
struct ZoomFactor {
  double x = 1;
  double y = 1;
  friend bool operator==(const ZoomFactor&, const ZoomFactor&) = default;
};

inline constexpr double kZoomStep = 0.25;
// The smallest zoom: a step, so the factors never reach 0.
inline constexpr double kMinZoom = 0.25;
// Zooming in stops when the page picture is wider or higher than this, zooming out when it is
// narrower or lower than the other.
inline constexpr int kZoomInLimitTwips = 55000;
inline constexpr int kZoomOutLimitTwips = 5000;

struct ZoomStep {
  ZoomFactor factor;   // the new factors (the old ones when refused)
  QString warningKey;  // "Msg_PageZoomIn" / "Msg_PageZoomOut" when refused, else ""
  bool changed() const { return warningKey.isEmpty(); }
};

// One step in at a page picture of that inner size (twips).
ZoomStep zoomInStep(ZoomFactor current, TwipSize pageInner);
// One step out; refused also when it would go below kMinZoom.
ZoomStep zoomOutStep(ZoomFactor current, TwipSize pageInner);

// The page picture's new left and top after its inner size went from before to after, so that
// the clicked point (x, y in page-picture coordinates) lies under the pointer again. A page of
// no size keeps its place.
TwipPoint keepPointUnderPointer(TwipPoint pageTopLeft, double x, double y, TwipSize before,
                                TwipSize after);

// `ZoomAuto`: the factor that fits the page width into the available width, in steps of 0.25
// (halves to the even step), at least kMinZoom; current when the page has no width.
double fitWidthFactor(double availableTwips, double pageWidthTwips, double current);

// Rounds to the nearest whole number, halves to the even one.
double roundHalfEven(double value);

}  // namespace cantivo::shell
