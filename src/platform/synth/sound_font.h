#pragma once

#include <string>

namespace cantivo::synth {

// The package that installs a General MIDI sound font where soundFontFolder() looks.
inline constexpr char kSoundFontPackage[] = "timgm6mb-soundfont";

// The folder the sound font packages install into: CANTIVO_SOUNDFONTS when set, else
// "/usr/share/sounds/sf2".
std::string soundFontFolder();

// The sound font to play with: `configured` when that file exists, else the first of
// "default-GM.sf2", "FluidR3_GM.sf2" and "TimGM6mb.sf2" in `folder`, else the first ".sf2" file
// there by name; empty when there is none.
std::string findSoundFont(const std::string& configured, const std::string& folder);

}  // namespace cantivo::synth
