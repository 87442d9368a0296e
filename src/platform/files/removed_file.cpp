/*
 * Finds a removed file through this process's own descriptors. Each entry of /proc/self/fd is read
 * as a link and compared with the cleaned absolute path plus the kernel's deleted suffix. The
 * first match is opened again, read-only, through that same entry.
 */
#include "platform/files/removed_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace cantivo::platform {

int openRemovedFile(const QString& path) {
  // The system names a descriptor whose file lost its name "<name> (deleted)".
  const QByteArray wanted = QFile::encodeName(QDir::cleanPath(QFileInfo(path).absoluteFilePath())) + " (deleted)";
  const QDir descriptors(QStringLiteral("/proc/self/fd"));
  for (const QString& entry : descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
    const QByteArray link = QFile::encodeName(descriptors.filePath(entry));
    char held[4096];
    const ssize_t n = ::readlink(link.constData(), held, sizeof held);
    // readlink ends its text with no null, so only the n bytes it reports take part in the
    // comparison.
    if (n <= 0 || QByteArray(held, n) != wanted) continue;
    // Opening the /proc entry reaches the file itself even though its name is gone.
    const int fd = ::open(link.constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) return fd;
  }
  return -1;
}

}  // namespace cantivo::platform
