#pragma once

#include <string>

namespace cantivo::synth {

// A MIDI file player as the play bar drives it: open a file, play from a position, pause, stop,
// and report mode, position and length in milliseconds.
class MidiFilePlayer {
public:
    enum class Mode { NotOpen, Stopped, Playing, Paused };

    virtual ~MidiFilePlayer() = default;

    // Opens the file, stopped at its start; false with a reason when it cannot be played.
    virtual bool open(const std::string& path, std::string& error) = 0;
    virtual void close() = 0;
    // Plays from the current position.
    virtual bool play() = 0;
    // Stops where it is; play() goes on from there.
    virtual void pause() = 0;
    // Stops and goes back to the start.
    virtual void stop() = 0;
    // Moves to the position (clamped to the file); the mode stays as it was.
    virtual void seek(int positionMs) = 0;

    // Stopped once the position reached the length.
    virtual Mode mode() = 0;
    virtual int positionMs() = 0;
    virtual int lengthMs() const = 0;
    // Empty when sound is heard; else why not (no audio device): the file still plays silently.
    virtual std::string audioProblem() const = 0;
};

} // namespace cantivo::synth
