#pragma once

#include <QByteArray>
#include <QString>

namespace cantivo::platform {

// The scratch files a process has in flight, listed in a file of its own in a shared folder
// (".scratch-XXXXXX", held with a lock for as long as the process lives). A process that
// ends without tidying up (a kill, a crash) leaves its list unheld; the next process that
// starts a journal in that folder removes the files on it, and only those. A process that
// never starts one keeps no list. Safe across threads.
class ScratchJournal {
 public:
  // Removes the scratch files of every unheld list of `folder`, then starts this process's
  // own list there. Later calls change nothing.
  static void start(const QString& folder);
  // A name about to be made (before it exists), and the same name once it is gone or is
  // no longer scratch (renamed into place, or never made).
  static void note(const QByteArray& path);
  static void forget(const QByteArray& path);
  // Removes what the unheld lists of `folder` name; returns how many files went.
  static int sweep(const QString& folder);
};

// Six random letters and digits for a new name; safe across threads.
QByteArray randomNameLetters();

}  // namespace cantivo::platform
