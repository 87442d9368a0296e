/*
 * Tests the recent-file list. LoadRecentFileList reads an ini with one path per line, and
 * SaveRecentFile merges the open documents with the old lines and writes them back.
 * recentFileEntries does that merge in memory, readRecentFileLines reads the file's fixed number
 * of lines, and addRecentFile moves an entry to the top. The fixture gives each test a temporary
 * folder and an ini path inside it. touch creates empty files because loading drops paths that do
 * not exist. kRecentFileCount limits loading, kRecentFileKept limits the merge, and
 * kRecentFileLines is the line count of the file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "shell/startup/recent_files.h"

namespace cantivo::shell {
namespace {

class RecentFilesTest : public ::testing::Test {
 protected:
  // Opening for writing creates the file empty; the QFile closes it when it goes out of scope.
  QString touch(const QString& name) {
    const QString p = dir.filePath(name);
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    return p;
  }
  void writeIni(const QByteArray& bytes) {
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QTemporaryDir dir;
  // Initialised from dir, which is declared first, so the folder exists when the path is built.
  QString ini = dir.filePath("0003.ini");
};

TEST_F(RecentFilesTest, SkipsEmptyAndMissingItemsAndKeepsTen) {
  // The list holds a.cvd, then a missing path, then a blank line, all with CR LF ends. The f files
  // that follow use LF only, so both line ends are read.
  QByteArray text = touch("a.cvd").toUtf8() + "\r\n" + dir.filePath("gone.cvd").toUtf8() + "\r\n\r\n";
  QStringList want{dir.filePath("a.cvd")};
  for (int i = 0; i < 12; ++i) {
    const QString p = touch(QString("f%1.cvd").arg(i));
    text += p.toUtf8() + "\n";
    // The expected list keeps a.cvd and then f files only up to kRecentFileCount; the missing and
    // blank lines take no place.
    if (want.size() < kRecentFileCount) want.append(p);
  }
  writeIni(text);
  EXPECT_EQ(LoadRecentFileList(ini), want);
}

TEST_F(RecentFilesTest, MissingFileGivesEmptyList) {
  EXPECT_TRUE(LoadRecentFileList(dir.filePath("none.ini")).isEmpty());
}

// A comma stays part of the path and surrounding quotes are removed. The repeated plain path is
// listed once, whatever its line end.
TEST_F(RecentFilesTest, LinesAreWholePathsWithQuotesDropped) {
  const QString comma = touch("x,y.cvd");
  const QString quoted = touch("quoted.cvd");
  const QString plain = touch("plain.cvd");
  writeIni(comma.toUtf8() + "\r\n\"" + quoted.toUtf8() + "\"\r\n" + plain.toUtf8() + "\n" +
           plain.toUtf8() + "\r\n");
  EXPECT_EQ(LoadRecentFileList(ini), (QStringList{comma, quoted, plain}));
}

// With old lines C, A and open documents A, B, the file holds B, A (newest open first), then C,
// since A is already listed. Empty CR LF lines follow, making 21 lines in all.
TEST_F(RecentFilesTest, OpenDocumentsGoFirstNewestFirstThenTheOldLinesIn21Lines) {
  writeIni("C\r\nA\r\n");
  ASSERT_TRUE(SaveRecentFile(ini, {"A", "B"}, "Untitled"));
  QFile f(ini);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QByteArray want = "B\r\nA\r\nC\r\n";
  for (int i = 0; i < 18; ++i) want += "\r\n";
  EXPECT_EQ(f.readAll(), want);
}

TEST(RecentFileEntries, AnUntitledOrEmptyEntryEndsItsWalk) {
  struct Case {
    const char* name;
    QStringList open;
    QStringList old;
    QStringList want;
  };
  // The open documents are walked from the newest, and an Untitled or empty entry stops that walk.
  // The old lines are then walked the same way. "untitled opened last" therefore adds no open
  // document, and "empty entries" stops the old walk before C. Repeats are listed once.
  const Case cases[] = {
      {"untitled opened last", {"A", "B", "Untitled"}, {"C", "A"}, {"C", "A"}},
      {"untitled opened first", {"Untitled", "A", "B"}, {"C"}, {"B", "A", "C"}},
      {"untitled in the old lines", {"A"}, {"B", "Untitled", "C"}, {"A", "B"}},
      {"empty entries", {"", "A"}, {"B", "", "C"}, {"A", "B"}},
      {"old list first empty", {"A"}, {"", "B"}, {"A"}},
      {"two then an old list", {"A", "B"}, {"C", "A"}, {"B", "A", "C"}},
      {"repeats", {"A", "A"}, {"A", "B", "B"}, {"A", "B"}},
      {"first run", {"A"}, {}, {"A"}},
      {"comma path", {"a,b.cvd"}, {"c.cvd"}, {"a,b.cvd", "c.cvd"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(recentFileEntries(c.open, "Untitled", c.old), c.want) << c.name;
  }
}

// The merge offers 15 open and 15 old names. The cut at kRecentFileKept leaves open14 first and
// old4 last, so all 15 open names fit and then five old ones.
TEST(RecentFileEntries, KeepsAtMostTwenty) {
  QStringList open;
  QStringList old;
  for (int i = 0; i < 15; ++i) open.append(QString("open%1").arg(i));
  for (int i = 0; i < 15; ++i) old.append(QString("old%1").arg(i));
  const QStringList list = recentFileEntries(open, "Untitled", old);
  ASSERT_EQ(list.size(), kRecentFileKept);
  EXPECT_EQ(list.first(), "open14");
  EXPECT_EQ(list.last(), "old4");
}

TEST_F(RecentFilesTest, FirstRunWritesTheOpenDocuments) {
  const QString a = touch("a.cvd");
  ASSERT_TRUE(SaveRecentFile(ini, {a}, "Untitled"));
  EXPECT_EQ(LoadRecentFileList(ini), QStringList{a});
}

TEST_F(RecentFilesTest, SavedListReadsBackIncludingCommasInPaths) {
  QStringList list{touch("x,y.cvd"), touch("plain.cvd")};
  ASSERT_TRUE(SaveRecentFile(ini, {list[1], list[0]}, "Untitled"));
  EXPECT_EQ(LoadRecentFileList(ini), list);
}

TEST_F(RecentFilesTest, UnwritableTargetIsReported) {
  QString error;
  // The folder does not exist, so the write fails and error is filled.
  EXPECT_FALSE(SaveRecentFile(dir.filePath("no/such/folder/0003.ini"), {"a"}, "Untitled", &error));
  EXPECT_FALSE(error.isEmpty());
}

// The file is read as far as its lines go, however long it is.
TEST_F(RecentFilesTest, OnlyTheFilesOwnLinesAreRead) {
  const QString a = touch("a.cvd");
  QByteArray text = a.toUtf8() + "\r\n";
  for (int i = 0; i < 20; ++i) text += "\r\n";
  const QString late = touch("late.cvd");
  for (int i = 0; i < 50000; ++i) text += late.toUtf8() + "\n";
  writeIni(text);
  QStringList lines;
  ASSERT_TRUE(readRecentFileLines(ini, &lines));
  EXPECT_EQ(lines.size(), kRecentFileLines);
  EXPECT_EQ(LoadRecentFileList(ini), QStringList{a});
}

// A name that holds a line end would be read back as two entries: it is left out.
TEST_F(RecentFilesTest, ANameWithALineEndIsNotListed) {
  const QString plain = touch("plain.cvd");
  // The newline is inside the file name itself. The name is not written, so the second line is
  // empty padding.
  const QString split = touch("two\nlines.cvd");
  ASSERT_TRUE(SaveRecentFile(ini, {plain, split}, "Untitled"));
  QStringList lines;
  ASSERT_TRUE(readRecentFileLines(ini, &lines));
  EXPECT_EQ(lines.size(), kRecentFileLines);
  EXPECT_EQ(lines.mid(0, 2), (QStringList{plain, QString()}));
}

// Moving an entry that is already there keeps the size at ten. Adding a new one to a full list
// drops the last entry, "9".
TEST(AddRecentFile, MovesToTopOnceAndCaps) {
  QStringList list;
  for (int i = 0; i < 10; ++i) list.append(QString::number(i));
  addRecentFile(list, "5");
  EXPECT_EQ(list.first(), "5");
  EXPECT_EQ(list.count("5"), 1);
  EXPECT_EQ(list.size(), 10);
  addRecentFile(list, "new");
  EXPECT_EQ(list.size(), 10);
  EXPECT_EQ(list.first(), "new");
  EXPECT_FALSE(list.contains("9"));
}

}  // namespace
}  // namespace cantivo::shell
