#pragma once

#include "platform/midiin/midi_input.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace cantivo::midiin {

// An input that sends given messages from a thread of its own, for tests.
class FakeMidiInput : public MidiInput {
public:
    explicit FakeMidiInput(bool failOpen = false) : failOpen_(failOpen) {}
    ~FakeMidiInput() override { close(); }

    bool open(Callback callback, std::string& error) override;
    void close() override;
    bool isOpen() const override { return open_; }

    // Sends the messages one after another from the input's thread, `gap` apart.
    void send(std::vector<synth::ShortMessage> messages, std::chrono::milliseconds gap = std::chrono::milliseconds(0));
    // Waits until the last send has handed over everything (or was stopped).
    void waitSent();
    int closeCount() const { return closes_; }

private:
    bool failOpen_;
    std::atomic<bool> open_{false};
    std::atomic<bool> stop_{false};
    Callback callback_;
    std::thread sender_;
    int closes_ = 0;
};

} // namespace cantivo::midiin
