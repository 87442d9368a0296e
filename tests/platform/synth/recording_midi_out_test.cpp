/*
 * Tests packShortMessage and RecordingMidiOut. RecordingMidiOut records open, message, reset and
 * close as events, refuses messages while closed, can be made to fail on open, and lets one thread
 * wait for a number of messages sent from another.
 */
#include "platform/synth/recording_midi_out.h"
#include "support/hang_guard.h"

#include <gtest/gtest.h>

#include <thread>

namespace cantivo::synth {
namespace {

using Kind = RecordingMidiOut::Event::Kind;

TEST(ShortMessage, PacksStatusAndDataBytesLowFirst)
{
    // The status goes in the low byte, the first data byte next, and the second above it.
    EXPECT_EQ(packShortMessage(0x90, 60, 100), 0x643C90u);
    EXPECT_EQ(packShortMessage(0xC3, 5, 0), 0x05C3u);
}

TEST(RecordingMidiOut, RecordsOnlyWhileOpen)
{
    RecordingMidiOut out;
    EXPECT_FALSE(out.sendShortMessage(0x643C90));
    std::string error;
    ASSERT_TRUE(out.open(error));
    EXPECT_TRUE(out.sendShortMessage(0x643C90));
    out.reset();
    out.close();
    // Refused sends are not recorded, which leaves exactly four events.
    EXPECT_FALSE(out.sendShortMessage(0x643C80));

    const auto events = out.events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, Kind::Open);
    EXPECT_EQ(events[1].kind, Kind::Message);
    EXPECT_EQ(events[2].kind, Kind::Reset);
    EXPECT_EQ(events[3].kind, Kind::Close);
    EXPECT_EQ(out.messages(), std::vector<ShortMessage>{0x643C90});
}

TEST(RecordingMidiOut, FailingOpenGivesAnError)
{
    RecordingMidiOut out(true);
    std::string error;
    EXPECT_FALSE(out.open(error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(out.isOpen());
}

TEST(RecordingMidiOut, WaitsForMessagesFromAnotherThread)
{
    RecordingMidiOut out;
    std::string error;
    ASSERT_TRUE(out.open(error));
    // With nothing sent, a 1 ms wait returns false instead of blocking.
    EXPECT_FALSE(out.waitForMessages(1, std::chrono::milliseconds(1)));
    std::thread sender([&] {
        out.sendShortMessage(1);
        out.sendShortMessage(2);
    });
    EXPECT_TRUE(out.waitForMessages(2, std::chrono::milliseconds(kHangGuardMs)));
    sender.join();
}

} // namespace
} // namespace cantivo::synth
