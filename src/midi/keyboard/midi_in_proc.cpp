/*
 * Maps one incoming MIDI short message to a note-entry action: a length change, typed characters,
 * or a note key. Only key-down messages in the playable range act. With the key-function option,
 * the lowest keys become editing commands instead of notes.
 */
#include "midi/keyboard/midi_in_proc.h"

namespace cantivo::midi {

namespace {

MidiKeyAction setLength(int length) { return {MidiKeyAction::Kind::kSetLength, length, {}, 0}; }
MidiKeyAction type(std::vector<int> chars) { return {MidiKeyAction::Kind::kType, 0, std::move(chars), 0}; }

// The dot value letter of a length: 1 "M", 2 "N", 4 "B"; none for 8.
int dotValueLetter(int length) {
    switch (length) {
        case 1: return 'M';
        case 2: return 'N';
        case 4: return 'B';
        default: return -1;
    }
}

}  // namespace

MidiKeyAction MidiInProc(synth::ShortMessage message, bool editorVisible, bool midikeyfun, int noteLength) {
    if (!editorVisible) return {};
    // The message packs status, key and velocity in its low three bytes; e.g. 0x7F3C90 gives
    // status 0x90, key 60 and velocity 127.
    const int status = static_cast<int>(message & 0xFF);
    const int key = static_cast<int>((message >> 8) & 0xFF);
    const int velocity = static_cast<int>((message >> 16) & 0xFF);
    // A note-off, even with a release velocity, types nothing.
    if ((status & 0xF0) != synth::kNoteOn || velocity == 0) return {};
    if (key < kLowestMidiKey || key > kHighestMidiKey) return {};
    if (midikeyfun && key <= 44) {
        switch (key) {
            case 36: return setLength(8);
            case 37: return type({' '});
            case 38: return setLength(4);
            case 40: return setLength(2);
            case 41: return setLength(1);
            case 42: return type({'/'});
            case 43: return type({':'});
            case 44: {
                const int letter = dotValueLetter(noteLength);
                // With a current length of 2 this types "N;", and with 8 only ";".
                return letter < 0 ? type({';'}) : type({letter, ';'});
            }
            default: return {};  // 39
        }
    }
    return {MidiKeyAction::Kind::kNote, 0, {}, key};
}

}  // namespace cantivo::midi
