#pragma once

#include <array>
#include <string>
#include <string_view>

namespace cantivo::textcode {

// The note-entry state that writing notes depends on. The editor owns the live one.
struct NoteEntryState {
    enum Spelling { kSharps = 0, kFlats = -1 };

    int noteLength = 8;   // 32nds: 8, 4, 2 or 1
    int octaveBase = 59;  // MIDI number one below degree "1" of the typed octave
    int spelling = kSharps;
};

// Which accidental is in force for each written degree in the current bar. The callers of
// `NoteToText` own it and clear it at every bar line.
class AccidentalMemory {
public:
    static constexpr int kNoteCount = 128;

    void clear() { inForce_.fill(0); }
    // The accidental written for the natural pitch of a degree ("<" or ">"), or 0.
    char32_t at(int naturalPitch) const;
    void set(int naturalPitch, char32_t accidental);

private:
    std::array<char32_t, kNoteCount> inForce_{};
};

// A rest for `NoteToText`.
inline constexpr int kRestNote = -1;

// Writes one note (MIDI number, 60 = degree "1" of the middle octave) of a length in 32nds as
// score text: accidental, prefix, infix, degree. An empty preference takes the spelling of the
// state. Accidentals already in force in the bar are left out; a natural sign is written when
// a degree returns unaltered. Notes outside the five notated octaves become the placeholder "o".
std::u32string NoteToText(int note, int len32, std::u32string_view accidentalPreference,
                          std::u32string_view infix, const NoteEntryState& state,
                          AccidentalMemory& memory);

}  // namespace cantivo::textcode
