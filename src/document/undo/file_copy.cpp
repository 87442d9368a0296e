#include "document/undo/file_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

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

bool CopyFile(const QString& source, const QString& destination, QString* error,
              CopyDurability durability) {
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

  // Both write beside the destination and rename over it; only the durable one waits for the disk.
  QSaveFile durable(destination);
  durable.setDirectWriteFallback(false);
  QTemporaryFile scratch(QFileInfo(destination).absolutePath() + QStringLiteral("/.copy-XXXXXX"));
  const bool wait = durability == CopyDurability::kDurable;
  QFileDevice& out = wait ? static_cast<QFileDevice&>(durable) : static_cast<QFileDevice&>(scratch);
  const bool opened = wait ? durable.open(QIODevice::WriteOnly) : scratch.open();
  if (!opened) return fail(error, out.errorString());
  auto cancel = [&] {
    if (wait) durable.cancelWriting();
  };
  constexpr qint64 kChunk = 1 << 16;
  while (!in.atEnd()) {
    const QByteArray chunk = in.read(kChunk);
    if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
      cancel();
      return fail(error, in.errorString());
    }
    if (out.write(chunk) != chunk.size()) {
      cancel();
      return fail(error, out.errorString());
    }
  }
  // The source may have been written to while it was read.
  if (QFile::exists(journalPathOf(source))) {
    cancel();
    return fail(error, "a write began on " + source + " during the copy");
  }
  const QString staleJournal = journalPathOf(destination);
  if (QFile::exists(staleJournal) && !QFile::remove(staleJournal)) {
    cancel();
    return fail(error, "cannot remove " + staleJournal);
  }
  if (wait) {
    if (!durable.commit()) return fail(error, durable.errorString());
    return true;
  }
  if (!scratch.flush()) return fail(error, scratch.errorString());
  scratch.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  if (std::rename(QFile::encodeName(scratch.fileName()).constData(),
                  QFile::encodeName(destination).constData()) != 0) {
    return fail(error, "cannot replace " + destination + ": " + QString::fromLocal8Bit(std::strerror(errno)));
  }
  scratch.setAutoRemove(false);  // it is the destination now
  return true;
}

}  // namespace cantivo::document
