/*
 * Drives FluidMidiPlayer through open, play, pause, seek, stop and close on a two-second MIDI file
 * written for each test. Playback uses the file audio driver where FluidSynth has it, and no audio
 * device otherwise. Positions are polled from this thread with waitPast, bounded by the hang
 * guard, so a player whose clock stalls fails instead of hanging. Failed opens are checked to name
 * what was missing: the file, the configured sound font, or the package that installs one.
 */
#include "platform/synth/fluid_midi_player.h"
#include "audio_drivers.h"

#include "platform/synth/fluid_synth_out.h"
#include "platform/synth/sound_font.h"
#include "support/hang_guard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace cantivo::synth {
namespace {

using namespace std::chrono_literals;
using Mode = MidiFilePlayer::Mode;
constexpr std::chrono::milliseconds kGuard{kHangGuardMs};

using testing::hasDriver;

class FluidPlayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder is named by seed and test name, so tests never share files.
        dir = std::filesystem::temp_directory_path() /
              ("cantivo_player_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        midi = (dir / "data.tmp").string();
        // Two seconds at 120: four quarter notes.
        std::vector<std::uint8_t> track{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xC0, 0x00};
        // Each note starts at delta 0 and ends after 0x83 0x60, a variable-length delta of 3 × 128
        // + 96 = 480 ticks. With a division of 480 that is one quarter, or 500 ms at 120, so the
        // four notes last 2000 ms.
        for (int note : {60, 62, 64, 65})
            track.insert(track.end(), {0x00, 0x90, std::uint8_t(note), 0x7F, 0x83, 0x60, 0x80, std::uint8_t(note), 0x00});
        track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
        // The track length is written as a single byte, so the track must stay under 256 bytes; it
        // is 50 now. 0x01E0 is the division, 480 ticks per quarter.
        std::vector<std::uint8_t> bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0x01, 0xE0,
                                        'M', 'T', 'r', 'k', 0, 0, 0, std::uint8_t(track.size())};
        for (std::uint8_t b : track)
            bytes.push_back(b);
        std::ofstream(midi, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Waits until the position passed ms or the time ran out.
    static int waitPast(MidiFilePlayer& player, int ms, std::chrono::milliseconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        // The loop also ends when the player leaves Playing, so an early stop reaches the caller
        // as a position at or below ms.
        while (player.positionMs() <= ms && player.mode() == Mode::Playing && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(10ms);
        return player.positionMs();
    }

    std::filesystem::path dir;
    std::string midi;
};

TEST_F(FluidPlayer, RendersToAFilePausesSeeksAndEnds)
{
    if (!hasDriver("file"))
        GTEST_SKIP() << "FluidSynth has no file driver";
    FluidMidiPlayer::Options options;
    options.audioDrivers = {"file"};
    options.audioFile = (dir / "out.raw").string();
    FluidMidiPlayer player(options);
    std::string error;
    ASSERT_TRUE(player.open(midi, error)) << error;
    EXPECT_EQ(player.audioDriver(), "file");
    EXPECT_EQ(player.audioProblem(), "");
    EXPECT_EQ(player.lengthMs(), 2000);
    EXPECT_EQ(player.mode(), Mode::Stopped);
    EXPECT_EQ(player.positionMs(), 0);

    ASSERT_TRUE(player.play());
    EXPECT_GT(waitPast(player, 300, kGuard), 300);
    player.pause();
    EXPECT_EQ(player.mode(), Mode::Paused);
    const int paused = player.positionMs();
    // While paused for 300 ms, the position must not move and the mode must stay Paused.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(player.positionMs(), paused);
    EXPECT_EQ(player.mode(), Mode::Paused);

    ASSERT_TRUE(player.play());
    EXPECT_GT(waitPast(player, paused + 100, kGuard), paused + 100);

    // Stop rewinds to 0, and the next play starts again from the beginning.
    player.stop();
    EXPECT_EQ(player.mode(), Mode::Stopped);
    EXPECT_EQ(player.positionMs(), 0);
    ASSERT_TRUE(player.play());
    const int restarted = waitPast(player, 50, kGuard);
    EXPECT_GT(restarted, 50);

    // 1700 is 300 ms before the end of the 2000 ms file. After it the player must leave Playing by
    // itself and land in Stopped.
    player.seek(1700);
    waitPast(player, 1750, kGuard);
    const auto end = std::chrono::steady_clock::now() + kGuard;
    while (player.mode() == Mode::Playing && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(player.mode(), Mode::Stopped);
    player.close();
    EXPECT_EQ(player.mode(), Mode::NotOpen);
    // The file driver has written the rendered audio to out.raw.
    EXPECT_GT(std::filesystem::file_size(dir / "out.raw"), 0u);
}

TEST_F(FluidPlayer, WithoutAudioDevicePlaysSilentlyOnTheSystemClock)
{
    FluidMidiPlayer::Options options;
    options.audioDrivers = {"no-such-driver"};
    FluidMidiPlayer player(options);
    std::string error;
    ASSERT_TRUE(player.open(midi, error)) << error;
    // An unknown driver leaves no driver name and a problem to report, yet play still moves the
    // position forward.
    EXPECT_EQ(player.audioDriver(), "");
    EXPECT_FALSE(player.audioProblem().empty());
    ASSERT_TRUE(player.play());
    EXPECT_GT(waitPast(player, 200, kGuard), 200);
}

TEST_F(FluidPlayer, RefusesWhatItCannotPlay)
{
    FluidMidiPlayer player;
    std::string error;
    // A failed open leaves the player NotOpen, so play refuses.
    EXPECT_FALSE(player.open((dir / "missing.mid").string(), error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(player.play());
    EXPECT_EQ(player.mode(), Mode::NotOpen);

    FluidMidiPlayer::Options options;
    options.soundFont = "/nonexistent/none.sf2";
    FluidMidiPlayer noFont(options);
    EXPECT_FALSE(noFont.open(midi, error));
    // The error names the configured sound font file.
    EXPECT_NE(error.find("none.sf2"), std::string::npos);
}

// The sound font of the packages' folder is found under the name the Debian alternative gives it,
// and without one the error names the package that installs one.
TEST_F(FluidPlayer, PlaysWithTheFolderSoundFontOrNamesThePackage)
{
    // The symlink gives the installed font the name default-GM.sf2, inside a folder that
    // CANTIVO_SOUNDFONTS points the search at.
    const std::filesystem::path real = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    ASSERT_TRUE(std::filesystem::exists(real)) << "the timgm6mb-soundfont package is not installed";
    std::filesystem::create_directories(dir / "sf2");
    std::filesystem::create_symlink(real, dir / "sf2/default-GM.sf2");
    ::setenv("CANTIVO_SOUNDFONTS", (dir / "sf2").c_str(), 1);
    FluidMidiPlayer::Options options;
    options.audioDrivers = {"no-such-driver"};
    {
        // Each player lives in its own block, so it is destroyed before the link is removed.
        FluidMidiPlayer player(options);
        std::string error;
        ASSERT_TRUE(player.open(midi, error)) << error;
        ASSERT_TRUE(player.play());
        EXPECT_GT(waitPast(player, 200, kGuard), 200);
    }
    std::filesystem::remove(dir / "sf2/default-GM.sf2");
    {
        FluidMidiPlayer player(options);
        std::string error;
        // With the folder empty and no font configured, open fails and the error names
        // kSoundFontPackage.
        EXPECT_FALSE(player.open(midi, error));
        EXPECT_NE(error.find(kSoundFontPackage), std::string::npos) << error;
    }
    ::unsetenv("CANTIVO_SOUNDFONTS");
}

}  // namespace
}  // namespace cantivo::synth
