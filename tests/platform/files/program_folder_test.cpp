/*
 * Tests the program folder rooted at CANTIVO_HOME. It checks how programPath turns backslashed,
 * mixed-case names into paths under that folder. It also checks how seedProgramFolder copies files
 * from CANTIVO_SHARE without overwriting any the user already has. The fixture points both
 * variables at fresh temporary folders before each test.
 */
#include "platform/files/program_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/test_files.h"

using namespace cantivo::platform;

namespace {

using cantivo::test_support::readFile;
using cantivo::test_support::writeFile;

class ProgramFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(share.isValid());
    qputenv("CANTIVO_HOME", home.path().toUtf8());
    qputenv("CANTIVO_SHARE", share.path().toUtf8());
  }
  QTemporaryDir home;
  QTemporaryDir share;
};

TEST_F(ProgramFolderTest, PathsMapBackslashesAndCanonicalSpellings) {
  const QString root = QDir::cleanPath(home.path());
  struct Case {
    const char* name;
    QString expected;
  } cases[] = {
      {"data.dat", root + "/data.dat"},
      {"doc\\12.tmp", root + "/doc/12.tmp"},
      {"skins\\default\\pic\\", root + "/skins/default/pic/"},
      {"DeskTop.dsk", root + "/desktop.dsk"},
      {"desktop.dsk", root + "/desktop.dsk"},
      {"\\language.ini", root + "/language.ini"},
  };
  // A trailing backslash becomes a trailing slash, a leading one adds no extra separator, and
  // DeskTop.dsk folds to desktop.dsk.
  for (const auto& c : cases) EXPECT_EQ(programPath(c.name), c.expected) << c.name;
}

TEST_F(ProgramFolderTest, SeedingCopiesMissingFilesAndKeepsTheUsersOwn) {
  writeFile(share.path() + "/data.dat", "template");
  writeFile(share.path() + "/lang/English/language.ini", "Cap=English");
  // The user already has data.dat, so seeding must keep it and only fill in what is missing.
  writeFile(home.path() + "/data.dat", "user's own");

  QString error;
  ASSERT_TRUE(seedProgramFolder(&error)) << error.toStdString();
  EXPECT_EQ(readFile(programPath("data.dat")), "user's own");
  EXPECT_EQ(readFile(programPath("lang\\English\\language.ini")), "Cap=English");
  // The seed has no doc folder, so seeding must create doc itself.
  EXPECT_TRUE(QDir(programPath("doc")).exists());
}

TEST_F(ProgramFolderTest, SeedingFailsWithAReasonWhenTheSeedIsMissing) {
  qputenv("CANTIVO_SHARE", (share.path() + "/nowhere").toUtf8());
  QString error;
  EXPECT_FALSE(seedProgramFolder(&error));
  // The reason names the missing seed path.
  EXPECT_TRUE(error.contains("nowhere"));
}

}  // namespace
