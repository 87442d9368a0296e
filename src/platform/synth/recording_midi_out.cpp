/*
 * Records open, close, reset and message calls with steady-clock time stamps under one mutex, so
 * tests can check what was sent, in what order and how far apart. The condition variable lets a
 * test wait for messages sent from another thread.
 */
#include "platform/synth/recording_midi_out.h"

namespace cantivo::synth {

RecordingMidiOut::RecordingMidiOut(bool failOpen) : failOpen_(failOpen) {}

bool RecordingMidiOut::open(std::string& error)
{
    std::lock_guard lock(mutex_);
    // Leaves the output closed and records nothing, so later sends return false.
    if (failOpen_) {
        error = "no MIDI output device";
        return false;
    }
    open_ = true;
    events_.push_back({Event::Kind::Open, 0, std::chrono::steady_clock::now()});
    return true;
}

void RecordingMidiOut::close()
{
    std::lock_guard lock(mutex_);
    // Closing a closed output records no second Close.
    if (!open_)
        return;
    open_ = false;
    events_.push_back({Event::Kind::Close, 0, std::chrono::steady_clock::now()});
}

bool RecordingMidiOut::isOpen() const
{
    std::lock_guard lock(mutex_);
    return open_;
}

void RecordingMidiOut::reset()
{
    std::lock_guard lock(mutex_);
    if (open_)
        events_.push_back({Event::Kind::Reset, 0, std::chrono::steady_clock::now()});
}

bool RecordingMidiOut::sendShortMessage(ShortMessage message)
{
    {
        std::lock_guard lock(mutex_);
        if (!open_)
            return false;
        events_.push_back({Event::Kind::Message, message, std::chrono::steady_clock::now()});
        ++messageCount_;
    }
    // Notified after the lock is released, so a woken waiter need not block on it at once.
    changed_.notify_all();
    return true;
}

std::vector<RecordingMidiOut::Event> RecordingMidiOut::events() const
{
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<ShortMessage> RecordingMidiOut::messages() const
{
    std::lock_guard lock(mutex_);
    std::vector<ShortMessage> out;
    for (const Event& e : events_)
        if (e.kind == Event::Kind::Message)
            out.push_back(e.message);
    return out;
}

bool RecordingMidiOut::waitForMessages(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    // count is against every message since construction; close and reopen do not reset it. The
    // predicate also absorbs spurious wake-ups.
    return changed_.wait_for(lock, timeout, [&] { return messageCount_ >= count; });
}

} // namespace cantivo::synth
