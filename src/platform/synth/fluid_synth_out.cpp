/*
 * Plays MIDI short messages through the dynamically loaded FluidSynth library. open() builds
 * settings and a synthesizer with the sound font, then tries audio drivers. closeLocked() deletes
 * all three handles again. Every instance method takes the one mutex, so sends from several
 * threads reach the synthesizer one at a time.
 */
#include "platform/synth/fluid_synth_out.h"

#include "platform/synth/fluid_library.h"

#include "platform/synth/fluid_setup.h"
#include "platform/synth/sound_font.h"

#include <algorithm>
#include <cstdio>

namespace cantivo::synth {

namespace {

// Callback for fluid_settings_foreach_option: data is the names vector passed by
// availableAudioDrivers, so each offered driver is appended in the order the library reports it.
void collectOption(void* data, const char* /*name*/, const char* option)
{
    static_cast<std::vector<std::string>*>(data)->push_back(option);
}

} // namespace

std::string FluidSynthOut::defaultSoundFont()
{
    return findSoundFont({}, soundFontFolder());
}

std::vector<std::string> FluidSynthOut::availableAudioDrivers()
{
    std::vector<std::string> names;
    // Empty when the library cannot be loaded; throwaway settings exist only to list the
    // "audio.driver" options and are freed straight after.
    if (!loadFluidLibrary())
        return names;
    fluid_settings_t* settings = fluid().new_fluid_settings();
    if (!settings)
        return names;
    fluid().fluid_settings_foreach_option(settings, "audio.driver", &names, collectOption);
    fluid().delete_fluid_settings(settings);
    return names;
}

FluidSynthOut::FluidSynthOut() : FluidSynthOut(Options{}) {}

FluidSynthOut::FluidSynthOut(Options options) : options_(std::move(options)) {}

FluidSynthOut::~FluidSynthOut()
{
    std::lock_guard lock(mutex_);
    closeLocked();
}

bool FluidSynthOut::open(std::string& error)
{
    std::lock_guard lock(mutex_);
    // A second open while a synthesizer exists succeeds without changing anything.
    if (synth_)
        return true;

    if (!openSynthWithSoundFont(options_.soundFont, settings_, synth_, error))
        return false;
    driver_ = openFirstAudioDriver(settings_, synth_, options_.audioDrivers, options_.audioFile, driverName_);
    // Without requireAudio a missing driver is no failure: driver_ stays null, driverName_ stays
    // empty and the synthesizer still takes messages.
    if (!driver_ && options_.requireAudio) {
        error = "no audio driver could be opened";
        closeLocked();
        return false;
    }
    return true;
}

void FluidSynthOut::close()
{
    std::lock_guard lock(mutex_);
    closeLocked();
}

void FluidSynthOut::closeLocked()
{
    // The driver pulls audio from the synthesizer, so it goes first, then the synthesizer, then
    // its settings; the handles are nulled so a second close does nothing.
    if (driver_)
        fluid().delete_fluid_audio_driver(driver_);
    if (synth_)
        fluid().delete_fluid_synth(synth_);
    if (settings_)
        fluid().delete_fluid_settings(settings_);
    driver_ = nullptr;
    synth_ = nullptr;
    settings_ = nullptr;
    driverName_.clear();
}

bool FluidSynthOut::isOpen() const
{
    std::lock_guard lock(mutex_);
    return synth_ != nullptr;
}

void FluidSynthOut::reset()
{
    std::lock_guard lock(mutex_);
    if (synth_)
        fluid().fluid_synth_system_reset(synth_);
}

bool FluidSynthOut::sendShortMessage(ShortMessage message)
{
    std::lock_guard lock(mutex_);
    if (!synth_)
        return false;
    // Data bytes are masked to 7 bits. Pitch bend joins them with data1 as the low bits: 0x00 and
    // 0x40 give 0x40 << 7 = 8192, the centre. Status 0xF0 and above falls to default and returns
    // false.
    const int status = message & 0xFF;
    const int data1 = (message >> 8) & 0x7F;
    const int data2 = (message >> 16) & 0x7F;
    const int channel = status & 0x0F;
    int rc = FLUID_FAILED;
    switch (status & 0xF0) {
    case 0x80: rc = fluid().fluid_synth_noteoff(synth_, channel, data1); break;
    case 0x90:
        rc = data2 == 0 ? fluid().fluid_synth_noteoff(synth_, channel, data1)
                        : fluid().fluid_synth_noteon(synth_, channel, data1, data2);
        break;
    case 0xA0: rc = fluid().fluid_synth_key_pressure(synth_, channel, data1, data2); break;
    case 0xB0: rc = fluid().fluid_synth_cc(synth_, channel, data1, data2); break;
    case 0xC0: rc = fluid().fluid_synth_program_change(synth_, channel, data1); break;
    case 0xD0: rc = fluid().fluid_synth_channel_pressure(synth_, channel, data1); break;
    case 0xE0: rc = fluid().fluid_synth_pitch_bend(synth_, channel, data1 | data2 << 7); break;
    default: return false;
    }
    // A note-off for a key that is not sounding is no error for a MIDI device.
    return rc == FLUID_OK || (status & 0xF0) == 0x80 || (status & 0xF0) == 0x90;
}

std::string FluidSynthOut::audioDriver() const
{
    std::lock_guard lock(mutex_);
    return driverName_;
}

} // namespace cantivo::synth
