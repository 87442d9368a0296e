/*
 * Tests the MIDI inputs through a shared Received collector. FakeMidiInput must deliver from its
 * own thread and stop at close. AlsaMidiInput must accept close when unopened and must fail with a
 * reason when the client named in CANTIVO_MIDI_IN does not exist. Where the ALSA sequencer is
 * present, it must receive a note sent by a test client that it was pointed at through that
 * variable.
 */
#include "platform/midiin/alsa_midi_input.h"
#include "platform/midiin/fake_midi_input.h"
#include "support/hang_guard.h"

#include <gtest/gtest.h>

#include <alsa/asoundlib.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace cantivo::midiin {
namespace {

using namespace std::chrono_literals;

// Records each delivered message and the thread it arrived on under mutex, and wakes waitFor
// through changed.
struct Received {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<synth::ShortMessage> messages;
    std::vector<std::thread::id> threads;

    MidiInput::Callback callback() {
        return [this](synth::ShortMessage m) {
            std::lock_guard lock(mutex);
            messages.push_back(m);
            threads.push_back(std::this_thread::get_id());
            changed.notify_all();
        };
    }
    bool waitFor(std::size_t count, std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex);
        // The predicate form rechecks the count after every wake, so spurious wakeups do not end
        // the wait, and it returns false when limit runs out.
        return changed.wait_for(lock, limit, [&] { return messages.size() >= count; });
    }
};

TEST(FakeMidiInput, SendsFromItsOwnThreadAndStopsAtClose) {
    FakeMidiInput input;
    Received got;
    std::string error;
    ASSERT_TRUE(input.open(got.callback(), error));
    input.send({0x643C90, 0x643E90});
    input.waitSent();
    ASSERT_EQ(got.messages, (std::vector<synth::ShortMessage>{0x643C90, 0x643E90}));
    // Delivery on a thread other than the test's shows that the fake sends from its own thread.
    EXPECT_NE(got.threads[0], std::this_thread::get_id());

    // 1000 copies spaced 5 ms apart take seconds to send. Waiting for a third message, counting
    // the two earlier ones, shows the sending has begun before close.
    input.send(std::vector<synth::ShortMessage>(1000, 0x643C90), 5ms);
    ASSERT_TRUE(got.waitFor(3, std::chrono::milliseconds(kHangGuardMs)));
    input.close();
    const std::size_t atClose = got.messages.size();
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(got.messages.size(), atClose);
    // Fewer than 1002 messages means close cut the stream short instead of draining it.
    EXPECT_LT(atClose, 1002u);
    input.close();  // twice is safe
    // The second close does no second closing work.
    EXPECT_EQ(input.closeCount(), 1);
}

TEST(AlsaMidiInput, ClosingUnopenedIsSafe) {
    AlsaMidiInput input;
    input.close();
    input.close();
    EXPECT_FALSE(input.isOpen());
    EXPECT_EQ(input.portAddress(), "");
}

TEST(AlsaMidiInput, WithoutAKeyboardStaysClosedAndSaysWhy) {
    ::setenv("CANTIVO_MIDI_IN", "no-such-client-of-cantivo", 1);
    AlsaMidiInput input;
    Received got;
    std::string error;
    EXPECT_FALSE(input.open(got.callback(), error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(input.isOpen());
    ::unsetenv("CANTIVO_MIDI_IN");
}

TEST(AlsaMidiInput, ANoteFromAnotherClientArrives) {
    if (!std::filesystem::exists("/dev/snd/seq")) GTEST_SKIP() << "no ALSA sequencer (/dev/snd/seq missing)";
    snd_seq_t* sender = nullptr;
    ASSERT_GE(snd_seq_open(&sender, "default", SND_SEQ_OPEN_OUTPUT, 0), 0);
    snd_seq_set_client_name(sender, "cantivo-test-keyboard");
    const int port = snd_seq_create_simple_port(sender, "out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                                SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    ASSERT_GE(port, 0);
    // The address is client:port of the test keyboard, handed to the input through
    // CANTIVO_MIDI_IN.
    const std::string address = std::to_string(snd_seq_client_id(sender)) + ":" + std::to_string(port);
    ::setenv("CANTIVO_MIDI_IN", address.c_str(), 1);
    AlsaMidiInput input;
    Received got;
    std::string error;
    ASSERT_TRUE(input.open(got.callback(), error)) << error;
    ::unsetenv("CANTIVO_MIDI_IN");

    snd_seq_event_t ev;
    snd_seq_ev_clear(&ev);
    snd_seq_ev_set_source(&ev, port);
    // The event goes directly to all subscribers of the port, so no queue or explicit destination
    // is needed.
    snd_seq_ev_set_subs(&ev);
    snd_seq_ev_set_direct(&ev);
    snd_seq_ev_set_noteon(&ev, 0, 60, 100);
    snd_seq_event_output_direct(sender, &ev);
    ASSERT_TRUE(got.waitFor(1, std::chrono::milliseconds(kHangGuardMs)));
    // A note-on on channel 0 with note 60 (0x3C) and velocity 100 (0x64) packs as status 0x90 in
    // the low byte, then the note, then the velocity.
    EXPECT_EQ(got.messages[0], 0x643C90u);
    input.close();
    snd_seq_close(sender);
}

}  // namespace
}  // namespace cantivo::midiin
