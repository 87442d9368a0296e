/*
 * Closes any open database first, then copies the source file over the working copy unless both
 * resolve to the same absolute path, then opens the working copy as a scratch database; when
 * anything fails, error gets the message and no database stays open.
 */
#include "document/open/plain_loader.h"

#include <QDir>
#include <QFileInfo>

#include "document/undo/file_copy.h"
#include "platform/db/db_error.h"

namespace cantivo::document {

bool PlainDocumentLoader::loaddata(const QString& path, const QString& workingCopy,
                                   QString* error) {
  db_.reset();
  const bool same = QFileInfo(path).absoluteFilePath() == QFileInfo(workingCopy).absoluteFilePath();
  if (!same && !CopyFile(path, workingCopy, error, CopyDurability::kScratch)) return false;
  try {
    db_.emplace(db::Database::open(workingCopy.toStdString(), db::Database::Durability::kScratch));
  } catch (const db::DbError& e) {
    if (error) *error = QString::fromStdString(e.what());
    return false;
  }
  return true;
}

}  // namespace cantivo::document
