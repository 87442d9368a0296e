#pragma once

// What the synthesizer output and the MIDI file player both set up: a synthesizer with the
// sound font loaded, and the first wanted audio driver that opens.

#include <string>
#include <vector>

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_audio_driver_t;

namespace cantivo::synth {

// Desktop drivers that either open at once or fail at once; jack is left out because it may
// try to start a server, and SDL needs its audio subsystem started by the host.
const std::vector<std::string>& desktopDrivers();

// New settings and a synthesizer with the sound font; false (with the reason, nothing left
// allocated) when the font is missing or cannot be loaded.
bool openSynthWithSoundFont(const std::string& soundFont, _fluid_hashtable_t*& settings, _fluid_synth_t*& synth,
                            std::string& error);

// The first driver of `wanted` (the desktop drivers when empty) that the library offers and
// that opens; null when none does. "file" writes to audioFile when one is given.
_fluid_audio_driver_t* openFirstAudioDriver(_fluid_hashtable_t* settings, _fluid_synth_t* synth,
                                            const std::vector<std::string>& wanted,
                                            const std::string& audioFile, std::string& driverName);

}  // namespace cantivo::synth
