#include "platform/files/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace cantivo::platform {
namespace {

bool fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

QString systemError(const QString& what, const QString& path) {
  return what + QLatin1Char(' ') + path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

// A name that holds something other than a file (a pipe, a device, a folder) is never replaced.
bool holdsNonFile(const QString& path, QString* why) {
  struct stat existing {};
  if (::stat(QFile::encodeName(path).constData(), &existing) != 0 || S_ISREG(existing.st_mode)) return false;
  *why = QStringLiteral("cannot write ") + path + QStringLiteral(": it is not a regular file");
  return true;
}

// A new scratch file beside `path`, opened for writing; -1 when none can be made.
int makeScratch(const QString& path, QString& scratch) {
  const QFileInfo info(path);
  QByteArray name = QFile::encodeName(info.absoluteDir().filePath(QStringLiteral(".") + info.fileName() +
                                                                  QStringLiteral(".XXXXXX")));
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) scratch = QFile::decodeName(name);
  return fd;
}

bool writeAll(int fd, const char* data, qint64 size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    data += n;
    size -= n;
  }
  return true;
}

// Makes the new name of a renamed file last: the folder's entry reaches the disk too.
void syncFolderOf(const QString& path) {
  const int dir = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

// The target keeps the permissions a plain new file would get (the scratch file is 0600).
void giveNewFilePermissions(int fd, const QString& target) {
  struct stat existing {};
  if (::stat(QFile::encodeName(target).constData(), &existing) == 0) {
    ::fchmod(fd, existing.st_mode & 07777);
    return;
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
}

bool finish(int fd, const QString& scratch, const QString& path, QString* error) {
  giveNewFilePermissions(fd, path);
  if (::fsync(fd) != 0) {
    const QString why = systemError(QStringLiteral("cannot write"), path);
    ::close(fd);
    ::unlink(QFile::encodeName(scratch).constData());
    return fail(error, why);
  }
  if (::close(fd) != 0) {
    const QString why = systemError(QStringLiteral("cannot write"), path);
    ::unlink(QFile::encodeName(scratch).constData());
    return fail(error, why);
  }
  if (::rename(QFile::encodeName(scratch).constData(), QFile::encodeName(path).constData()) != 0) {
    const QString why = systemError(QStringLiteral("cannot replace"), path);
    ::unlink(QFile::encodeName(scratch).constData());
    return fail(error, why);
  }
  syncFolderOf(path);
  return true;
}

}  // namespace

// Beyond a file-size limit a write raises SIGXFSZ, which ends the process unless ignored;
// ignored, the write fails with EFBIG.
void reportFileSizeLimitAsError() {
  struct sigaction current {};
  if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) ::signal(SIGXFSZ, SIG_IGN);
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
  reportFileSizeLimitAsError();
  QString why;
  if (holdsNonFile(path, &why)) return fail(error, why);
  QString scratch;
  const int fd = makeScratch(path, scratch);
  if (fd < 0) return fail(error, systemError(QStringLiteral("cannot write"), path));
  if (!writeAll(fd, bytes.constData(), bytes.size())) {
    const QString why = systemError(QStringLiteral("cannot write"), path);
    ::close(fd);
    ::unlink(QFile::encodeName(scratch).constData());
    return fail(error, why);
  }
  return finish(fd, scratch, path, error);
}

AtomicFileTarget::AtomicFileTarget(const QString& path) : path_(path) {
  reportFileSizeLimitAsError();
  if (holdsNonFile(path, &error_)) return;
  const int fd = makeScratch(path, scratch_);
  if (fd < 0) {
    error_ = systemError(QStringLiteral("cannot write"), path);
    scratch_.clear();
    return;
  }
  ::close(fd);
}

AtomicFileTarget::~AtomicFileTarget() {
  if (!committed_ && !scratch_.isEmpty()) ::unlink(QFile::encodeName(scratch_).constData());
}

bool AtomicFileTarget::commit(QString* error) {
  if (scratch_.isEmpty()) return fail(error, error_);
  const int fd = ::open(QFile::encodeName(scratch_).constData(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    error_ = systemError(QStringLiteral("cannot write"), path_);
    return fail(error, error_);
  }
  committed_ = true;  // finish() removes the scratch file itself when it fails
  if (!finish(fd, scratch_, path_, &error_)) return fail(error, error_);
  return true;
}

}  // namespace cantivo::platform
