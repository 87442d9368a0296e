/*
 * Tests the language folders on disk and the main window texts built from a LanguageService. Each
 * subfolder holding a language.ini is one language, and installing copies that file over a target.
 * The MainTexts case checks symbol-set lists, tool tips, the placeholder title, font choice and
 * the window caption.
 */
#include "core/lang/language_folders.h"

#include "core/lang/language_service.h"
#include "core/lang/main_texts.h"

#include <gtest/gtest.h>

#include "support/test_files.h"

#include "core/lang/qstring_printer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace cantivo::lang {
namespace {

using cantivo::test_support::readFile;
using cantivo::test_support::writeFile;

class LanguageFoldersTest : public ::testing::Test {
 protected:
  // Builds two valid languages, one with a name picture, plus one folder lacking language.ini that
  // must not be listed. target_ is the file an install overwrites.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    lang_ = dir_.filePath("lang");
    writeFile(lang_ + "/English/language.ini", "OK=OK\n");
    writeFile(lang_ + "/English/name.gif", "GIF89a");
    writeFile(lang_ + "/Deutsch/language.ini", "OK=Gut\n");
    writeFile(lang_ + "/Empty/readme.txt", "no language here");
    target_ = dir_.filePath("language.ini");
  }
  QTemporaryDir dir_;
  QString lang_;
  QString target_;
};

TEST_F(LanguageFoldersTest, ListsOnlyFoldersWithALanguageFile) {
  const QList<LanguageEntry> entries = ListLanguages(lang_);
  ASSERT_EQ(entries.size(), 2);
  // Deutsch comes first although English was written first. A lang folder that does not exist
  // gives an empty list.
  EXPECT_EQ(entries[0].name, "Deutsch");
  EXPECT_TRUE(entries[0].picture.isEmpty());
  EXPECT_EQ(entries[1].name, "English");
  EXPECT_EQ(entries[1].picture, lang_ + "/English/name.gif");
  EXPECT_TRUE(ListLanguages(dir_.filePath("nowhere")).isEmpty());
}

TEST_F(LanguageFoldersTest, InstallsByIndexAndKeepsTheOldFileOnFailure) {
  const QList<LanguageEntry> entries = ListLanguages(lang_);
  writeFile(target_, "OK=Old\n");
  // Index 1 is English, and the copy replaces the target's old content.
  ASSERT_TRUE(InstallLanguage(entries, 1, target_));
  EXPECT_EQ(readFile(target_), "OK=OK\n");

  QString error;
  // Indexes 2 and -1 fall outside the two entries and fail with an error message. A target in a
  // missing folder fails too.
  EXPECT_FALSE(InstallLanguage(entries, 2, target_, &error));
  EXPECT_FALSE(InstallLanguage(entries, -1, target_, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(InstallLanguage(entries, 0, dir_.filePath("missing/dir/language.ini")));

  QFile::remove(entries[0].folder + "/language.ini");  // vanished after listing
  // With its source file gone, the install fails and the target keeps its earlier content.
  EXPECT_FALSE(InstallLanguage(entries, 0, target_));
  EXPECT_EQ(readFile(target_), "OK=OK\n");
}

TEST(MainTexts, SymbolSetsTipsTitlesAndFonts) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QDir(dir.path()).mkpath("wmf/Animals");
  QDir(dir.path()).mkpath("wmf/Cap_General");
  LanguageService lang;
  lang.LoadItems({"Cap_General=General", "Animals=Tiere", "HereTitle=Title[R]Sub",
                  "HereCopyRight=(c)", "SysFont=Noto Sans", "TitleFont=", "Tip_New=New",
                  "Ver=version "});

  const SymbolSetList sets = GetSSDir(lang, dir.filePath("wmf"));
  // The first item is the translation of "Cap_General", followed by one item per folder,
  // translated by folder name. folderNames joins the folder names, each followed by "|". With no
  // folder, only the first item remains.
  EXPECT_EQ(sets.items, QStringList({"General", "Tiere", "General"}));
  EXPECT_EQ(sets.folderNames, "Animals|Cap_General|");
  EXPECT_EQ(GetSSDir(lang, dir.filePath("none")).items, QStringList({"General"}));

  int tips = 0;
  QString newTip, pageTip;
  LoadTips(lang, [&](const QString& control, int index, const QString& tip) {
    ++tips;
    if (control == "imgToolCmd" && index == 0) newTip = tip;
    if (control == kPagePictureControl) pageTip = tip;
  });
  // The callback runs once per MainToolTips entry. A key missing from the language, such as
  // "Tip_Page", is passed on as the key itself.
  EXPECT_EQ(tips, static_cast<int>(MainToolTips().size()));
  EXPECT_EQ(newTip, "New");
  EXPECT_EQ(pageTip, "Tip_Page");

  PlaceholderTitle title;
  UpdateTitleForLang(lang, [&](const PlaceholderTitle& written) { title = written; });
  // "[R]" in the title becomes CR LF.
  EXPECT_EQ(title.name, "Title\r\nSub");
  EXPECT_EQ(title.copyright, "(c)");

  const QString fonts = FontListText({"Noto Sans CJK", "Liberation Serif"});
  EXPECT_EQ(fonts, "Noto Sans CJK|Liberation Serif|");
  // The font named by the key must appear as a case-sensitive substring of the "|" list. An empty
  // value or a missing key gives kFallbackFont.
  EXPECT_EQ(LanguageFont(lang, "SysFont", fonts), "Noto Sans");  // substring counts
  EXPECT_EQ(LanguageFont(lang, "TitleFont", fonts), kFallbackFont);
  EXPECT_EQ(LanguageFont(lang, "StyleFont", fonts), kFallbackFont);
  EXPECT_EQ(LanguageFont(lang, "SysFont", "noto sans|"), kFallbackFont);
  EXPECT_EQ(LanguageWindowCaption(lang, "3.0.1"), QString::fromUtf8("Cantivo3.0，version 3.0.1"));
}

}  // namespace
}  // namespace cantivo::lang
