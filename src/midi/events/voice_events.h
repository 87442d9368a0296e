#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace cantivo::midi {

// Voices of the event lists: one per voice line of a score record.
inline constexpr int kVoiceCount = 21;
// Steps are tenths of a 32nd note: a quarter note is 80 steps.
inline constexpr int kStepsPerQuarter = 80;

// `VoiceEventList`: per voice, items "<chord prefix><note>,<steps>;" (note 0 = rest), with the
// tick counter of steps since the voice's last item was closed.
class VoiceEvents {
public:
    // `ResetVoices`: every list empty, counters and totals 0, chord prefixes empty.
    void ResetVoices();
    // `ResetTickCounters`.
    void ResetTickCounters();
    // `TickAll`: one step more in every voice.
    void TickAll();
    // `EndVoiceItem`: when the voice's counter is above 0, appends the chord prefix, note and
    // counter as one item and sets the counter to 0; else nothing.
    void EndVoiceItem(int voice, int note);
    // `NoteOffHook`: ends the voice's item when the note is 0 or more.
    void NoteOffHook(int note, int velocity, int voice);
    // `NoteOnHook`: called at every note start; there is no live output.
    void NoteOnHook(int note, int velocity, int voice) {}

    void setChordPrefix(int voice, std::string prefix);
    const std::string& list(int voice) const { return lists_.at(static_cast<std::size_t>(voice)); }
    std::int32_t counter(int voice) const { return counters_.at(static_cast<std::size_t>(voice)); }
    std::int64_t elapsed(int voice) const { return totals_.at(static_cast<std::size_t>(voice)); }
    const std::array<std::string, kVoiceCount>& lists() const { return lists_; }

private:
    std::array<std::string, kVoiceCount> lists_{};
    std::array<std::int32_t, kVoiceCount> counters_{};
    std::array<std::int64_t, kVoiceCount> totals_{};
    std::array<std::string, kVoiceCount> chordPrefix_{};
};

}  // namespace cantivo::midi
