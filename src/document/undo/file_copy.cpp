#include "document/undo/file_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/db/database.h"

namespace cantivo::document {
namespace {

bool fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

bool samePath(const QString& a, const QString& b) {
  const QFileInfo fa(a), fb(b);
  if (fa.exists() && fb.exists()) return fa.canonicalFilePath() == fb.canonicalFilePath();
  return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

}  // namespace

QString journalPathOf(const QString& path) { return path + "-journal"; }

bool CopyFile(const QString& source, const QString& destination, QString* error) {
  if (source.isEmpty() || destination.isEmpty()) return fail(error, "empty path");
  QFile in(source);
  if (!in.exists()) return fail(error, "source missing: " + source);
  if (samePath(source, destination)) return true;
  if (QFile::exists(journalPathOf(source))) {
    return fail(error, "a write is in progress on " + source);
  }
  if (db::Database::isFileOpen(destination.toStdString())) {
    return fail(error, "destination is open: " + destination);
  }
  if (!in.open(QIODevice::ReadOnly)) return fail(error, in.errorString());

  QSaveFile out(destination);
  out.setDirectWriteFallback(false);
  if (!out.open(QIODevice::WriteOnly)) return fail(error, out.errorString());
  constexpr qint64 kChunk = 1 << 16;
  while (!in.atEnd()) {
    const QByteArray chunk = in.read(kChunk);
    if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
      out.cancelWriting();
      return fail(error, in.errorString());
    }
    if (out.write(chunk) != chunk.size()) {
      out.cancelWriting();
      return fail(error, out.errorString());
    }
  }
  // The source may have been written to while it was read.
  if (QFile::exists(journalPathOf(source))) {
    out.cancelWriting();
    return fail(error, "a write began on " + source + " during the copy");
  }
  const QString staleJournal = journalPathOf(destination);
  if (QFile::exists(staleJournal) && !QFile::remove(staleJournal)) {
    out.cancelWriting();
    return fail(error, "cannot remove " + staleJournal);
  }
  if (!out.commit()) return fail(error, out.errorString());
  return true;
}

}  // namespace cantivo::document
