#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "midi/events/walk_state.h"

namespace cantivo::midi {

inline constexpr int kTicksPerQuarter = 480;
inline constexpr int kTicksPerStep = kTicksPerQuarter / kStepsPerQuarter;
// Chord notes whose note-offs can wait for the chord's last note.
inline constexpr std::size_t kMaxPendingChordNotes = 50;

// Microseconds a quarter for the tempo, 120 / tempo × 500,000 rounded half to even, kept to
// what three bytes hold; a tempo of 0 or less plays at 120.
std::uint32_t tempoMicroseconds(int PlayTempo);

// The bytes of one "MTrk" chunk of a voice; nothing, with a reason, when it cannot be written.
std::optional<std::vector<std::uint8_t>> buildTrackChunk(int channel, const std::string& events,
                                                         std::uint8_t program, int PlayTempo, std::string& error);

// The whole file: header, then one track per channel 0..15 from the first 16 event lists.
std::optional<std::vector<std::uint8_t>> buildMidiFile(const MidiWalkState& state, std::string& error);

// `WriteMidiFile`: writes the file through a temporary file that replaces the target only when
// complete, so a failure leaves no half file and an existing file untouched. False with a reason.
bool WriteMidiFile(const std::string& path, const MidiWalkState& state, std::string& error);

// Writes bytes the same way.
bool writeFileWhole(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error);

}  // namespace cantivo::midi
