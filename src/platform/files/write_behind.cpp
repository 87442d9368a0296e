/*
 * Chains jobs: each new thread takes the one posted before it, joins it, then runs its job, so
 * wait needs to join only the newest.
 */
#include "platform/files/write_behind.h"

#include <utility>

namespace cantivo::platform {

void WriteBehind::post(std::function<void()> job) {
  last_ = std::thread([before = std::move(last_), job = std::move(job)]() mutable {
    if (before.joinable()) before.join();
    job();
  });
}

void WriteBehind::wait() {
  if (last_.joinable()) last_.join();
}

}  // namespace cantivo::platform
