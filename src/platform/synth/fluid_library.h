#pragma once

// The synthesizer library, opened when sound is first wanted: it brings the audio libraries
// (sound servers, codecs) with it, which a start that plays nothing need not load.

#include <fluidsynth.h>

#include <string>

#define CANTIVO_FLUID_FUNCTIONS(X)                                                                  \
  X(new_fluid_settings) X(delete_fluid_settings) X(fluid_settings_setstr)                           \
  X(fluid_settings_foreach_option) X(new_fluid_synth) X(delete_fluid_synth) X(fluid_synth_sfload)   \
  X(fluid_synth_system_reset) X(fluid_synth_noteon) X(fluid_synth_noteoff)                          \
  X(fluid_synth_key_pressure) X(fluid_synth_cc) X(fluid_synth_program_change)                       \
  X(fluid_synth_channel_pressure) X(fluid_synth_pitch_bend) X(fluid_synth_all_notes_off)            \
  X(new_fluid_audio_driver) X(delete_fluid_audio_driver) X(new_fluid_player) X(delete_fluid_player) \
  X(fluid_player_add) X(fluid_player_play) X(fluid_player_stop) X(fluid_player_join)                \
  X(fluid_player_seek) X(fluid_player_get_current_tick) X(fluid_player_get_status)

namespace cantivo::synth {

// The library's functions this program calls.
struct FluidLibrary {
#define CANTIVO_FLUID_POINTER(name) decltype(&::name) name = nullptr;
  CANTIVO_FLUID_FUNCTIONS(CANTIVO_FLUID_POINTER)
#undef CANTIVO_FLUID_POINTER
};

// Opens the library once for the process; null (with the reason) when it cannot be opened or
// lacks a function.
const FluidLibrary* loadFluidLibrary(std::string* error = nullptr);

// The library after loadFluidLibrary() succeeded: every synthesizer object comes from it.
const FluidLibrary& fluid();

}  // namespace cantivo::synth
