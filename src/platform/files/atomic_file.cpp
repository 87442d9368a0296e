#include "platform/files/atomic_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <cerrno>
#include <cstring>

#include "platform/files/scratch_journal.h"

namespace cantivo::platform {
namespace {

// The longest name a folder entry may have on the file systems the program meets.
constexpr qsizetype kMaxNameBytes = NAME_MAX;
constexpr int kMaxLinkDepth = 40;
constexpr qint64 kCopyChunk = 1 << 16;

QString describe(const QString& what, const QString& path, int errorNumber) {
  return what + QLatin1Char(' ') + path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errorNumber));
}

QByteArray folderOf(const QByteArray& path) {
  const qsizetype slash = path.lastIndexOf('/');
  return slash <= 0 ? QByteArray("/") : path.left(slash);
}

// The file a chain of symbolic links leads to; a dangling link leads to the name it holds.
QByteArray followLinks(QByteArray path) {
  for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char held[PATH_MAX];
    const ssize_t n = ::readlink(path.constData(), held, sizeof held);
    if (n <= 0) return path;
    QByteArray next(held, n);
    path = next.startsWith('/') ? next : folderOf(path) + '/' + next;
  }
  return path;
}

// A hidden name beside the target that stays within the name limit: the target's name is
// cut (as bytes) to leave room for the dot and the random part.
QByteArray scratchNameFor(const QByteArray& target) {
  const QByteArray name = target.mid(target.lastIndexOf('/') + 1);
  const QByteArray suffix = '.' + randomNameLetters();
  return folderOf(target) + "/." + name.left(kMaxNameBytes - 1 - suffix.size()) + suffix;
}

// Makes the new name of a renamed file last: the folder's entry reaches the disk too.
void syncFolder(const QByteArray& folder) {
  const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

// The new file keeps what the old one had; a new file gets what a plain new file would.
void giveTargetsMode(int fd, const QByteArray& target) {
  struct stat existing {};
  if (::stat(target.constData(), &existing) == 0) {
    ::fchmod(fd, existing.st_mode & 07777);
    if (::fchown(fd, existing.st_uid, existing.st_gid) != 0) {
      // Only the owner's own files can be given away; a file of another owner stays the writer's.
    }
    return;
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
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

}  // namespace

WriteFailure writeFailureOf(int errorNumber) {
  switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return WriteFailure::kDiskFull;
    case EROFS: return WriteFailure::kReadOnly;
    default: return WriteFailure::kOther;
  }
}

// Beyond a file-size limit a write raises SIGXFSZ, which ends the process unless ignored;
// ignored, the write fails with EFBIG.
void reportFileSizeLimitAsError() {
  struct sigaction current {};
  if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) ::signal(SIGXFSZ, SIG_IGN);
}

AtomicFileTarget::AtomicFileTarget(const QString& path, Durability durability)
    : path_(path), durability_(durability) {
  reportFileSizeLimitAsError();
  const QByteArray target = followLinks(QFile::encodeName(QFileInfo(path).absoluteFilePath()));
  // The links may lead to a name that is no text in this locale: it is kept as bytes.
  targetName_ = target;
  target_ = QFile::decodeName(target);
  struct stat existing {};
  if (::stat(target.constData(), &existing) == 0) {
    if (!S_ISREG(existing.st_mode)) {
      failWith(WriteFailure::kNotRegular, QStringLiteral("cannot write ") + path + QStringLiteral(": it is not a regular file"));
      return;
    }
    // Permission bits are asked as well as access(): the superuser may write anything.
    if ((existing.st_mode & 0222) == 0 || ::access(target.constData(), W_OK) != 0) {
      failWith(WriteFailure::kReadOnly, QStringLiteral("cannot write ") + path + QStringLiteral(": the file is read-only"));
      return;
    }
    if (existing.st_nlink > 1) {
      failWith(WriteFailure::kHardLinked,
               QStringLiteral("cannot write ") + path + QStringLiteral(": the file has other names (hard links)"));
      return;
    }
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QByteArray name = scratchNameFor(target);
    ScratchJournal::note(name);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
      fd_ = fd;
      scratchName_ = name;
      scratch_ = QFile::decodeName(name);
      return;
    }
    const int why = errno;
    ScratchJournal::forget(name);
    if (why != EEXIST) {
      errno = why;
      failFromErrno(QStringLiteral("cannot write"));
      return;
    }
  }
  failWith(WriteFailure::kOther, QStringLiteral("cannot write ") + path + QStringLiteral(": no free scratch name"));
}

AtomicFileTarget::~AtomicFileTarget() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !scratchName_.isEmpty()) {
    ::unlink(scratchName_.constData());
    ScratchJournal::forget(scratchName_);
  }
}

bool AtomicFileTarget::failWith(WriteFailure kind, const QString& why) {
  if (failure_ == WriteFailure::kNone) {
    failure_ = kind;
    error_ = why;
  }
  return false;
}

bool AtomicFileTarget::failFromErrno(const QString& what) {
  const int why = errno;
  return failWith(writeFailureOf(why), describe(what, path_, why));
}

bool AtomicFileTarget::write(const char* data, qint64 size) {
  if (fd_ < 0 || failure_ != WriteFailure::kNone) return false;
  if (!writeAll(fd_, data, size)) return failFromErrno(QStringLiteral("cannot write"));
  return true;
}

bool AtomicFileTarget::commit(QString* error) {
  const auto report = [&] {
    if (error) *error = error_;
    return false;
  };
  if (scratchName_.isEmpty() || committed_ || failure_ != WriteFailure::kNone) return report();
  // A writer that opened the scratch file by name may have put another file in its place.
  if (fd_ >= 0) ::close(fd_);
  fd_ = ::open(scratchName_.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd_ < 0) return failFromErrno(QStringLiteral("cannot write")), report();
  const QByteArray& target = targetName_;
  giveTargetsMode(fd_, target);
  const bool wait = durability_ == Durability::kToDisk;
  if (wait && ::fsync(fd_) != 0) return failFromErrno(QStringLiteral("cannot write")), report();
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0) return failFromErrno(QStringLiteral("cannot write")), report();
  if (::rename(scratchName_.constData(), target.constData()) != 0) {
    return failFromErrno(QStringLiteral("cannot replace")), report();
  }
  committed_ = true;
  ScratchJournal::forget(scratchName_);
  if (wait) syncFolder(folderOf(target));
  return true;
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error, WriteFailure* failure,
                         AtomicFileTarget::Durability durability) {
  AtomicFileTarget out(path, durability);
  const bool ok = out.write(bytes) && out.commit();
  if (!ok && error) *error = out.error();
  if (failure) *failure = out.failure();
  return ok;
}

bool copyFileAtomically(QIODevice& source, const QString& path, QString* error, WriteFailure* failure) {
  AtomicFileTarget out(path);
  bool ok = out.failure() == WriteFailure::kNone;
  while (ok && !source.atEnd()) {
    const QByteArray chunk = source.read(kCopyChunk);
    if (chunk.isEmpty()) {
      if (error) *error = QStringLiteral("cannot read: ") + source.errorString();
      if (failure) *failure = WriteFailure::kOther;
      return false;
    }
    ok = out.write(chunk);
  }
  ok = ok && out.commit();
  if (!ok && error) *error = out.error();
  if (failure) *failure = out.failure();
  return ok;
}

}  // namespace cantivo::platform
