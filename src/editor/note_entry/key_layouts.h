#pragma once

#include "core/code/note_writer.h"
#include "editor/shortcut_keys/shortcut_key_table.h"

namespace cantivo::editor::note_entry {

// Note numbers beside the MIDI notes 36 to 95 that `Keys` writes.
inline constexpr int kNoNote = -1;
inline constexpr int kLowestNote = 36;
inline constexpr int kHighestNote = 95;
inline constexpr int kRestCode = 96;        // "0"
inline constexpr int kPlaceholderCode = 97; // "o"
inline constexpr int kInvisibleCode = 98;   // "l"
inline constexpr int kSigmaCode = 99;       // "Σ", put in at once

// The octave bases the octave keys choose, two octaves down to two up.
inline constexpr int kLowestOctaveBase = 35;
inline constexpr int kHighestOctaveBase = 83;

// What a key of a layout does.
struct LayoutResult {
  int note = kNoNote;        // for `Keys`
  int paletteItem = -1;      // a palette button bound to the key in the shortcut-key table
};

// `keyboard1`, the number keys: degrees 1 to 7 of the octave base, "0" rest, "8" "o", "9" "l"
// (Shift: "Σ"), Page Up "Σ", Q W E R T choose the octave base. With Ctrl alone the result moves
// a semitone (up in sharp spelling, down in flat), a code into the next code or note.
LayoutResult keyboard1(int keyCode, int shift, textcode::NoteEntryState& state,
                       const ShortcutKeyTable& keys);
// `keyboard3`, the piano layout on the letter rows (shift state 0 only): MIDI 48 to 83, "A" rest.
LayoutResult keyboard3(int keyCode, int shift);

// The octave base kept within its range.
int clampOctaveBase(int base);

}  // namespace cantivo::editor::note_entry
