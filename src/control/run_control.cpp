/*
 * Each flag change is stored under the mutex before notify_all, so a waiter cannot check the old
 * value and then miss the wake-up.
 */
#include "control/run_control.h"

namespace cantivo::control {

void RunControl::setRunFlag(std::int32_t value)
{
    {
        std::lock_guard lock(mutex_);
        runFlag_.store(value);
    }
    changed_.notify_all();
}

void RunControl::cancel()
{
    {
        std::lock_guard lock(mutex_);
        cancelled_.store(true);
    }
    changed_.notify_all();
}

bool RunControl::waitForStart()
{
    std::unique_lock lock(mutex_);
    waiting_.store(true);
    // The wait is timed, so it also sees, within 100 ms, changes made without a notify.
    while (!cancelled_.load() && runFlag_.load() != 1)
        changed_.wait_for(lock, kPollInterval);
    waiting_.store(false);
    return !cancelled_.load();
}

bool RunControl::sleepUntil(Clock::time_point deadline)
{
    std::unique_lock lock(mutex_);
    return !changed_.wait_until(lock, deadline, [this] { return cancelled_.load(); });
}

} // namespace cantivo::control
