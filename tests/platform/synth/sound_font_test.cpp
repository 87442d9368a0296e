/*
 * Tests findSoundFont and soundFontFolder on files made under a temporary folder. A configured
 * file wins while it exists. Otherwise the folder is searched for the General MIDI names in a set
 * order, then for any SoundFont, and CANTIVO_SOUNDFONTS moves the folder. Each fixture folder is
 * named by seed and test, and is cleared before use.
 */
#include "platform/synth/sound_font.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace cantivo::synth {
namespace {

namespace fs = std::filesystem;

class SoundFontSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("cantivo_sf2_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "sf2");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Writes a short file; these tests need only a regular file under that name.
    void put(const std::string& name) { std::ofstream(dir / name) << "RIFF"; }
    std::string folder() const { return (dir / "sf2").string(); }

    fs::path dir;
};

TEST_F(SoundFontSearch, TakesTheGeneralMidiFontsInOrderThenAnySoundFontByName)
{
    struct Case {
        std::vector<std::string> files;
        std::string expected;  // empty: none
    };
    const Case cases[] = {
        {{"TimGM6mb.sf2", "FluidR3_GM.sf2", "default-GM.sf2", "a.sf2"}, "default-GM.sf2"},
        {{"TimGM6mb.sf2", "FluidR3_GM.sf2", "a.sf2"}, "FluidR3_GM.sf2"},
        {{"a.sf2", "TimGM6mb.sf2"}, "TimGM6mb.sf2"},
        {{"piano.sf2", "Choir.SF2", "readme.txt"}, "Choir.SF2"},
        {{"readme.txt", "piano.sf3"}, ""},
        {{}, ""},
    };
    // default-GM.sf2 wins over FluidR3_GM.sf2, which wins over TimGM6mb.sf2. Without any of them
    // Choir.SF2 is taken over piano.sf2, so the suffix is matched regardless of case. A .sf3 file
    // and other files give nothing.
    for (const Case& c : cases) {
        fs::remove_all(dir / "sf2");
        fs::create_directories(dir / "sf2");
        for (const std::string& name : c.files)
            put("sf2/" + name);
        const std::string found = findSoundFont({}, folder());
        EXPECT_EQ(found.empty() ? "" : fs::path(found).filename().string(), c.expected) << c.files.size() << " files";
    }
}

TEST_F(SoundFontSearch, TheConfiguredFileWinsWhileItIsThere)
{
    put("sf2/default-GM.sf2");
    put("mine.sf2");
    EXPECT_EQ(findSoundFont((dir / "mine.sf2").string(), folder()), (dir / "mine.sf2").string());
    // A configured file that is gone falls back to the folder search, and if the folder is missing
    // too the result is empty.
    EXPECT_EQ(findSoundFont((dir / "gone.sf2").string(), folder()), (dir / "sf2/default-GM.sf2").string());
    EXPECT_EQ(findSoundFont((dir / "gone.sf2").string(), (dir / "no-such-folder").string()), "");
}

TEST_F(SoundFontSearch, AFolderOrABrokenLinkIsNoSoundFont)
{
    // A folder and a link to nothing, each under a preferred name, are both passed over.
    fs::create_directories(dir / "sf2/default-GM.sf2");
    fs::create_symlink(dir / "missing.sf2", dir / "sf2/FluidR3_GM.sf2");
    EXPECT_EQ(findSoundFont({}, folder()), "");
    put("sf2/TimGM6mb.sf2");
    EXPECT_EQ(findSoundFont({}, folder()), (dir / "sf2/TimGM6mb.sf2").string());
}

TEST(SoundFontFolder, IsTheSoundFontPackagesFolderUnlessRedirected)
{
    ::unsetenv("CANTIVO_SOUNDFONTS");
    // With the variable unset, the packages' folder is used.
    EXPECT_EQ(soundFontFolder(), "/usr/share/sounds/sf2");
    ::setenv("CANTIVO_SOUNDFONTS", "/tmp/elsewhere", 1);
    EXPECT_EQ(soundFontFolder(), "/tmp/elsewhere");
    ::unsetenv("CANTIVO_SOUNDFONTS");
}

}  // namespace
}  // namespace cantivo::synth
