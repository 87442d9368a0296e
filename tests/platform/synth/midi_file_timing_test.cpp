/*
 * Tests MidiFileTiming on Standard MIDI Files built in memory. file writes a format-1 header with
 * the track count and the division, then each track with a two-byte length, so every track here
 * must stay under 65,536 bytes. The cases cover length in ticks and milliseconds, conversion both
 * ways across a tempo change, the default of 120, and refusal of files that cannot be used.
 */
#include "platform/synth/midi_file_timing.h"

#include <gtest/gtest.h>

namespace cantivo::synth {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes file(std::uint16_t division, const std::vector<Bytes>& tracks)
{
    Bytes b{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, std::uint8_t(tracks.size()), std::uint8_t(division >> 8),
            std::uint8_t(division)};
    for (const Bytes& t : tracks) {
        b.insert(b.end(), {'M', 'T', 'r', 'k', 0, 0, std::uint8_t(t.size() >> 8), std::uint8_t(t.size())});
        b.insert(b.end(), t.begin(), t.end());
    }
    return b;
}

TEST(MidiFileTiming, LengthIsTheLastEventOfTheLongestTrack)
{
    const Bytes tempo120{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20};
    Bytes first = tempo120;
    // Note on, then its note-off one quarter later in running status, then the end.
    first.insert(first.end(), {0x00, 0x90, 60, 0x7F, 0x83, 0x60, 60, 0x00, 0x00, 0xFF, 0x2F, 0x00});
    // 0x87 0x40 is a delta of 7 × 128 + 64 = 960 ticks, longer than the first track's 480. That
    // makes the length 960 ticks, two quarters of 500 ms, so 1000 ms.
    const Bytes second{0x00, 0xC1, 5, 0x87, 0x40, 0x91, 62, 100, 0x00, 0xFF, 0x2F, 0x00};  // 960 ticks
    const auto timing = MidiFileTiming::parse(file(480, {first, second}));
    ASSERT_TRUE(timing);
    EXPECT_EQ(timing->division(), 480);
    EXPECT_EQ(timing->lengthTicks(), 960);
    EXPECT_EQ(timing->lengthMs(), 1000);
    EXPECT_DOUBLE_EQ(timing->ticksToMs(480), 500);
    EXPECT_EQ(timing->msToTicks(250), 240);
}

TEST(MidiFileTiming, FollowsTempoChanges)
{
    // 120 for one quarter, then 60.
    const Bytes track{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x83, 0x60, 0xFF, 0x51, 0x03,
                      0x0F, 0x42, 0x40, 0x83, 0x60, 0xFF, 0x2F, 0x00};
    const auto timing = MidiFileTiming::parse(file(480, {track}));
    ASSERT_TRUE(timing);
    EXPECT_EQ(timing->lengthMs(), 1500);
    // The first quarter lasts 500 ms and the second 1000 ms, 1500 ms in all. Tick 720 lies half
    // way into the slower quarter: 500 + 500 = 1000 ms.
    EXPECT_DOUBLE_EQ(timing->ticksToMs(720), 1000);
    EXPECT_EQ(timing->msToTicks(1000), 720);
    EXPECT_EQ(timing->msToTicks(0), 0);
}

TEST(MidiFileTiming, WithoutTempoPlaysAt120AndRefusesNonMidi)
{
    // 0x81 0x40 is 192 ticks, two quarters at a division of 96, which is 1000 ms at the default of
    // 120.
    const auto timing = MidiFileTiming::parse(file(96, {{0x81, 0x40, 0xFF, 0x2F, 0x00}}));
    ASSERT_TRUE(timing);
    EXPECT_EQ(timing->lengthMs(), 1000);
    EXPECT_FALSE(MidiFileTiming::parse({'R', 'I', 'F', 'F'}));
    EXPECT_FALSE(MidiFileTiming::parse(file(0, {})));
    Bytes smpte = file(480, {});
    smpte[12] = 0xE7;  // SMPTE time division
    EXPECT_FALSE(MidiFileTiming::parse(smpte));
    EXPECT_FALSE(MidiFileTiming::read("/nonexistent/none.mid"));
}

TEST(MidiFileTiming, ATruncatedTrackEndsWhereItStops)
{
    Bytes b = file(480, {{0x00, 0x90, 60, 0x7F, 0x83, 0x60, 0x80, 60, 0x00, 0x00, 0xFF, 0x2F, 0x00}});
    b.resize(b.size() - 6);  // cut inside the note-off
    // Byte 21 is the low byte of the track length, now 64, while only 7 track bytes remain. The
    // 480-tick delta before the cut note-off still counts toward the length.
    b[18 + 3] = 0x40;        // a length field far past the end
    const auto timing = MidiFileTiming::parse(b);
    ASSERT_TRUE(timing);
    EXPECT_EQ(timing->lengthTicks(), 480);
}

}  // namespace
}  // namespace cantivo::synth
