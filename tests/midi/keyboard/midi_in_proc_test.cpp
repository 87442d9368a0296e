/*
 * Tests MidiInProc, which turns one packed short MIDI message into a key action for the editor.
 * Its other inputs are whether the editor is shown, whether the lowest keys act as functions, and
 * the current note length. Small builders make note-on messages and the expected note, length and
 * typing actions; an empty action means the message is dropped.
 */
#include "midi/keyboard/midi_in_proc.h"

#include <gtest/gtest.h>

namespace cantivo::midi {
namespace {

using Kind = MidiKeyAction::Kind;

// 0x90 ORed with a channel from 0 to 15 is a note-on status on that channel.
synth::ShortMessage noteOn(int key, int velocity = 100, int channel = 0) {
    return synth::packShortMessage(std::uint8_t(0x90 | channel), std::uint8_t(key), std::uint8_t(velocity));
}

MidiKeyAction note(int key) { return {Kind::kNote, 0, {}, key}; }
MidiKeyAction length(int n) { return {Kind::kSetLength, n, {}, 0}; }
MidiKeyAction typed(std::vector<int> chars) { return {Kind::kType, 0, std::move(chars), 0}; }

TEST(MidiInProc, NoteKeysGoToKeysAndEverythingElseIsDropped) {
    struct Case {
        synth::ShortMessage message;
        MidiKeyAction action;
    };
    const Case cases[] = {
        {noteOn(60), note(60)},
        {noteOn(36), note(36)},
        {noteOn(96), note(96)},
        {noteOn(35), {}},
        {noteOn(97), {}},
        {noteOn(60, 0), {}},  // a note-on of velocity 0 is a release
        {synth::packShortMessage(0x80, 60, 64), {}},  // a note-off with release velocity
        {synth::packShortMessage(0xB0, 60, 64), {}},  // a controller
        {noteOn(60, 100, 9), note(60)},  // any channel
        {noteOn(61, 1, 15), note(61)},
    };
    // Only note-ons with a velocity above zero and keys from 36 to 96, on any channel, become
    // notes.
    for (const Case& c : cases) EXPECT_EQ(MidiInProc(c.message, true, false, 4), c.action) << std::hex << c.message;
}

TEST(MidiInProc, NothingWhileTheEditorIsHidden) {
    EXPECT_EQ(MidiInProc(noteOn(60), false, false, 4), MidiKeyAction{});
    EXPECT_EQ(MidiInProc(noteOn(36), false, true, 4), MidiKeyAction{});
}

// With functions on, keys 36, 38, 40 and 41 set lengths, 37, 42 and 43 type one character, and 44
// types a letter chosen by the current length before ';' (none at length 8). Key 39 does nothing,
// and 45 and up stay notes.
TEST(MidiInProc, TheLowestKeysAreFunctionsWithMidikeyfun) {
    struct Case {
        int key;
        int noteLength;
        MidiKeyAction action;
    };
    const Case cases[] = {
        {36, 4, length(8)},           {38, 8, length(4)}, {40, 4, length(2)}, {41, 4, length(1)},
        {37, 4, typed({' '})},        {42, 4, typed({'/'})}, {43, 4, typed({':'})},
        {44, 4, typed({'B', ';'})},   {44, 2, typed({'N', ';'})}, {44, 1, typed({'M', ';'})},
        {44, 8, typed({';'})},        {39, 4, {}},        {45, 4, note(45)},
    };
    for (const Case& c : cases) EXPECT_EQ(MidiInProc(noteOn(c.key), true, true, c.noteLength), c.action) << c.key;
    // Unchecked, they are notes.
    EXPECT_EQ(MidiInProc(noteOn(37), true, false, 4), note(37));
}

}  // namespace
}  // namespace cantivo::midi
