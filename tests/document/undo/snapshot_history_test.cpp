/*
 * Exercises SnapshotHistory, which lists snapshot files as display lines of a padded name, "|" and
 * a short local time. byName orders the lines by name and byTime newest first. fileNameOf takes
 * the name back out of a line, and read collects only plain files ending in ".udo" from a folder.
 */
#include "document/undo/snapshot_history.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace cantivo::document {
namespace {

// Fixed UTC times that differ only in the minute, so the order by time is known.
QDateTime at(int minute) { return QDateTime(QDate(2026, 12, 1), QTime(10, minute), Qt::UTC); }

// The expected text uses the system locale, as the lines themselves must, so the check holds on
// any machine.
QString timeText(int minute) { return QLocale::system().toString(at(minute), QLocale::ShortFormat); }

// Shorter names are padded with spaces to the longest name's length: "t0_1.udo" gets two to match
// the ten characters of "t12_19.udo". By name, "t12" sorts before "t3", and by time minute 9 comes
// first.
TEST(SnapshotHistoryTest, LinesArePaddedNamesAndTimes) {
  const auto h = SnapshotHistory::fromEntries(
      {{"t0_1.udo", at(5)}, {"t12_19.udo", at(1)}, {"t3_4.udo", at(9)}});
  EXPECT_EQ(h.byName(), (QStringList{"t0_1.udo  |" + timeText(5), "t12_19.udo|" + timeText(1),
                                     "t3_4.udo  |" + timeText(9)}));
  EXPECT_EQ(h.byTime(), (QStringList{"t3_4.udo  |" + timeText(9), "t0_1.udo  |" + timeText(5),
                                     "t12_19.udo|" + timeText(1)}));
}

TEST(SnapshotHistoryTest, FileNameOfALine) {
  EXPECT_EQ(SnapshotHistory::fileNameOf("t0_1.udo  |1/12/26 10:05"), "t0_1.udo");
  EXPECT_EQ(SnapshotHistory::fileNameOf("t0_1.udo"), "t0_1.udo");
  EXPECT_EQ(SnapshotHistory::fileNameOf(""), "");
}

TEST(SnapshotHistoryTest, ReadsOnlySnapshotFilesOfTheFolder) {
  QTemporaryDir dir;
  for (const char* name : {"t1_0.udo", "t0_3.udo", "0.tmp", "t2_2.UDO.bak"}) {
    QFile f(dir.path() + '/' + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    // Reopened because the modification time can be set only on an open file.
    f.open(QIODevice::ReadWrite);
    // t1_0.udo gets minute 1 and every other file gets minute 30, so t0_3.udo is the newest
    // snapshot.
    f.setFileTime(at(name[1] == '1' ? 1 : 30), QFileDevice::FileModificationTime);
  }
  // A folder with a snapshot-like name must be skipped too, like the uppercase and ".tmp" files.
  QDir(dir.path()).mkdir("sub.udo");
  const auto h = SnapshotHistory::read(dir.path());
  ASSERT_EQ(h.entries().size(), 2u);
  EXPECT_EQ(h.entries()[0].fileName, "t0_3.udo");
  EXPECT_EQ(h.entries()[1].fileName, "t1_0.udo");
  EXPECT_EQ(SnapshotHistory::fileNameOf(h.byTime().front()), "t0_3.udo");
  // A folder that does not exist gives an empty history rather than an error.
  EXPECT_TRUE(SnapshotHistory::read(dir.path() + "/none").entries().empty());
}

}  // namespace
}  // namespace cantivo::document
