/*
 * Checks the play settings and the cursor file used in playback. keyOffsetOf maps the seventeen
 * keys to semitone offsets. loadPlayKey takes the tempo from the speed, scaled by the glyph on the
 * fourth line of the name. A cursor record is packed into fourteen little-endian bytes, and a file
 * of such records is written and read back.
 */
#include "midi/events/play_key.h"
#include "midi/events/play_cursor.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace cantivo::midi {
namespace {

TEST(LoadPlayKey, KeyOffsetsOfTheSeventeenKeys) {
    const int expected[] = {0, 1, 1, 2, 3, 3, 4, 5, 6, 6, 7, 8, 8, 9, 10, 10, 11};
    for (int diao = 0; diao < 17; ++diao) EXPECT_EQ(keyOffsetOf(diao), expected[diao]) << diao;
    EXPECT_EQ(keyOffsetOf(-1), 0);
    EXPECT_EQ(keyOffsetOf(17), 0);
}

TEST(LoadPlayKey, TempoFromSpeedAndTheGlyphOnLineFour) {
    struct Case {
        const char* name;
        double speed;
        int tempo;
    };
    // Lines are split at CR LF; "j" keeps the speed, "i" halves it, "k " doubles it and "l "
    // quadruples it, and a speed or rounded tempo of 0 or below gives 120.
    const Case cases[] = {
        {"T\r\nS\r\nstyle\r\nj\r\n=\r\n", 90, 90},
        {"T\r\nS\r\nstyle\r\ni\r\n=\r\n", 90, 45},
        {"T\r\nS\r\nstyle\r\ni\r\n=\r\n", 25, 12},  // 12.5 rounds to even
        {"T\r\nS\r\nstyle\r\nk \r\n=\r\n", 60, 120},
        {"T\r\nS\r\nstyle\r\nl \r\n=\r\n", 30, 120},
        {"T\r\nS\r\nstyle\r\nk\r\n=\r\n", 60, 60},  // "k" without its blank is no glyph
        {"T\r\nS", 70, 70},                           // missing lines are empty
        {"T\r\nS\r\nstyle\r\nj\r\n", 0, 120},
        {"T\r\nS\r\nstyle\r\nj\r\n", -40, 120},
        {"T\r\nS\r\nstyle\r\ni\r\n", 1, 120},         // 0.5 rounds to 0
    };
    for (const Case& c : cases) EXPECT_EQ(loadPlayKey(0, c.name, c.speed).PlayTempo, c.tempo) << c.name << c.speed;
    // Key 3 maps to offset 2, as in the table above.
    EXPECT_EQ(loadPlayKey(3, "", 120).PlayKeyOffset, 2);
}

TEST(PlayCursorFile, FourteenLittleEndianBytesARecord) {
    const PlayCursorRecord r{0x01020304, -2, 0x0506, 7, 1};
    const auto bytes = encodeCursorRecord(r);
    // Fields take 4, 4, 2, 2 and 2 bytes, low byte first; -2 is FE FF FF FF.
    const std::array<std::uint8_t, 14> expected = {4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF, 6, 5, 7, 0, 1, 0};
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(decodeCursorRecord(bytes.data()), r);

    const auto path = (std::filesystem::temp_directory_path() / "cantivo_pos_test.x").string();
    std::string error;
    ASSERT_TRUE(writeCursorFile(path, {r, {10, 20, 30, 1, 0}}, error)) << error;
    // Two records take 28 bytes, with no header.
    EXPECT_EQ(std::filesystem::file_size(path), 28u);
    const auto back = readCursorFile(path);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[1], (PlayCursorRecord{10, 20, 30, 1, 0}));
    std::filesystem::remove(path);
    // Reading a file that has been removed gives nothing, not an empty list.
    EXPECT_FALSE(readCursorFile(path));
    EXPECT_FALSE(writeCursorFile("/nonexistent-folder/pos.x", {r}, error));
}

}  // namespace
}  // namespace cantivo::midi
