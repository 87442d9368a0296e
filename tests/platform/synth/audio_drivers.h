#pragma once

#include <algorithm>
#include <string>

#include "platform/synth/fluid_synth_out.h"

namespace cantivo::synth::testing {

// FluidSynth on this machine can play through the named audio driver.
inline bool hasDriver(const std::string& name)
{
    const auto drivers = FluidSynthOut::availableAudioDrivers();
    return std::find(drivers.begin(), drivers.end(), name) != drivers.end();
}

} // namespace cantivo::synth::testing
