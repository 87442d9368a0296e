/*
 * Tests opening FluidSynthOut and sending it messages. A missing sound font makes open fail with
 * its path in the error. An unknown audio driver still gives an open synth that takes channel
 * messages, unless audio is required. The file driver opens and leaves an audio file behind.
 */
#include "platform/synth/fluid_synth_out.h"
#include "audio_drivers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace cantivo::synth {
namespace {

using testing::hasDriver;

TEST(FluidSynthOut, MissingSoundFontIsAClearError)
{
    FluidSynthOut::Options options;
    options.soundFont = "/nonexistent/none.sf2";
    FluidSynthOut out(options);
    std::string error;
    EXPECT_FALSE(out.open(error));
    EXPECT_NE(error.find("/nonexistent/none.sf2"), std::string::npos);
    EXPECT_FALSE(out.isOpen());
    // Messages pack the status in the low byte, then the note, then the velocity: 0x643C90 is a
    // note on for note 60 at velocity 100. A synth that never opened refuses it.
    EXPECT_FALSE(out.sendShortMessage(0x643C90));
}

TEST(FluidSynthOut, WithoutAudioStillTakesMessages)
{
    FluidSynthOut::Options options;
    options.audioDrivers = {"no-such-driver"};
    FluidSynthOut out(options);
    std::string error;
    ASSERT_TRUE(out.open(error)) << error;
    EXPECT_EQ(out.audioDriver(), "");
    EXPECT_TRUE(out.sendShortMessage(0x05C0));     // program change
    EXPECT_TRUE(out.sendShortMessage(0x643C90));   // note on
    EXPECT_TRUE(out.sendShortMessage(0x643C80));   // note off
    // 0xF8 has no channel in its status byte, so it is refused even while the synth is open.
    EXPECT_FALSE(out.sendShortMessage(0xF8));      // not a channel message
    out.reset();
    out.close();
    // Once closed, the synth refuses messages again.
    EXPECT_FALSE(out.sendShortMessage(0x643C90));
}

TEST(FluidSynthOut, RequiredAudioFailsWhenNoDriverOpens)
{
    FluidSynthOut::Options options;
    options.audioDrivers = {"no-such-driver"};
    options.requireAudio = true;
    FluidSynthOut out(options);
    std::string error;
    EXPECT_FALSE(out.open(error));
    EXPECT_FALSE(error.empty());
}

TEST(FluidSynthOut, OpensTheFileAudioDriver)
{
    if (!hasDriver("file"))
        GTEST_SKIP() << "FluidSynth has no file driver";
    // The folder name is fixed. The old file is removed first, so if the file exists after the
    // block, this run wrote it.
    const auto dir = std::filesystem::temp_directory_path() / "cantivo_synth_test";
    std::filesystem::create_directories(dir);
    const auto audio = dir / "out.raw";
    std::filesystem::remove(audio);

    FluidSynthOut::Options options;
    options.audioDrivers = {"file"};
    options.audioFile = audio.string();
    options.requireAudio = true;
    {
        FluidSynthOut out(options);
        std::string error;
        ASSERT_TRUE(out.open(error)) << error;
        EXPECT_EQ(out.audioDriver(), "file");
        EXPECT_TRUE(out.sendShortMessage(0x643C90));
        EXPECT_TRUE(out.sendShortMessage(0x643C80));
    }
    // The synth was destroyed at the end of the block above before this check.
    EXPECT_TRUE(std::filesystem::exists(audio));
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace cantivo::synth
