#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "shell/startup/recent_files.h"

namespace cantivo::shell {
namespace {

class RecentFilesTest : public ::testing::Test {
 protected:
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
  QString ini = dir.filePath("0003.ini");
};

TEST_F(RecentFilesTest, SkipsEmptyAndMissingItemsAndKeepsTen) {
  QByteArray text = touch("a.cvd").toUtf8() + "," + dir.filePath("gone.cvd").toUtf8() + ",,\r\n";
  QStringList want{dir.filePath("a.cvd")};
  for (int i = 0; i < 12; ++i) {
    const QString p = touch(QString("f%1.cvd").arg(i));
    text += p.toUtf8() + "\n";
    if (want.size() < kRecentFileCount) want.append(p);
  }
  writeIni(text);
  EXPECT_EQ(LoadRecentFileList(ini), want);
}

TEST_F(RecentFilesTest, MissingFileGivesEmptyList) {
  EXPECT_TRUE(LoadRecentFileList(dir.filePath("none.ini")).isEmpty());
}

TEST_F(RecentFilesTest, SavedListReadsBackIncludingCommasInPaths) {
  QStringList list{touch("x,y.cvd"), touch("plain.cvd")};
  ASSERT_TRUE(SaveRecentFile(ini, list));
  EXPECT_EQ(LoadRecentFileList(ini), list);
}

TEST_F(RecentFilesTest, UnwritableTargetIsReported) {
  QString error;
  EXPECT_FALSE(SaveRecentFile(dir.filePath("no/such/folder/0003.ini"), {"a"}, &error));
  EXPECT_FALSE(error.isEmpty());
}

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
