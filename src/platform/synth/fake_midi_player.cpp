/*
 * Implements the fake player as a small state machine over mode_ and position_. Each player call
 * except advance appends its name to calls, seek with its argument, so tests can check the order
 * of calls.
 */
#include "platform/synth/fake_midi_player.h"

#include <algorithm>

namespace cantivo::synth {

bool FakeMidiFilePlayer::open(const std::string& path, std::string& error)
{
    calls.push_back("open");
    // With failOpen set, open reports the path and leaves mode, position and openedPath as they
    // were.
    if (failOpen) {
        error = "cannot open " + path;
        return false;
    }
    openedPath = path;
    position_ = 0;
    mode_ = Mode::Stopped;
    return true;
}

void FakeMidiFilePlayer::close()
{
    calls.push_back("close");
    // The position is kept here; the next open resets it.
    mode_ = Mode::NotOpen;
}

bool FakeMidiFilePlayer::play()
{
    calls.push_back("play");
    if (mode_ == Mode::NotOpen)
        return false;
    mode_ = Mode::Playing;
    return true;
}

void FakeMidiFilePlayer::pause()
{
    calls.push_back("pause");
    if (mode_ == Mode::Playing)
        mode_ = Mode::Paused;
}

void FakeMidiFilePlayer::stop()
{
    calls.push_back("stop");
    if (mode_ == Mode::NotOpen)
        return;
    mode_ = Mode::Stopped;
    position_ = 0;
}

void FakeMidiFilePlayer::seek(int positionMs)
{
    calls.push_back("seek " + std::to_string(positionMs));
    // Applies in any mode and clamps to the length. With the default 10000 ms, seek(-5) gives 0
    // and seek(12000) gives 10000.
    position_ = std::clamp(positionMs, 0, length_);
}

FakeMidiFilePlayer::Mode FakeMidiFilePlayer::mode()
{
    return mode_;
}

void FakeMidiFilePlayer::advance(int ms)
{
    if (mode_ != Mode::Playing)
        return;
    // With length 10000 and position 9500, advance(800) gives 10000 and the player stops there.
    // Unlike stop(), this keeps the position at the end.
    position_ = std::min(position_ + ms, length_);
    if (position_ >= length_)
        mode_ = Mode::Stopped;
}

} // namespace cantivo::synth
