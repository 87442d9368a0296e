#pragma once

#include <vector>

namespace cantivo::editor::options {

// The chord-note setting works on n = value x 10: "ChordCom" n 5..10 is a height factor,
// "ChordFont" n = 100 + size, size 6..60, a font size of the chord notes' own.
enum class ChordMode { kCom, kFont };

struct ChordChoice {
  ChordMode mode = ChordMode::kCom;
  int index = 0;  // into chordListItems(mode)
  bool operator==(const ChordChoice&) const = default;
};

inline constexpr int kChordComFirst = 5;
inline constexpr int kChordComLast = 10;
inline constexpr int kChordFontFirst = 6;
inline constexpr int kChordFontLast = 60;
inline constexpr int kChordFontDefaultSize = 12;

// The list of a mode: 5..10 or 6..60.
std::vector<int> chordListItems(ChordMode mode);
// n of a stored value, rounded (halves to even).
int chordNumber(float value);
float chordValue(int n);
// The dialog's choice for n; an index beyond the list is clamped to it.
ChordChoice chordChoiceFor(int n);
// What a click on a mode's button selects: 5 or 12.
ChordChoice chordModeDefault(ChordMode mode);
int chordNumberFor(const ChordChoice& choice);

}  // namespace cantivo::editor::options
