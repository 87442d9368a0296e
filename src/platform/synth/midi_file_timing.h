#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cantivo::synth {

// The time line of a standard MIDI file: its division, its tempo changes and its length.
class MidiFileTiming {
public:
    // Reads the file; nothing when it is no standard MIDI file with ticks a quarter.
    static std::optional<MidiFileTiming> read(const std::string& path);
    static std::optional<MidiFileTiming> parse(const std::vector<std::uint8_t>& bytes);

    int division() const { return division_; }
    std::int64_t lengthTicks() const { return lengthTicks_; }
    double ticksToMs(std::int64_t ticks) const;
    std::int64_t msToTicks(double ms) const;
    int lengthMs() const;

private:
    struct TempoChange {
        std::int64_t tick = 0;
        std::uint32_t microsPerQuarter = 500000;
    };
    int division_ = 480;
    std::int64_t lengthTicks_ = 0;
    std::vector<TempoChange> tempos_;  // sorted by tick, the first at tick 0
};

} // namespace cantivo::synth
