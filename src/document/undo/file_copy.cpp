/*
 * Copies a document file whole through an AtomicFileTarget, refusing while the store's journal
 * side file shows a write in progress on the source, or while this process holds the destination
 * open as a database. CopyFile picks the target's durability and treats a copy onto itself as
 * done. copyThrough reads in chunks, checks the byte count, checks the journal again, lets the
 * caller inspect or veto the scratch file, removes a stale destination journal and then commits.
 * Every copy first calls restoreRemovedFile on its source.
 */
#include "document/undo/file_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/db/database.h"

namespace cantivo::document {
namespace {

// Stores the reason only when the caller gave a place for it. It always returns false, so each
// failure path is a single return.
bool fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

QString journalPathOf(const QString& path) { return path + "-journal"; }

bool samePath(const QString& a, const QString& b) {
  // canonicalFilePath resolves links but is empty for a missing file, so when either file is
  // missing both are compared as cleaned absolute paths instead.
  const QFileInfo fa(a), fb(b);
  if (fa.exists() && fb.exists()) return fa.canonicalFilePath() == fb.canonicalFilePath();
  return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

bool copyThrough(const QString& source, platform::AtomicFileTarget& out, QString* error,
                 const std::function<bool(const QString&)>& beforeReplace) {
  if (db::Database::isFileOpen(out.targetPath().toStdString())) {
    return fail(error, "destination is open: " + out.targetPath());
  }
  QFile in(source);
  // The result is not checked here: a source that could not be brought back is caught by the
  // exists check two lines below.
  restoreRemovedFile(source);
  if (QFile::exists(journalPathOf(source))) return fail(error, "a write is in progress on " + source);
  if (!in.exists()) return fail(error, "source missing: " + source);
  if (!in.open(QIODevice::ReadOnly)) return fail(error, in.errorString());
  if (out.scratchPath().isEmpty()) return fail(error, out.error());
  constexpr qint64 kChunk = 1 << 16;
  qint64 copied = 0;
  while (!in.atEnd()) {
    const QByteArray chunk = in.read(kChunk);
    // An empty read with no error ends the loop; the size check after it then decides whether the
    // copy is whole.
    if (chunk.isEmpty() && in.error() != QFileDevice::NoError) return fail(error, in.errorString());
    if (chunk.isEmpty()) break;
    if (!out.write(chunk)) return fail(error, out.error());
    copied += chunk.size();
  }
  // Catches a short copy, for example 70000 bytes written from a file whose size is now 131072.
  if (copied != in.size()) return fail(error, "the copy of " + source + " is incomplete");
  // The source may have been written to while it was read.
  if (QFile::exists(journalPathOf(source))) return fail(error, "a write began on " + source + " during the copy");
  if (beforeReplace && !beforeReplace(out.scratchPath())) {
    // Abandoning drops the scratch file, so the target keeps its old bytes.
    out.abandon();
    return fail(error, "the copy was interrupted before " + out.targetPath() + " was replaced");
  }
  // A journal left beside the destination would be rolled into the new file when it opens.
  const QString staleJournal = journalPathOf(out.targetPath());
  if (QFile::exists(staleJournal) && !QFile::remove(staleJournal)) return fail(error, "cannot remove " + staleJournal);
  return out.commit(error);
}

bool CopyFile(const QString& source, const QString& destination, QString* error,
              CopyDurability durability) {
  if (source.isEmpty() || destination.isEmpty()) return fail(error, "empty path");
  if (samePath(source, destination)) {
    // Nothing is written; the result only reports whether the source is there.
    return QFile::exists(source) || fail(error, "source missing: " + source);
  }
  platform::AtomicFileTarget out(destination, durability == CopyDurability::kDurable
                                                  ? platform::AtomicFileTarget::Durability::kToDisk
                                                  : platform::AtomicFileTarget::Durability::kNoWait);
  return copyThrough(source, out, error);
}

bool restoreRemovedFile(const QString& path, QString* error) {
  // A missing file is first asked back from the database layer by name; only when that also fails
  // is it an error.
  return QFile::exists(path) || db::Database::restoreName(path.toStdString()) || fail(error, "source missing: " + path);
}

}  // namespace cantivo::document
