/*
 * Cleans the work folder of working copies, side files and undo snapshots whose numbered claim no
 * running process holds, judging each number by trying to take that claim itself.
 */
#include "document/open/abandoned_copies.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "document/undo/file_copy.h"
#include "platform/files/process_lock.h"

namespace cantivo::document {

int removeAbandonedWorkingCopies(const QString& docFolder) {
  const QDir dir(docFolder);
  if (!dir.exists()) return 0;
  static const QRegularExpression workingCopy(QStringLiteral("^(\\d{1,9})\\.(tmp|lock)$"));
  const QStringList all = dir.entryList(QDir::Files | QDir::Hidden);
  QStringList numbers;
  for (const QString& name : all) {
    const QRegularExpressionMatch match = workingCopy.match(name);
    // A number seen as both "12.tmp" and "12.lock" is kept once; a name such as "12.tmp.bak" does
    // not match.
    if (match.hasMatch() && !numbers.contains(match.captured(1))) numbers.append(match.captured(1));
  }
  int removed = 0;
  for (const QString& number : numbers) {
    platform::ProcessLock claim(dir.filePath(number + QStringLiteral(".lock")));
    if (!claim.tryLock()) continue;  // a living process works on it
    const QString copy = dir.filePath(number + QStringLiteral(".tmp"));
    for (const QString& file : {copy, journalPathOf(copy)}) removed += QFile::remove(file) ? 1 : 0;
    // The underscore ends the number: for 12 this matches "t12_3.udo" but not "t123_1.udo".
    const QRegularExpression snapshot(QStringLiteral("^t%1_\\d+\\.udo$").arg(number));
    for (const QString& name : all) {
      if (snapshot.match(name).hasMatch()) removed += QFile::remove(dir.filePath(name)) ? 1 : 0;
    }
    claim.unlock();
  }
  return removed;
}

}  // namespace cantivo::document
