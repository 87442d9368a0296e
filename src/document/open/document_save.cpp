#include "document/open/document_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "document/undo/file_copy.h"
#include "platform/db/database.h"

namespace cantivo::document {
namespace {

bool fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

bool samePath(const QString& a, const QString& b) {
  const QFileInfo fa(a), fb(b);
  if (fa.exists() && fb.exists()) return fa.canonicalFilePath() == fb.canonicalFilePath();
  return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

// Makes the rename itself durable.
void syncFolder(const QString& folder) {
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool replaceFileAtomically(const QString& source, const QString& destination, QString* error,
                           const BeforeReplace& beforeReplace) {
  if (source.isEmpty() || destination.isEmpty()) return fail(error, "empty path");
  QFile in(source);
  if (!in.exists()) return fail(error, "source missing: " + source);
  if (samePath(source, destination)) return fail(error, "a file cannot be saved over itself");
  if (QFile::exists(journalPathOf(source))) {
    return fail(error, "a write is in progress on " + source);
  }
  if (db::Database::isFileOpen(destination.toStdString())) {
    return fail(error, "destination is open: " + destination);
  }
  if (!in.open(QIODevice::ReadOnly)) return fail(error, in.errorString());

  const QFileInfo target(destination);
  const QString folder = target.absolutePath();
  QTemporaryFile out(folder + '/' + target.fileName() + ".XXXXXX.saving");
  if (!out.open()) return fail(error, "cannot write in " + folder + ": " + out.errorString());

  constexpr qint64 kChunk = 1 << 16;
  while (!in.atEnd()) {
    const QByteArray chunk = in.read(kChunk);
    if (chunk.isEmpty() && in.error() != QFileDevice::NoError) return fail(error, in.errorString());
    if (out.write(chunk) != chunk.size()) return fail(error, out.errorString());
  }
  if (in.size() != out.size()) return fail(error, "the copy of " + source + " is incomplete");
  if (!out.flush() || ::fsync(out.handle()) != 0) return fail(error, "cannot flush: " + systemError());
  // The source may have been written to while it was read.
  if (QFile::exists(journalPathOf(source))) {
    return fail(error, "a write began on " + source + " during the copy");
  }
  if (target.exists()) out.setPermissions(QFile::permissions(destination));
  const QString temporaryPath = out.fileName();
  out.close();

  if (beforeReplace && !beforeReplace(temporaryPath)) {
    out.setAutoRemove(false);
    return fail(error, "the save was interrupted before " + destination + " was replaced");
  }
  // A journal left beside the destination would be rolled into the new file when it opens.
  const QString staleJournal = journalPathOf(destination);
  if (QFile::exists(staleJournal) && !QFile::remove(staleJournal)) {
    return fail(error, "cannot remove " + staleJournal);
  }
  if (std::rename(QFile::encodeName(temporaryPath).constData(),
                  QFile::encodeName(destination).constData()) != 0) {
    return fail(error, "cannot replace " + destination + ": " + systemError());
  }
  out.setAutoRemove(false);  // it is the destination now
  syncFolder(folder);
  return true;
}

bool savedata(OpenDocument& doc, const QString& path, QString* error,
              const BeforeReplace& beforeReplace) {
  if (!replaceFileAtomically(doc.WorkingCopyPath, path, error, beforeReplace)) return false;
  doc.DocModified = false;
  return true;
}

}  // namespace cantivo::document
