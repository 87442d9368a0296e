#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "midi/events/get_diao.h"
#include "midi/events/play_cursor.h"
#include "midi/events/play_key.h"
#include "midi/events/voice_events.h"

namespace cantivo::midi {

// MIDI channels the file holds; voices 16..20 of the event lists are not written.
inline constexpr int kChannelCount = 16;

// `PlayWalkMode`: play writes cursor records, export does not.
enum class PlayWalkMode { Play, Export };

// What one play or export builds: the event lists and everything the walk keeps between
// records and pages.
struct MidiWalkState {
    VoiceEvents voices;
    PitchReader pitch;
    std::array<std::uint8_t, kChannelCount> VoiceProgram{};
    int PlayTempo = kDefaultTempo;
    PlayWalkMode mode = PlayWalkMode::Export;
    // "pos.x" in memory: one record per step of every walked score line, in walk order.
    std::vector<PlayCursorRecord> cursor;

    // A new play or export: lists, counters, cursor, accidentals and ties cleared.
    void begin(PlayWalkMode walkMode) {
        mode = walkMode;
        voices.ResetVoices();
        voices.ResetTickCounters();
        pitch.reset();
        cursor.clear();
    }
    void applyKey(const PlayKey& key) {
        pitch.setKeyOffset(key.PlayKeyOffset);
        PlayTempo = key.PlayTempo;
    }
};

}  // namespace cantivo::midi
