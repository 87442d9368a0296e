#include "platform/files/process_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <utility>

#include "platform/files/same_file.h"

namespace cantivo::platform {
namespace {

// As QLockFile writes it: the process id, the program's file name and the host, a line each.
QByteArray holderLines() {
  const QString program = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).fileName();
  return QByteArray::number(QCoreApplication::applicationPid()) + '\n' + program.toUtf8() + '\n' +
         QSysInfo::machineHostName().toUtf8() + '\n';
}

// Over what a killed holder left, cut to its own length only where that was longer: a file cut
// to nothing and written again is written out at its close (ext4), and the lock's close comes at
// every start that finds a left copy.
bool writeAll(int fd, const QByteArray& bytes) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(done));
    if (n <= 0) return false;
    done += n;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  return st.st_size <= off_t(done) || ::ftruncate(fd, off_t(done)) == 0;
}

}  // namespace

ProcessLock::ProcessLock(QString path) : path_(std::move(path)) {}

ProcessLock::~ProcessLock() { unlock(); }

bool ProcessLock::tryLock() {
  if (fd_ >= 0) return true;
  const QByteArray name = QFile::encodeName(path_);
  // A holder that lets go removes the file; a lock taken on the file it removed guards
  // nothing, so the path is opened again until the lock is on the file it names.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      return false;
    }
    if (isNamedBy(fd, name)) {
      if (!writeAll(fd, holderLines())) {
        ::unlink(name.constData());
        ::close(fd);
        return false;
      }
      fd_ = fd;
      return true;
    }
    ::close(fd);
  }
  return false;
}

void ProcessLock::unlock() {
  if (fd_ < 0) return;
  ::unlink(QFile::encodeName(path_).constData());
  ::close(fd_);
  fd_ = -1;
}

}  // namespace cantivo::platform
