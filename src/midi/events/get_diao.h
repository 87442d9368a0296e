#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "midi/events/voice_events.h"

namespace cantivo::midi {

// Written pitches the accidental memory keeps, per voice.
inline constexpr int kWrittenPitches = 251;

// What `GetDiao` reads from one note group.
struct Diao {
    static constexpr int kNoNote = -2;
    static constexpr int kHold = -1;
    static constexpr int kRest = 0;

    int pitch = kNoNote;      // -2 no note, -1 hold (dash), 0 rest, else a MIDI note number
    std::string chordPrefix;  // "<note>,0;" for every chord note before the last
};

// Reads the pitch of note groups, keeping per voice the accidentals in force in the bar, the
// state of an open tie and the tuplets that are open in the current record.
class PitchReader {
public:
    // `TieState`: 0 none, 1 opened in the group just read, 2 open, 3 closing.
    enum Tie : int { kNoTie = 0, kTieOpened = 1, kTieOpen = 2, kTieClosing = 3 };

    PitchReader();

    // `PlayKeyOffset`: semitones added to every pitch.
    void setKeyOffset(int semitones) { keyOffset_ = semitones; }
    int keyOffset() const { return keyOffset_; }

    // `GetDiao` for a group of the voice; updates the voice's accidentals, tie and tuplets.
    Diao GetDiao(std::u32string_view token, int voice);
    // The tie rule, after each pitch read: a pitch equal to the voice's current note while a
    // tie is open or closing is held (-1); then a closing tie ends and a new one is open.
    int applyTieRule(int pitch, int voice, int currentNote);

    // `AccidentalMemory` of every voice cleared.
    void clearAccidentals();
    // A record starts: no tuplet is open in any of its voice lines.
    void beginRecord();
    // A new play or export: accidentals, ties and tuplets all cleared.
    void reset();

    int accidental(int voice, int writtenPitch) const;
    int tieState(int voice) const { return tie_.at(static_cast<std::size_t>(voice)); }

private:
    void clearAccidentals(std::size_t voice);

    int keyOffset_ = 0;
    std::array<std::array<std::int8_t, kWrittenPitches>, kVoiceCount> accidentals_{};
    std::array<int, kVoiceCount> tie_{};
    // Per voice, tuplets open on the arc channels "T"/"V" and theta/"R".
    std::array<std::array<bool, 2>, kVoiceCount> tupletOpen_{};
};

}  // namespace cantivo::midi
