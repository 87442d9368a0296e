#pragma once

#include <QString>

namespace cantivo::document {

// Whole-file copy of a document file: the destination afterwards holds exactly the source's
// bytes and is replaced as a whole (written beside it, then renamed over it).
//
// A document file is only copied when it is complete: while the store has a write in
// progress on the source (its "-journal" side file exists) the copy is refused. A
// destination that this process holds open as a database is refused too, and a stale
// journal left beside the destination is removed so it can never be rolled into the copy.
// Copying a file onto itself succeeds without touching it.
//
// kDurable waits until the disk holds the copy; kScratch (working copies, snapshots, upgrade
// scratch files: nothing reads them after the machine stops) hands the bytes to the system and
// renames without waiting, which still replaces the destination whole if the process dies.
enum class CopyDurability { kDurable, kScratch };
bool CopyFile(const QString& source, const QString& destination, QString* error = nullptr,
              CopyDurability durability = CopyDurability::kDurable);

// The store's side file of a document during a write.
QString journalPathOf(const QString& path);

}  // namespace cantivo::document
