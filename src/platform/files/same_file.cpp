/*
 * Tells whether two paths, or a descriptor and a path, lead to one file by comparing the device
 * and inode numbers that stat, lstat and fstat report.
 */
#include "platform/files/same_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace cantivo::platform {

bool sameFile(const QString& a, const QString& b) {
  const QFileInfo fa(a), fb(b);
  // With either file missing there is no inode to compare, so the cleaned absolute paths decide:
  // "/x/a/../b" and "/x/b" match.
  if (!fa.exists() || !fb.exists())
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
  // Equal canonical paths settle it without a stat; the inode check below still catches hard links
  // and names that a case-folding file system folds together.
  if (fa.canonicalFilePath() == fb.canonicalFilePath()) return true;
  struct stat sa {}, sb {};
  if (::stat(QFile::encodeName(a).constData(), &sa) != 0) return false;
  if (::stat(QFile::encodeName(b).constData(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool isNamedBy(int fd, const QByteArray& path) {
  struct stat held {};
  struct stat named {};
  // lstat keeps a link standing at the path from counting as the file it points to.
  return ::fstat(fd, &held) == 0 && ::lstat(path.constData(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

}  // namespace cantivo::platform
