#pragma once

#include <functional>
#include <thread>

namespace cantivo::platform {

// Writes that the caller does not wait for: each job runs on a thread of its own once the one
// posted before it has ended, so jobs on the same files keep their order. wait() returns when
// every job posted so far has ended; the destructor waits too.
class WriteBehind {
 public:
  WriteBehind() = default;
  ~WriteBehind() { wait(); }
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  void post(std::function<void()> job);
  void wait();

 private:
  std::thread last_;
};

}  // namespace cantivo::platform
