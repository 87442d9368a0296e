#include "render/fonts/notation_fonts.h"
#include "support/hang_guard.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace cantivo::render {
namespace {

const QString kFontDir = QStringLiteral(CANTIVO_SHARE_DIR "/fonts");

TEST(NotationFontRegistration, RegistersTheFourFamiliesUnderTheirNames) {
  // The fonts are already registered for the run, so this checks that registering again succeeds
  // and adds no duplicate family names.
  const FontRegistration again = registerNotationFonts(kFontDir);
  ASSERT_TRUE(again.ok()) << again.error.toStdString();
  EXPECT_EQ(again.families,
            (QStringList{"rododudarodo", "ZUvo2", "ZAzi", "Zazi_A"}));
  for (const auto& face : kNotationFontFaces) {
    EXPECT_TRUE(isFontFamilyPresent(face.family)) << face.family;
    EXPECT_EQ(QFontDatabase::families().count(face.family), 1) << face.family;
  }
}

TEST(NotationFontRegistration, OtherSpellingsFindTheSameFonts) {
  const struct {
    const char* requested;
    const char* family;
  } cases[] = {{"ZUVO2", "ZUvo2"}, {"zuvo2", "ZUvo2"}, {"ZAzi_A", "Zazi_A"},
               {"ZAzi", "ZAzi"}, {"RODODUDARODO", "rododudarodo"}};
  for (const auto& c : cases) {
    EXPECT_TRUE(isFontFamilyPresent(c.requested)) << c.requested;
    // QFontInfo reports the family actually matched, so a request spelled with other letter case
    // must resolve to the registered spelling.
    EXPECT_EQ(QFontInfo(glyphFont(c.requested, 16)).family(), c.family) << c.requested;
  }
}

TEST(NotationFontRegistration, StandInsForTimesNewRomanAndChineseFonts) {
  EXPECT_FALSE(isFontFamilyPresent("Times New Roman"));
  EXPECT_EQ(resolvedFontFamily("Times New Roman"), "Liberation Serif");
  EXPECT_EQ(resolvedFontFamily("SimSun"), "Noto Sans CJK SC");
  EXPECT_EQ(resolvedFontFamily(QString::fromUtf8("\u5b8b\u4f53")), "Noto Sans CJK SC");
}

TEST(NotationFontRegistration, MissingFilesAreReportedNotSubstituted) {
  QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  // With an empty folder every face is missing, in the order of kNotationFontFaces. The error text
  // has one line per face, so four lines hold three newlines.
  const FontRegistration result = registerNotationFonts(empty.path());
  EXPECT_FALSE(result.ok());
  EXPECT_TRUE(result.families.isEmpty());
  EXPECT_EQ(result.missing, (QStringList{"rododudarodo", "ZUvo2", "ZAzi", "Zazi_A"}));
  EXPECT_EQ(result.error.count('\n'), 3);
  EXPECT_TRUE(result.error.contains("rododudarodo.ttf is missing")) << result.error.toStdString();
}

TEST(NotationFontRegistration, AFileWithTheWrongFamilyOrNoFontIsAnError) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const auto& face : kNotationFontFaces) {
    ASSERT_TRUE(QFile::copy(kFontDir + '/' + face.fileName, dir.filePath(face.fileName)));
  }
  // The score font's file holds another family; the tie font's file is no font at all.
  QFile::remove(dir.filePath("rododudarodo.ttf"));
  // The ZAzi file copied under the score font's name tests the family check. The junk bytes
  // written below test a file that is no font. Only the two intact faces are registered.
  ASSERT_TRUE(QFile::copy(kFontDir + "/ZAzi.ttf", dir.filePath("rododudarodo.ttf")));
  QFile::remove(dir.filePath("Zazi_A.ttf"));
  QFile junk(dir.filePath("Zazi_A.ttf"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a font");
  junk.close();

  const FontRegistration result = registerNotationFonts(dir.path());
  EXPECT_EQ(result.missing, (QStringList{"rododudarodo", "Zazi_A"}));
  EXPECT_EQ(result.families, (QStringList{"ZUvo2", "ZAzi"}));
  EXPECT_TRUE(result.error.contains("holds ZAzi, not rododudarodo")) << result.error.toStdString();
  EXPECT_TRUE(result.error.contains("Zazi_A.ttf cannot be read")) << result.error.toStdString();
}

// Sets an environment variable for one scope.
class ScopedEnv {
 public:
  // The old value is saved together with whether the variable existed. The destructor can then
  // unset a variable that was absent rather than leave it set to an empty value.
  ScopedEnv(const char* name, const QByteArray& value)
      : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
    qputenv(name, value);
  }
  ~ScopedEnv() {
    if (had_) {
      qputenv(name_, old_);
    } else {
      qunsetenv(name_);
    }
  }

 private:
  const char* name_;
  QByteArray old_;
  bool had_;
};

TEST(NotationFontDir, InstalledFontsFirstThenTheProgramFolder) {
  QTemporaryDir share, home;
  ASSERT_TRUE(share.isValid() && home.isValid());
  const ScopedEnv shareEnv("CANTIVO_SHARE", share.path().toLocal8Bit());
  const ScopedEnv homeEnv("CANTIVO_HOME", home.path().toLocal8Bit());
  ASSERT_TRUE(QDir(home.path()).mkpath("fonts"));
  ASSERT_TRUE(QFile::copy(kFontDir + "/rododudarodo.ttf", home.filePath("fonts/rododudarodo.ttf")));
  // With only the CANTIVO_HOME folder holding the score font, that folder is chosen. Once the
  // CANTIVO_SHARE folder holds it too, the share folder wins.
  EXPECT_EQ(QDir(notationFontDir()), QDir(home.filePath("fonts")));

  ASSERT_TRUE(QDir(share.path()).mkpath("fonts"));
  ASSERT_TRUE(QFile::copy(kFontDir + "/rododudarodo.ttf", share.filePath("fonts/rododudarodo.ttf")));
  EXPECT_EQ(QDir(notationFontDir()), QDir(share.filePath("fonts")));
}

TEST(NotationFontBuild, RebuildingGivesByteIdenticalFiles) {
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  QProcess build;
  // The -B flag stops Python writing bytecode files. The script writes its fonts into the
  // temporary folder.
  build.start(CANTIVO_FONT_PYTHON, {"-B", CANTIVO_SOURCE_DIR "/fonts/build_fonts.py", out.path()});
  // The wait is bounded by kHangGuardMs, so a hung build fails the test instead of blocking it.
  ASSERT_TRUE(build.waitForFinished(kHangGuardMs));
  ASSERT_EQ(build.exitCode(), 0) << build.readAllStandardError().toStdString();
  for (const auto& face : kNotationFontFaces) {
    QFile built(out.filePath(face.fileName));
    QFile staged(kFontDir + '/' + face.fileName);
    ASSERT_TRUE(built.open(QIODevice::ReadOnly)) << face.fileName;
    ASSERT_TRUE(staged.open(QIODevice::ReadOnly)) << face.fileName;
    EXPECT_TRUE(built.readAll() == staged.readAll()) << face.fileName;
  }
}

}  // namespace
}  // namespace cantivo::render
