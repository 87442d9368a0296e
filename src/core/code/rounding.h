#pragma once

#include <cmath>

namespace cantivo::textcode {

// "Rounded": to the nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4).
// Relies on the default floating-point rounding mode, which nothing in Cantivo changes.
inline double roundHalfEven(double value) { return std::nearbyint(value); }

// "Whole part": the largest whole number not above the value (-0.5 -> -1).
inline double wholePart(double value) { return std::floor(value); }

}  // namespace cantivo::textcode
