/*
 * Plays one MIDI file through a FluidSynth player while keeping its own mode_. open reads the
 * file's timing, builds settings and a synth with the sound font, tries audio drivers, and creates
 * the player. stop and the end of the file delete the player, and play makes a new one from path_.
 * Positions come from the player's tick converted through MidiFileTiming. seekedMs_ answers for
 * the position until a pause or seek has taken effect.
 */
#include "platform/synth/fluid_midi_player.h"

#include "platform/synth/fluid_setup.h"
#include "platform/synth/fluid_synth_out.h"

#include "platform/synth/fluid_library.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace cantivo::synth {

FluidMidiPlayer::FluidMidiPlayer() : FluidMidiPlayer(Options{}) {}

FluidMidiPlayer::FluidMidiPlayer(Options options) : options_(std::move(options))
{
    // An empty default leaves soundFont empty, so open later fails with the message from
    // openSynthWithSoundFont.
    if (options_.soundFont.empty())
        options_.soundFont = FluidSynthOut::defaultSoundFont();
}

FluidMidiPlayer::~FluidMidiPlayer()
{
    close();
}

bool FluidMidiPlayer::open(const std::string& path, std::string& error)
{
    // Reopening first releases everything from the previous file, which also sets mode_ to
    // NotOpen.
    close();
    timing_ = MidiFileTiming::read(path);
    if (!timing_) {
        error = "not a standard MIDI file: " + path;
        return false;
    }
    // On failure openSynthWithSoundFont has already nulled settings_ and synth_, and mode_ stays
    // NotOpen.
    if (!openSynthWithSoundFont(options_.soundFont, settings_, synth_, error))
        return false;
    driver_ = openFirstAudioDriver(settings_, synth_, options_.audioDrivers, options_.audioFile, driverName_);
    if (!driver_) {
        // Nothing renders the samples, so the player keeps time by the system clock.
        fluid().fluid_settings_setstr(settings_, "player.timing-source", "system");
        audioProblem_ = "no audio device could be opened";
    }
    path_ = path;
    // path_ is kept so newPlayer can load the file again after stop or the end.
    if (!newPlayer(error)) {
        close();
        return false;
    }
    mode_ = Mode::Stopped;
    return true;
}

bool FluidMidiPlayer::newPlayer(std::string& error)
{
    player_ = fluid().new_fluid_player(synth_);
    if (!player_ || fluid().fluid_player_add(player_, path_.c_str()) == FLUID_FAILED) {
        error = "cannot load the MIDI file: " + path_;
        // deletePlayer returns at once when new_fluid_player gave null.
        deletePlayer();
        return false;
    }
    seenPlaying_ = false;
    seekedMs_.reset();
    return true;
}

void FluidMidiPlayer::deletePlayer()
{
    if (!player_)
        return;
    // Join waits for the player to finish before it is deleted. All notes off then keeps any note
    // it left sounding from hanging on.
    fluid().fluid_player_stop(player_);
    fluid().fluid_player_join(player_);
    fluid().delete_fluid_player(player_);
    player_ = nullptr;
    if (synth_)
        fluid().fluid_synth_all_notes_off(synth_, -1);
}

void FluidMidiPlayer::close()
{
    deletePlayer();
    if (driver_)
        fluid().delete_fluid_audio_driver(driver_);
    if (synth_)
        fluid().delete_fluid_synth(synth_);
    if (settings_)
        fluid().delete_fluid_settings(settings_);
    // Every handle is null afterwards, so close can run again, as the destructor and open do.
    driver_ = nullptr;
    synth_ = nullptr;
    settings_ = nullptr;
    driverName_.clear();
    audioProblem_.clear();
    mode_ = Mode::NotOpen;
}

bool FluidMidiPlayer::play()
{
    if (mode_ == Mode::NotOpen)
        return false;
    if (mode_ == Mode::Playing)
        return true;
    // After stop or the end of the file no player exists, and the new one starts at the beginning.
    if (!player_) {
        std::string error;
        if (!newPlayer(error))
            return false;
    }
    if (fluid().fluid_player_play(player_) == FLUID_FAILED)
        return false;
    mode_ = Mode::Playing;
    return true;
}

void FluidMidiPlayer::pause()
{
    if (mode_ != Mode::Playing)
        return;
    // The position is read before stopping and held in seekedMs_, so positionMs reports the pause
    // point while paused.
    const int at = rawPositionMs();
    fluid().fluid_player_stop(player_);
    fluid().fluid_synth_all_notes_off(synth_, -1);
    seekedMs_ = at;
    mode_ = Mode::Paused;
}

void FluidMidiPlayer::stop()
{
    if (mode_ == Mode::NotOpen)
        return;
    // A fresh player stands at the start; FluidSynth's own rewind waits for the next callback.
    deletePlayer();
    std::string error;
    newPlayer(error);
    mode_ = Mode::Stopped;
}

void FluidMidiPlayer::seek(int positionMs)
{
    if (!player_ || !timing_)
        return;
    // In a 60000 ms file, seek(70000) goes to 60000, and the tick is also capped at lengthTicks.
    const int ms = std::clamp(positionMs, 0, lengthMs());
    fluid().fluid_player_seek(player_, int(std::min<std::int64_t>(timing_->msToTicks(ms), timing_->lengthTicks())));
    seekedMs_ = ms;
}

int FluidMidiPlayer::rawPositionMs()
{
    if (!player_ || !timing_)
        return 0;
    const int ticks = fluid().fluid_player_get_current_tick(player_);
    // A negative tick counts as 0.
    const int ms = int(std::llround(timing_->ticksToMs(std::max(ticks, 0))));
    if (seekedMs_) {
        // Until the seek is carried out the player still reports where it was.
        if (mode_ == Mode::Playing && std::abs(ms - *seekedMs_) < 1000)
            seekedMs_.reset();
        else
            return *seekedMs_;
    }
    return std::clamp(ms, 0, lengthMs());
}

int FluidMidiPlayer::positionMs()
{
    // Called for its side effect of noticing the end of the file, so a finished file reports 0.
    mode();
    return mode_ == Mode::Stopped ? 0 : rawPositionMs();
}

FluidMidiPlayer::Mode FluidMidiPlayer::mode()
{
    if (mode_ != Mode::Playing || !player_)
        return mode_;
    const int status = fluid().fluid_player_get_status(player_);
    if (status == FLUID_PLAYER_PLAYING)
        seenPlaying_ = true;
    // A DONE status counts only after PLAYING has been seen on this player. Reaching the length
    // also ends playback, and deleting the player lets the next play start at the beginning.
    if (rawPositionMs() >= lengthMs() || (seenPlaying_ && status == FLUID_PLAYER_DONE)) {
        deletePlayer();
        mode_ = Mode::Stopped;
    }
    return mode_;
}

int FluidMidiPlayer::lengthMs() const
{
    // This is 0 before a file is open, which also clamps seeks and positions to 0.
    return timing_ ? timing_->lengthMs() : 0;
}

} // namespace cantivo::synth
