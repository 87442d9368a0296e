/*
 * Exercises ProcessLock on a file path. It admits one holder at a time, both in this process and
 * across processes, and removes the file on unlock. It refuses a path whose folder is missing and
 * takes over a killed holder's lock. It also keeps out a QLockFile on the same path, and is kept
 * out by one. The fork test reads the holder back with QLockFile::getLockInfo, so the lock file
 * must be written in the format QLockFile reads.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include "platform/files/process_lock.h"

namespace cantivo::platform {
namespace {

TEST(ProcessLock, OneHolderAtATimeAndTheFileGoesWithTheLock) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("0.lock"));
  ProcessLock first(path);
  ASSERT_TRUE(first.tryLock());
  EXPECT_TRUE(first.isLocked());
  EXPECT_TRUE(first.tryLock()) << "taking a lock already held is a no-op";

  // Another holder in this same process, as a second open-document list is, is refused.
  ProcessLock second(path);
  EXPECT_FALSE(second.tryLock());
  EXPECT_FALSE(second.isLocked());

  first.unlock();
  EXPECT_FALSE(first.isLocked());
  // Unlock removes the file, which frees the path for the second lock below.
  EXPECT_FALSE(QFile::exists(path));
  ASSERT_TRUE(second.tryLock());
  {
    // Making a lock and destroying it without tryLock must create no file; the folder is checked
    // empty below.
    const ProcessLock gone(folder.filePath(QStringLiteral("1.lock")));
  }
  second.unlock();
  EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST(ProcessLock, AFolderThatIsNotThereRefusesTheLock) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  ProcessLock lock(folder.filePath(QStringLiteral("missing/0.lock")));
  EXPECT_FALSE(lock.tryLock());
  EXPECT_FALSE(lock.isLocked());
}

// The lock of a killed process is taken over; the file then names the new holder, as QLockFile
// reads it.
TEST(ProcessLock, TheLockOfAKilledProcessIsTakenOverAndNamesItsNewHolder) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("cantivo.lock"));
  // The pipe makes the parent wait until the child has really taken the lock; without it the
  // parent could take the lock first.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ProcessLock held(path);
    // The child reports the outcome through the pipe, then pause keeps it alive and holding the
    // lock until the parent kills it.
    const char taken = held.tryLock() ? 'y' : 'n';
    (void)::write(ready[1], &taken, 1);
    ::pause();
    ::_exit(0);
  }
  char taken = 0;
  ASSERT_EQ(::read(ready[0], &taken, 1), 1);
  ::close(ready[0]);
  ::close(ready[1]);
  ASSERT_EQ(taken, 'y');
  ProcessLock mine(path);
  EXPECT_FALSE(mine.tryLock()) << "held by a living process";
  qint64 pid = 0;
  QString host, app;
  // getLockInfo reads pid, host and application name from the file; the pid must be the child's
  // while it lives.
  ASSERT_TRUE(QLockFile(path).getLockInfo(&pid, &host, &app));
  EXPECT_EQ(pid, child);

  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  // SIGKILL gives the child no chance to unlock, so the takeover must judge the recorded holder
  // dead.
  ASSERT_TRUE(QFile::exists(path)) << "a killed holder leaves its file";
  ASSERT_TRUE(mine.tryLock());
  ASSERT_TRUE(QLockFile(path).getLockInfo(&pid, &host, &app));
  EXPECT_EQ(pid, QCoreApplication::applicationPid());
  EXPECT_EQ(host, QSysInfo::machineHostName());
  EXPECT_EQ(app, QStringLiteral("files_test"));
}

// What a holder left, longer or shorter than this process's lines, is replaced by them alone.
TEST(ProcessLock, ALeftFileNamesOnlyItsNewHolder) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("cantivo.lock"));
  // The leftovers are empty, shorter and far longer than what ProcessLock writes; the long one
  // shows the file is truncated, not overwritten in place.
  for (const QByteArray& left : {QByteArray(), QByteArray("7\n"), QByteArray(4096, 'x')}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(left);
    file.close();
    ProcessLock mine(path);
    ASSERT_TRUE(mine.tryLock());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    // Four pieces: pid first, host third, and an empty piece after the final newline; any leftover
    // tail would add pieces.
    ASSERT_EQ(lines.size(), 4) << left.size();
    EXPECT_EQ(lines[0].toLongLong(), QCoreApplication::applicationPid());
    EXPECT_EQ(lines[2], QSysInfo::machineHostName().toUtf8());
    EXPECT_TRUE(lines[3].isEmpty());
  }
}

// Both kinds of lock keep each other out, whichever holds the path first.
TEST(ProcessLock, AQLockFileAndAProcessLockRefuseEachOther) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("cantivo.lock"));
  {
    QLockFile theirs(path);
    // A stale time of 0 stops QLockFile from treating the other lock as stale and removing it.
    theirs.setStaleLockTime(0);
    ASSERT_TRUE(theirs.tryLock(0));
    ProcessLock mine(path);
    EXPECT_FALSE(mine.tryLock());
  }
  ProcessLock mine(path);
  ASSERT_TRUE(mine.tryLock());
  QLockFile theirs(path);
  theirs.setStaleLockTime(0);
  EXPECT_FALSE(theirs.tryLock(0));
  // LockFailedError shows QLockFile saw a held lock rather than failing for another reason.
  EXPECT_EQ(theirs.error(), QLockFile::LockFailedError);
}

}  // namespace
}  // namespace cantivo::platform
