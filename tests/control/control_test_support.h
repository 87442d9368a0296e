/*
 * Lets a test watch a CTessitorCtrl from outside. The control builds its MIDI output through a
 * factory, so recorderFactory gives it a forwarding wrapper while the test keeps the shared
 * recorder underneath and reads what was sent. Message boxes are gathered under a lock, and
 * waitUntil polls for results that arrive on the worker thread. Files go into a per-process
 * temporary folder that is emptied when made and removed on destruction, and are checked by
 * reading them whole as bytes.
 */
#pragma once

#include "control/tessitor_ctrl.h"
#include "platform/synth/recording_midi_out.h"
#include "support/hang_guard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <chrono>
#include <thread>
#include <vector>

namespace cantivo::control::testing {

// Lets a test keep the recorder that the control owns through its factory.
class SharedRecorder : public synth::MidiOut {
public:
    explicit SharedRecorder(std::shared_ptr<synth::RecordingMidiOut> target) : target_(std::move(target)) {}
    bool open(std::string& error) override { return target_->open(error); }
    void close() override { target_->close(); }
    bool isOpen() const override { return target_->isOpen(); }
    void reset() override { target_->reset(); }
    bool sendShortMessage(synth::ShortMessage m) override { return target_->sendShortMessage(m); }

private:
    std::shared_ptr<synth::RecordingMidiOut> target_;
};

inline CTessitorCtrl::MidiOutFactory recorderFactory(std::shared_ptr<synth::RecordingMidiOut> recorder)
{
    // Each call makes a new wrapper, but all of them share the one recorder, so every output the
    // control opens records into the same place.
    return [recorder] { return std::make_unique<SharedRecorder>(recorder); };
}

// Collects the control's message boxes; they may arrive on the worker thread.
class MessageLog {
public:
    CTessitorCtrl::MessageHandler handler()
    {
        // The handler captures this, so the log must outlive the control that holds it.
        return [this](const ControlMessage& m) {
            std::lock_guard lock(mutex_);
            messages_.push_back(m);
        };
    }
    std::vector<ControlMessage> messages() const
    {
        std::lock_guard lock(mutex_);
        // Returns a copy taken under the lock, so callers can read it while the worker goes on
        // appending.
        return messages_;
    }
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const auto& m : messages())
            out.push_back(m.text);
        return out;
    }

private:
    mutable std::mutex mutex_;
    std::vector<ControlMessage> messages_;
};

class TempDir {
public:
    // The process id in the name keeps concurrent test runs from sharing or deleting each other's
    // folder; a leftover from an earlier process with the same id is cleared first.
    explicit TempDir(const std::string& name)
        : path_(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline std::vector<std::uint8_t> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline bool containsBytes(const std::vector<std::uint8_t>& haystack, const std::vector<std::uint8_t>& needle)
{
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

// Polls until pred holds; false when timeout passes first.
template <typename Pred>
bool waitUntil(Pred pred, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!pred()) {
        // The timeout is checked only after pred fails, so pred is tried at least once even with a
        // zero timeout.
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace cantivo::control::testing
