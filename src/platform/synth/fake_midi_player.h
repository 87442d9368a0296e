#pragma once

#include "platform/synth/midi_file_player.h"

#include <string>
#include <vector>

namespace cantivo::synth {

// A player without sound whose clock moves only by advance(): for tests and for hosts that
// must not touch an audio device. Every call is recorded by name.
class FakeMidiFilePlayer : public MidiFilePlayer {
public:
    explicit FakeMidiFilePlayer(int lengthMs = 10000) : length_(lengthMs) {}

    bool open(const std::string& path, std::string& error) override;
    void close() override;
    bool play() override;
    void pause() override;
    void stop() override;
    void seek(int positionMs) override;
    Mode mode() override;
    int positionMs() override { return position_; }
    int lengthMs() const override { return length_; }
    std::string audioProblem() const override { return audioProblem_; }

    // Moves the clock on while playing.
    void advance(int ms);

    bool failOpen = false;
    std::string audioProblem_;
    std::vector<std::string> calls;
    std::string openedPath;

private:
    int length_;
    int position_ = 0;
    Mode mode_ = Mode::NotOpen;
};

} // namespace cantivo::synth
