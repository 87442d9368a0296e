#pragma once

#include "platform/synth/midi_out.h"

#include <mutex>
#include <string>
#include <vector>

// FluidSynth's handles, kept out of every other header.
struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_audio_driver_t;

namespace cantivo::synth {

// MIDI out through FluidSynth with a General MIDI sound font.
// Without a working audio driver the synthesizer still takes messages (nothing is heard),
// unless requireAudio is set, in which case open() fails.
class FluidSynthOut : public MidiOut {
public:
    struct Options {
        std::string soundFont = defaultSoundFont();
        // Tried in order; empty means the usual desktop drivers. "file" writes raw audio to audioFile.
        std::vector<std::string> audioDrivers;
        std::string audioFile;
        bool requireAudio = false;
    };

    // The General MIDI sound font of the sound font folder (findSoundFont); empty when none is there.
    static std::string defaultSoundFont();
    // The audio drivers this FluidSynth was built with.
    static std::vector<std::string> availableAudioDrivers();

    FluidSynthOut();
    explicit FluidSynthOut(Options options);
    ~FluidSynthOut() override;
    FluidSynthOut(const FluidSynthOut&) = delete;
    FluidSynthOut& operator=(const FluidSynthOut&) = delete;

    bool open(std::string& error) override;
    void close() override;
    bool isOpen() const override;
    void reset() override;
    bool sendShortMessage(ShortMessage message) override;

    // The driver that was opened, or empty when the synthesizer runs without audio.
    std::string audioDriver() const;

private:
    void closeLocked();

    Options options_;
    mutable std::mutex mutex_;
    _fluid_hashtable_t* settings_ = nullptr;
    _fluid_synth_t* synth_ = nullptr;
    _fluid_audio_driver_t* driver_ = nullptr;
    std::string driverName_;
};

} // namespace cantivo::synth
