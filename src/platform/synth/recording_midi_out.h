#pragma once

#include "platform/synth/midi_out.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

namespace cantivo::synth {

// A MIDI output that only records what it is sent, for tests and for hosts without a synthesizer.
class RecordingMidiOut : public MidiOut {
public:
    struct Event {
        enum class Kind { Open, Message, Reset, Close };
        Kind kind;
        ShortMessage message;   // only for Kind::Message
        std::chrono::steady_clock::time_point at;
    };

    // failOpen makes open() fail, as a missing device would.
    explicit RecordingMidiOut(bool failOpen = false);

    bool open(std::string& error) override;
    void close() override;
    bool isOpen() const override;
    void reset() override;
    bool sendShortMessage(ShortMessage message) override;

    std::vector<Event> events() const;
    // Only the short messages that reached an open output, in order.
    std::vector<ShortMessage> messages() const;
    // Waits until at least count messages were recorded; false on time-out.
    bool waitForMessages(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    bool failOpen_;
    bool open_ = false;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Event> events_;
    std::size_t messageCount_ = 0;
};

} // namespace cantivo::synth
