#pragma once

#include <QString>

namespace cantivo::platform {

// A lock on a file for as long as this process holds it: an advisory lock (flock) that ends
// with the process however it ends, so the file a killed process left is taken over at once.
// The file names its holder as QLockFile does (process id, program, host), and a QLockFile on
// the same path is refused while this one is held, and the other way round. Taking the lock
// does not wait for the disk: nothing of it is meant to outlive the machine.
class ProcessLock {
 public:
  explicit ProcessLock(QString path);
  ~ProcessLock();
  ProcessLock(const ProcessLock&) = delete;
  ProcessLock& operator=(const ProcessLock&) = delete;

  // False when another holder has it, or when the file cannot be made.
  bool tryLock();
  // Removes the file and lets the lock go.
  void unlock();
  bool isLocked() const { return fd_ >= 0; }
  const QString& path() const { return path_; }

 private:
  QString path_;
  int fd_ = -1;
};

}  // namespace cantivo::platform
