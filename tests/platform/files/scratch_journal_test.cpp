/*
 * Tests ScratchJournal and further AtomicFile cases. A journal started on a home folder lets a
 * later sweep of that folder remove the scratch file a killed writer left, while sparing
 * lookalikes. The AtomicFile cases cover writing through symbolic links and a 255-byte name. They
 * also cover refusing read-only and hard-linked targets with the kind of failure. Dot-named files
 * are counted after each case to show no scratch file is left behind.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/files/atomic_file.h"
#include "platform/files/scratch_journal.h"
#include "support/test_files.h"

namespace cantivo::platform {
namespace {

// Keeps only dot-named files, the form the scratch files and the lookalike take here.
QStringList hiddenIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).filter(QRegularExpression("^\\."));
}

// A process killed in the middle of a write leaves its scratch file; the next one to start a
// journal in the same folder removes it, and nothing that only looks like one.
TEST(ScratchJournal, AKilledWritersScratchFileGoesWithTheNextStartAndOnlyIt) {
  QTemporaryDir home;
  QTemporaryDir out;
  const QString target = out.filePath(QStringLiteral("song.pdf"));
  test_support::writeFile(target, "earlier");
  // Named like a scratch file of song.pdf but recorded by no journal, so sweep must leave it.
  const QString stranger = out.filePath(QStringLiteral(".song.pdf.Ab12Cd"));
  test_support::writeFile(stranger, "someone else's");
  const pid_t child = ::fork();
  if (child == 0) {
    ScratchJournal::start(home.path());
    AtomicFileTarget half(target);
    half.write("half a file");
    ::_exit(half.scratchPath().isEmpty() ? 1 : 0);  // ends as a kill would: nothing tidied
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_EQ(WEXITSTATUS(status), 0);
  // The lookalike plus the child's unfinished scratch file.
  ASSERT_EQ(hiddenIn(out.path()).size(), 2);
  // sweep returns how many files it removed: only the child's.
  EXPECT_EQ(ScratchJournal::sweep(home.path()), 1);
  EXPECT_EQ(hiddenIn(out.path()), QStringList{QFileInfo(stranger).fileName()});
  // No journal file is left in home after the sweep.
  EXPECT_EQ(hiddenIn(home.path()), QStringList());
  EXPECT_EQ(test_support::readFile(target), "earlier");
}

TEST(AtomicFile, LinksAreFollowedAndLongNamesGetAScratchNameWithinTheLimit) {
  QTemporaryDir folder;
  const QString real = folder.filePath(QStringLiteral("real.bin"));
  const QString link = folder.filePath(QStringLiteral("link.bin"));
  test_support::writeFile(real, "earlier");
  ASSERT_TRUE(QFile::link(real, link));
  ASSERT_TRUE(writeFileAtomically(link, "through the link"));
  // The link remains a link: the new bytes went to the file it points to, not over the link.
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(test_support::readFile(real), "through the link");
  // A link that leads nowhere yet: the file it names is made.
  const QString dangling = folder.filePath(QStringLiteral("dangling.bin"));
  ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("made.bin")), dangling));
  ASSERT_TRUE(writeFileAtomically(dangling, "made"));
  EXPECT_EQ(test_support::readFile(folder.filePath(QStringLiteral("made.bin"))), "made");
  EXPECT_TRUE(QFileInfo(dangling).isSymLink());

  // 251 + 4 = 255 bytes, the usual name length limit, so the scratch name cannot simply extend the
  // target's name.
  const QString longest = folder.filePath(QString(251, u'x') + QStringLiteral(".pdf"));  // 255 bytes
  ASSERT_TRUE(writeFileAtomically(longest, "long")) << "a name of 255 bytes";
  EXPECT_EQ(test_support::readFile(longest), "long");
  EXPECT_EQ(hiddenIn(folder.path()), QStringList());
}

TEST(AtomicFile, ReadOnlyAndHardLinkedFilesAreRefusedWithTheirKind) {
  QTemporaryDir folder;
  const QString locked = folder.filePath(QStringLiteral("locked.bin"));
  test_support::writeFile(locked, "kept");
  // Read-only for everyone, so the write must be refused as kReadOnly rather than replaced by a
  // rename.
  QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
  const QString linked = folder.filePath(QStringLiteral("linked.bin"));
  test_support::writeFile(linked, "kept");
  // Gives the file a second name; replacing linked by rename would split the two names apart,
  // hence kHardLinked.
  ASSERT_EQ(::link(QFile::encodeName(linked).constData(), QFile::encodeName(folder.filePath("other name")).constData()), 0);
  const struct {
    QString path;
    WriteFailure kind;
  } cases[] = {{locked, WriteFailure::kReadOnly}, {linked, WriteFailure::kHardLinked}};
  for (const auto& c : cases) {
    QString why;
    WriteFailure kind = WriteFailure::kNone;
    EXPECT_FALSE(writeFileAtomically(c.path, "new", &why, &kind));
    EXPECT_EQ(kind, c.kind) << why.toStdString();
    EXPECT_EQ(test_support::readFile(c.path), "kept");
  }
  // The second name still reads the old bytes.
  EXPECT_EQ(test_support::readFile(folder.filePath("other name")), "kept");
  EXPECT_EQ(hiddenIn(folder.path()), QStringList());
}

}  // namespace
}  // namespace cantivo::platform
