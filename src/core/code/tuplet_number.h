#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace cantivo::textcode {

// Tuplet numbers that `jsuandly` can show.
inline constexpr int kMinTupletCount = 2;
inline constexpr int kMaxTupletCount = 50;
// Explicit normal counts ("i" with digit codes) above this are treated as no tuplet.
inline constexpr int kMaxTupletNormal = 1000;

// The number shown on the tuplet that opens at `position` ("T" closed by "V", theta by "R"):
// the smallest n in 2..50 whose product with a power of two not above the longest note equals
// the summed duration of the group; 0 when none fits. The walk stays within the voice line.
int jsuandly(std::size_t position, std::u32string_view text, char32_t endChar);

// `jsuandly` for the openers of one text met from left to right. Openers with no time token,
// "w" or line end between them start their walk at the same place and share one result, so
// a run of openers costs one walk.
class TupletNumbers {
 public:
  explicit TupletNumbers(std::u32string_view text) : text_(text) {}
  int at(std::size_t position, char32_t endChar);

 private:
  std::u32string_view text_;
  std::optional<std::size_t> last_;
  char32_t lastEnd_ = 0;
  int lastNumber_ = 0;
};

// How the durations of a tuplet of n notes are scaled: each duration is multiplied by `factor`
// and the time position after the group is rounded up to a multiple of `normal` 32nds.
struct TupletRatio {
    int count = 1;    // n; 1 outside a tuplet
    int normal = 1;   // m
    double factor = 1.0;
    bool active() const { return count > 1; }
};

// The ratio for a tuplet count n and an optional explicit normal count. A count below 2, or an
// explicit normal count of 0 or above kMaxTupletNormal, gives no tuplet.
TupletRatio tupletRatio(int count, std::optional<long long> explicitNormal);

// Reads the digit codes that follow an "i" at `position` (the index just after the "i").
// Returns the number (saturated just above kMaxTupletNormal) and how many codes were read;
// nothing when no digit code follows.
struct DigitCodeNumber {
    long long value = 0;
    std::size_t length = 0;
};
std::optional<DigitCodeNumber> readDigitCodes(std::u32string_view text, std::size_t position);

}  // namespace cantivo::textcode
