#include "platform/files/scratch_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

namespace cantivo::platform {
namespace {

constexpr char kHeldName[] = ".held";

// Removes the folders of `prefix` under `parent` that no living process holds.
void sweepAbandoned(const QString& parent, const QString& prefix) {
  const QDir dir(parent);
  const QStringList names =
      dir.entryList({prefix + QStringLiteral("-*")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
  for (const QString& name : names) {
    const QString folder = dir.filePath(name);
    // A folder without its lock file is being made right now, or was never held: left alone.
    const QByteArray held = QFile::encodeName(QDir(folder).filePath(QLatin1String(kHeldName)));
    const int fd = ::open(held.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) QDir(folder).removeRecursively();
    ::close(fd);
  }
}

}  // namespace

ScratchFolder::ScratchFolder(const QString& parent, const QString& prefix)
    : dir_(QDir(parent).filePath(prefix + QStringLiteral("-XXXXXX"))) {
  if (!dir_.isValid()) return;
  // The lock is taken on a file of another name and then renamed into place, so a sweep of
  // another process never finds the lock file before it is held.
  const QByteArray taking = QFile::encodeName(dir_.filePath(QStringLiteral(".taking")));
  const QByteArray held = QFile::encodeName(dir_.filePath(QLatin1String(kHeldName)));
  const int fd = ::open(taking.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::rename(taking.constData(), held.constData()) != 0) {
    ::close(fd);
    return;
  }
  lockFd_ = fd;
  sweepAbandoned(parent, prefix);
}

ScratchFolder::~ScratchFolder() {
  dir_.remove();
  if (lockFd_ >= 0) ::close(lockFd_);
}

QString temporaryFolder() { return QDir::tempPath(); }

}  // namespace cantivo::platform
