/*
 * A test input: open and close only flip flags, and send replays a message list through the
 * callback on a thread of its own.
 */
#include "platform/midiin/fake_midi_input.h"

namespace cantivo::midiin {

bool FakeMidiInput::open(Callback callback, std::string& error)
{
    if (failOpen_) {
        error = "no MIDI input device";
        return false;
    }
    callback_ = std::move(callback);
    stop_ = false;
    open_ = true;
    return true;
}

void FakeMidiInput::close()
{
    stop_ = true;
    if (sender_.joinable())
        sender_.join();
    // Counts only closes of an open input, so closing twice counts once.
    if (open_)
        ++closes_;
    open_ = false;
}

void FakeMidiInput::send(std::vector<synth::ShortMessage> messages, std::chrono::milliseconds gap)
{
    if (!open_)
        return;
    // Waits out the previous send so the lists of two sends never interleave.
    if (sender_.joinable())
        sender_.join();
    sender_ = std::thread([this, messages = std::move(messages), gap] {
        for (synth::ShortMessage m : messages) {
            if (stop_)
                return;
            callback_(m);
            if (gap.count() > 0)
                std::this_thread::sleep_for(gap);
        }
    });
}

void FakeMidiInput::waitSent()
{
    if (sender_.joinable())
        sender_.join();
}

} // namespace cantivo::midiin
