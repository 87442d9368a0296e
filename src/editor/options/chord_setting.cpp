/*
 * Converts between a stored chord-note value and the options dialog's choice of mode and list
 * index. The value works as n = value × 10: an n of 100 or more is font mode with item n − 100,
 * and anything lower is the "ChordCom" mode. Indices are clamped into the mode's list both ways.
 */
#include "editor/options/chord_setting.h"

#include <algorithm>
#include <cmath>

namespace cantivo::editor::options {
namespace {

// Font mode has 55 items (6..60) and com mode has 6 (5..10).
int listSize(ChordMode mode) {
  return mode == ChordMode::kFont ? kChordFontLast - kChordFontFirst + 1
                                  : kChordComLast - kChordComFirst + 1;
}

int firstItem(ChordMode mode) { return mode == ChordMode::kFont ? kChordFontFirst : kChordComFirst; }

constexpr int kFontBase = 100;

}  // namespace

std::vector<int> chordListItems(ChordMode mode) {
  std::vector<int> items;
  for (int i = 0; i < listSize(mode); ++i) items.push_back(firstItem(mode) + i);
  return items;
}

int chordNumber(float value) {
  // Scaling goes through double and is rounded: 0.7f × 10 is slightly under 7 and rounds to 7.
  // Non-finite values give 5. Huge values are clamped before the int cast.
  const double n = std::nearbyint(double(value) * 10);
  if (!std::isfinite(n)) return kChordComFirst;
  return static_cast<int>(std::clamp(n, -1e6, 1e6));
}

float chordValue(int n) { return static_cast<float>(n / 10.0); }

ChordChoice chordChoiceFor(int n) {
  ChordChoice c;
  // 112 is font mode with index 12 − 6 = 6 (size 12); 7 is com mode with index 2. A negative n has
  // a quotient of 0, so it is com mode and is clamped to index 0.
  c.mode = n / kFontBase != 0 ? ChordMode::kFont : ChordMode::kCom;
  c.index = std::clamp(n % kFontBase - firstItem(c.mode), 0, listSize(c.mode) - 1);
  return c;
}

ChordChoice chordModeDefault(ChordMode mode) {
  return {mode, mode == ChordMode::kFont ? kChordFontDefaultSize - kChordFontFirst : 0};
}

int chordNumberFor(const ChordChoice& c) {
  // The inverse of `chordChoiceFor`: font mode with index 6 gives 100 + 12 = 112.
  const int item = firstItem(c.mode) + std::clamp(c.index, 0, listSize(c.mode) - 1);
  return c.mode == ChordMode::kFont ? kFontBase + item : item;
}

}  // namespace cantivo::editor::options
