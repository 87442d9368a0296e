#pragma once

#include "platform/synth/midi_file_player.h"
#include "platform/synth/midi_file_timing.h"

#include <optional>
#include <string>
#include <vector>

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_audio_driver_t;
struct _fluid_player_t;

namespace cantivo::synth {

// Plays a MIDI file through FluidSynth with the General MIDI sound font. Without an audio device
// the file still plays, on the system clock and silently, and audioProblem() says why.
// FluidSynth's own stop is a pause and its status lags behind the last event, so the player
// keeps its own mode and ends when the position reaches the file's length.
class FluidMidiPlayer : public MidiFilePlayer {
public:
    struct Options {
        std::string soundFont;  // empty: the General MIDI sound font
        // Tried in order; empty means the usual desktop drivers. "file" writes raw audio to audioFile.
        std::vector<std::string> audioDrivers;
        std::string audioFile;
    };

    FluidMidiPlayer();
    explicit FluidMidiPlayer(Options options);
    ~FluidMidiPlayer() override;
    FluidMidiPlayer(const FluidMidiPlayer&) = delete;
    FluidMidiPlayer& operator=(const FluidMidiPlayer&) = delete;

    bool open(const std::string& path, std::string& error) override;
    void close() override;
    bool play() override;
    void pause() override;
    void stop() override;
    void seek(int positionMs) override;
    Mode mode() override;
    int positionMs() override;
    int lengthMs() const override;
    std::string audioProblem() const override { return audioProblem_; }

    // The audio driver that was opened, or empty when playing silently.
    const std::string& audioDriver() const { return driverName_; }

private:
    bool newPlayer(std::string& error);
    void deletePlayer();
    int rawPositionMs();

    Options options_;
    std::string path_;
    std::optional<MidiFileTiming> timing_;
    _fluid_hashtable_t* settings_ = nullptr;
    _fluid_synth_t* synth_ = nullptr;
    _fluid_audio_driver_t* driver_ = nullptr;
    _fluid_player_t* player_ = nullptr;
    std::string driverName_;
    std::string audioProblem_;
    Mode mode_ = Mode::NotOpen;
    bool seenPlaying_ = false;
    // Where the player stands after a seek until FluidSynth has carried it out.
    std::optional<int> seekedMs_;
};

} // namespace cantivo::synth
