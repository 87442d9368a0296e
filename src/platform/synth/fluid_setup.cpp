/*
 * Creates the FluidSynth objects a player needs. openSynthWithSoundFont checks the sound font
 * file, loads the library, and returns settings and a synth with the font loaded, undoing both on
 * failure. openFirstAudioDriver then tries drivers in order on those settings.
 * FluidMidiPlayer::close deletes them in the order driver, synth, settings.
 */
#include "platform/synth/fluid_setup.h"

#include "platform/synth/fluid_library.h"

#include <algorithm>
#include <cstdio>

#include "platform/synth/fluid_synth_out.h"
#include "platform/synth/sound_font.h"

namespace cantivo::synth {

const std::vector<std::string>& desktopDrivers() {
  // These are tried in this order when the caller names none.
  static const std::vector<std::string> drivers{"pipewire", "pulseaudio", "alsa", "oss"};
  return drivers;
}

bool openSynthWithSoundFont(const std::string& soundFont, fluid_settings_t*& settings, fluid_synth_t*& synth,
                            std::string& error) {
  if (soundFont.empty()) {
    error = "no General MIDI sound font in " + soundFontFolder() + " (the package " + kSoundFontPackage +
            " installs one)";
    return false;
  }
  // The file is checked before the library is loaded, so a missing font is reported by its path
  // without loading the audio libraries.
  std::FILE* probe = std::fopen(soundFont.c_str(), "rb");
  if (!probe) {
    error = "sound font not found: " + soundFont;
    return false;
  }
  std::fclose(probe);
  // loadFluidLibrary has already written the reason into error.
  if (!loadFluidLibrary(&error)) return false;
  settings = fluid().new_fluid_settings();
  if (!settings) {
    error = "cannot create synthesizer settings";
    return false;
  }
  synth = fluid().new_fluid_synth(settings);
  // The last argument is reset_presets, which assigns the font's presets to the channels.
  if (!synth || fluid().fluid_synth_sfload(synth, soundFont.c_str(), 1) == FLUID_FAILED) {
    error = "cannot load sound font: " + soundFont;
    // Both out-parameters go back to null, so the caller holds nothing to free.
    if (synth) fluid().delete_fluid_synth(synth);
    fluid().delete_fluid_settings(settings);
    synth = nullptr;
    settings = nullptr;
    return false;
  }
  return true;
}

fluid_audio_driver_t* openFirstAudioDriver(fluid_settings_t* settings, fluid_synth_t* synth,
                                           const std::vector<std::string>& wanted, const std::string& audioFile,
                                           std::string& driverName) {
  const std::vector<std::string> available = FluidSynthOut::availableAudioDrivers();
  for (const std::string& name : wanted.empty() ? desktopDrivers() : wanted) {
    // Drivers this FluidSynth build does not offer are skipped without being tried.
    if (std::find(available.begin(), available.end(), name) == available.end()) continue;
    // audio.driver is set on the shared settings at each try, so after a failure they name the
    // last driver tried.
    fluid().fluid_settings_setstr(settings, "audio.driver", name.c_str());
    if (name == "file" && !audioFile.empty()) fluid().fluid_settings_setstr(settings, "audio.file.name", audioFile.c_str());
    // The first driver that opens wins. driverName is left as it was when none opens.
    if (fluid_audio_driver_t* driver = fluid().new_fluid_audio_driver(settings, synth)) {
      driverName = name;
      return driver;
    }
  }
  return nullptr;
}

}  // namespace cantivo::synth
