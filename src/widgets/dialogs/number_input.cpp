/*
 * Turns typed text into a 16-bit integer by rounding with the rounding mode forced to nearest, so
 * halves go to the even integer.
 */
#include "widgets/dialogs/number_input.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace cantivo::dialogs {

std::optional<qint16> ParseInputNumber(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  bool ok = false;
  const double value = trimmed.toDouble(&ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  // The caller's rounding mode is restored afterwards. For example, "2.5" gives 2 and "-3.5" gives
  // -4.
  const int previous = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double rounded = std::nearbyint(value);
  std::fesetround(previous);
  // The range is checked after rounding: "32767.4" yields 32767, while "32767.6" rounds to 32768
  // and yields nothing.
  if (rounded < std::numeric_limits<qint16>::min() ||
      rounded > std::numeric_limits<qint16>::max()) {
    return std::nullopt;
  }
  return static_cast<qint16>(rounded);
}

}  // namespace cantivo::dialogs
