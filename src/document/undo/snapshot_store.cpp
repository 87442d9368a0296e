/*
 * Names, writes and resolves undo snapshot files in one folder. A snapshot number maps to its ring
 * slot, so storing snapshot 23 of working copy 5 overwrites t5_3.udo, the file snapshot 3 used.
 * fileInFolder turns a name picked in the history back into a path.
 */
#include "document/undo/snapshot_store.h"

#include <QDir>

#include "document/undo/file_copy.h"
#include "document/undo/undo_state.h"
#include "platform/files/program_folder.h"

namespace cantivo::document {

// Cleaning drops a trailing "/" (as in "doc/"), so joining with '/' in path() never doubles the
// separator.
SnapshotStore::SnapshotStore(QString folder) : folder_(QDir::cleanPath(std::move(folder))) {}

QString SnapshotStore::defaultFolder() { return platform::programPath("doc/"); }

QString SnapshotStore::fileName(int workingCopyNumber, int snapshotNumber) {
  return QStringLiteral("t%1_%2.udo").arg(workingCopyNumber).arg(snapshotSlot(snapshotNumber));
}

QString SnapshotStore::path(int workingCopyNumber, int snapshotNumber) const {
  return folder_ + '/' + fileName(workingCopyNumber, snapshotNumber);
}

bool SnapshotStore::store(const QString& workingCopy, int workingCopyNumber, int snapshotNumber,
                          QString* error) const {
  // mkpath also succeeds when the folder already exists; it makes the folder again if it was
  // removed.
  if (!QDir().mkpath(folder_)) {
    if (error) *error = "cannot create " + folder_;
    return false;
  }
  return CopyFile(workingCopy, path(workingCopyNumber, snapshotNumber), error, CopyDurability::kScratch);
}

QString SnapshotStore::fileInFolder(const QString& name) const {
  const QString trimmed = name.trimmed();
  // Rejects separators and a leading dot, so "../x.udo" or "sub/x.udo" cannot reach outside the
  // folder; the extension check ignores case.
  if (trimmed.isEmpty() || trimmed.contains('/') || trimmed.contains('\\') ||
      trimmed.startsWith('.') || !trimmed.endsWith(QLatin1String(".udo"), Qt::CaseInsensitive)) {
    return {};
  }
  return folder_ + '/' + trimmed;
}

}  // namespace cantivo::document
