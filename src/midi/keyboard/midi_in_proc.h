#pragma once

#include <vector>

#include "platform/synth/midi_out.h"

namespace cantivo::midi {

// Keys a MIDI keyboard types with: 36 to 96.
inline constexpr int kLowestMidiKey = 36;
inline constexpr int kHighestMidiKey = 96;

// What one MIDI message asks of note entry.
struct MidiKeyAction {
    enum class Kind { kNone, kSetLength, kType, kNote };
    Kind kind = Kind::kNone;
    int length = 0;          // kSetLength: 8, 4, 2 or 1
    std::vector<int> chars;  // kType: characters for MyKeyPress, in order
    int note = 0;            // kNote: the key for Keys (96 is the rest)

    friend bool operator==(const MidiKeyAction&, const MidiKeyAction&) = default;
};

// `MidiInProc` on one short message: only a note-on (9n, any channel) with a velocity above 0 for
// a key 36..96 acts, and only while the editor is open. With `midikeyfun` the keys 36..44 are
// note lengths, blank, bar line, dash and dot; every other key is a note.
MidiKeyAction MidiInProc(synth::ShortMessage message, bool editorVisible, bool midikeyfun, int noteLength);

}  // namespace cantivo::midi
