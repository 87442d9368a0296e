#pragma once

#include <QString>

namespace cantivo::document {

// The undo snapshot files of the "doc" folder. A snapshot is named after the working copy it
// was taken from ("t" + working-copy number + "_" + slot + ".udo"), so it stays with its
// document whatever happens to the tabs before it.
class SnapshotStore {
 public:
  explicit SnapshotStore(QString folder = defaultFolder());

  // "doc" under the program folder.
  static QString defaultFolder();

  const QString& folder() const { return folder_; }
  static QString fileName(int workingCopyNumber, int snapshotNumber);
  QString path(int workingCopyNumber, int snapshotNumber) const;

  // Copies the working copy into the snapshot's file; false (with a reason) when the copy failed.
  bool store(const QString& workingCopy, int workingCopyNumber, int snapshotNumber,
             QString* error = nullptr) const;

  // The path of a file of the folder named by a listing entry; empty for anything that is
  // not a plain "*.udo" name of this folder.
  QString fileInFolder(const QString& name) const;

 private:
  QString folder_;
};

}  // namespace cantivo::document
