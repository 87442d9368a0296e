#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace cantivo::control {

// The run flag of one control and the cancel request of its worker. The worker waits on it
// for the start and sleeps on it through each note, so a cancel ends either wait at once.
class RunControl {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kPollInterval{100};

    void setRunFlag(std::int32_t value);
    std::int32_t runFlag() const { return runFlag_.load(); }
    bool running() const { return runFlag_.load() == 1 && !cancelled_.load(); }

    void cancel();
    // Clears a cancel request before the next worker starts.
    void rearm() { cancelled_.store(false); }
    bool cancelled() const { return cancelled_.load(); }

    // Waits, polling, until the run flag is 1; false when cancelled first.
    bool waitForStart();
    // True while a worker is inside waitForStart.
    bool waitingForStart() const { return waiting_.load(); }
    // Sleeps until deadline; false when cancelled first.
    bool sleepUntil(Clock::time_point deadline);

private:
    std::atomic<std::int32_t> runFlag_{0};
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> waiting_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
};

} // namespace cantivo::control
