/*
 * Tests ScratchFolder, the atomic write helpers and seedProgramFolder. ScratchFolder makes a
 * per-run folder under a parent; on creation it removes folders of its prefix whose .held file
 * nobody holds. writeFileAtomically and AtomicFileTarget write to a scratch file and replace the
 * target only once the write completes. seedProgramFolder is run from many threads at once.
 * Failing writes are provoked in a forked child under a file size limit.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/files/atomic_file.h"
#include "platform/files/program_folder.h"
#include "platform/files/scratch_folder.h"
#include "support/test_files.h"

namespace cantivo::platform {
namespace {

using test_support::readFile;
using test_support::writeFile;

// Hidden entries are listed too, so a leftover dot-named scratch file shows up in the comparisons.
QStringList entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

TEST(ScratchFolder, HeldFoldersStayAndAbandonedOnesGo) {
  QTemporaryDir parent;
  ASSERT_TRUE(parent.isValid());
  // Left by a killed run: its lock file is there but nobody holds it.
  const QString abandoned = parent.filePath(QStringLiteral("job-abandoned"));
  writeFile(abandoned + QStringLiteral("/copy.cvd"), "old copy");
  // An empty .held with no holder marks this folder as abandoned.
  writeFile(abandoned + QStringLiteral("/.held"), "");
  // Not made by a scratch folder (no lock file), or of another prefix: left alone.
  writeFile(parent.filePath(QStringLiteral("job-unheld/file")), "x");
  writeFile(parent.filePath(QStringLiteral("other-abandoned/.held")), "");

  auto first = std::make_unique<ScratchFolder>(parent.path(), QStringLiteral("job"));
  ASSERT_TRUE(first->isValid());
  writeFile(first->filePath(QStringLiteral("copy.cvd")), "first");
  // Making first swept the abandoned folder of its prefix, but not the one without .held or the
  // one with another prefix.
  EXPECT_FALSE(QFile::exists(abandoned));
  EXPECT_TRUE(QFile::exists(parent.filePath(QStringLiteral("job-unheld/file"))));
  EXPECT_TRUE(QFile::exists(parent.filePath(QStringLiteral("other-abandoned"))));

  // A second holder (another run at the same time) never removes the first one's files.
  {
    const ScratchFolder second(parent.path(), QStringLiteral("job"));
    ASSERT_TRUE(second.isValid());
    // Each holder gets its own folder, and second does not sweep first's, because first's .held is
    // still held.
    EXPECT_NE(second.path(), first->path());
    EXPECT_EQ(readFile(first->filePath(QStringLiteral("copy.cvd"))), "first");
  }
  const QString firstPath = first->path();
  // Destroying the holder removes its folder with its contents.
  first.reset();
  EXPECT_FALSE(QFile::exists(firstPath));
}

// Runs `write` in a child process whose files may not grow past `limit` bytes; its result.
bool inChildWithFileSizeLimit(rlim_t limit, const std::function<bool()>& write) {
  const pid_t child = ::fork();
  if (child == 0) {
    // Soft and hard limits are equal. A write past the limit raises SIGXFSZ, which by default ends
    // the child, so WIFEXITED is false and the write counts as failed. _exit skips the forked
    // copy's destructors.
    const rlimit l{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &l);
    ::_exit(write() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(AtomicFile, AFailedWriteKeepsTheEarlierFileAndLeavesNoScratchFile) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString target = folder.filePath(QStringLiteral("out.bin"));
  struct Case {
    const char* name;
    rlim_t limit;
    qsizetype size;
    bool written;
  };
  const Case cases[] = {
      {"fits", 1 << 20, 50'000, true},
      {"cut short by a full disk", 4096, 50'000, false},
      {"no room at all", 0, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(target, "earlier");
    const QByteArray bytes(c.size, 'm');
    const bool ok = inChildWithFileSizeLimit(c.limit, [&] { return writeFileAtomically(target, bytes); });
    EXPECT_EQ(ok, c.written);
    EXPECT_EQ(readFile(target), c.written ? bytes : QByteArray("earlier"));
    // Only out.bin is left, so a failed write removed its scratch file too.
    EXPECT_EQ(entries(folder.path()), QStringList{QStringLiteral("out.bin")});
  }
  QString why;
  // A missing parent folder fails, and the reason comes back through the optional out-parameter.
  EXPECT_FALSE(writeFileAtomically(folder.filePath(QStringLiteral("missing/out.bin")), "x", &why));
  EXPECT_TRUE(why.contains(QLatin1String("cannot write"))) << why.toStdString();
}

TEST(AtomicFile, ATargetIsReplacedOnlyOnCommit) {
  QTemporaryDir folder;
  const QString target = folder.filePath(QStringLiteral("out.pdf"));
  writeFile(target, "earlier");
  {
    // Destroying a target without commit discards its scratch file and leaves the earlier file
    // untouched.
    const AtomicFileTarget abandoned(target);
    ASSERT_FALSE(abandoned.scratchPath().isEmpty());
    writeFile(abandoned.scratchPath(), "half");
  }
  EXPECT_EQ(readFile(target), "earlier");
  EXPECT_EQ(entries(folder.path()), QStringList{QStringLiteral("out.pdf")});
  AtomicFileTarget out(target);
  writeFile(out.scratchPath(), "whole");
  ASSERT_TRUE(out.commit());
  EXPECT_EQ(readFile(target), "whole");
  EXPECT_EQ(entries(folder.path()), QStringList{QStringLiteral("out.pdf")});
}

// Two first starts at once both seed the folder; neither fails on a file the other made.
TEST(ProgramFolderSeeding, StartsAtOnceAllSucceed) {
  QTemporaryDir share;
  // Three hundred 2000-byte files give the starts enough work to overlap.
  for (int i = 0; i < 300; ++i)
    writeFile(share.filePath(QStringLiteral("seed/file%1.txt").arg(i)), QByteArray(2000, char('a' + i % 26)));
  qputenv("CANTIVO_SHARE", share.path().toUtf8());
  for (int round = 0; round < 5; ++round) {
    QTemporaryDir home;
    qputenv("CANTIVO_HOME", home.path().toUtf8());
    // Each thread counts itself in and spins until all eight have arrived, so the seedings begin
    // at nearly the same moment.
    std::atomic<int> waiting{8};
    std::atomic<int> failed{0};
    std::vector<std::thread> starts;
    for (int t = 0; t < 8; ++t) {
      starts.emplace_back([&] {
        --waiting;
        while (waiting > 0) std::this_thread::yield();
        QString why;
        if (!seedProgramFolder(&why)) ++failed;
      });
    }
    for (std::thread& s : starts) s.join();
    // Any start that failed on a file another thread had already made is counted here.
    EXPECT_EQ(failed, 0) << round;
    // Every 37th file is checked for full content; the count then shows that no scratch files
    // remain beside the 300.
    for (int i = 0; i < 300; i += 37)
      EXPECT_EQ(readFile(home.filePath(QStringLiteral("seed/file%1.txt").arg(i))), QByteArray(2000, char('a' + i % 26)));
    EXPECT_EQ(entries(home.filePath(QStringLiteral("seed"))).size(), 300);
  }
  // Unset so later tests do not see folders the QTemporaryDirs have removed.
  qunsetenv("CANTIVO_HOME");
  qunsetenv("CANTIVO_SHARE");
}

}  // namespace
}  // namespace cantivo::platform
