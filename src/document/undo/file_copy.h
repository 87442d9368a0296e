#pragma once

#include <QString>

#include <functional>

#include "platform/files/atomic_file.h"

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

// The copy itself: the source's bytes through `out`, committed. `beforeReplace`, when set, sees the complete scratch file before it
// replaces the target; false abandons the copy there, as a crash would.
bool copyThrough(const QString& source, platform::AtomicFileTarget& out, QString* error = nullptr,
                 const std::function<bool(const QString&)>& beforeReplace = {});

// A working copy of this process whose name went (its folder removed) while it is open:
// written back under its name from the open file, its folder made again, and kept open. A copy
// from such a file does this first. True when the file is there (again).
bool restoreRemovedFile(const QString& path, QString* error = nullptr);

// True when both name one file (after links), or the same cleaned path when one is missing.
bool samePath(const QString& a, const QString& b);

// The store's side file of a document during a write.
QString journalPathOf(const QString& path);

}  // namespace cantivo::document
