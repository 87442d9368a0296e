/*
 * Tests the language chooser frmlang, LoadLanguageAtStart and the language menu action mnuoptlang.
 * The chooser lists each subdirectory of the lang directory that holds a language.ini, showing its
 * name.gif picture as an icon, with the directory name as tooltip, or the name as text. Choosing
 * an entry copies its language.ini over the target file and accepts the dialog.
 * LoadLanguageAtStart opens the chooser when the home's language.ini is missing. mnuoptlang drives
 * a LanguageMenuHost through choosing, retranslating and refreshing, which FakeHost records in
 * order.
 */
#include "widgets/dialogs/frm_lang.h"

#include "widgets/dialogs/language_menu.h"
#include "core/lang/language_service.h"

#include <gtest/gtest.h>

#include "support/test_files.h"

#include "widgets/dialogs/qstring_printer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace cantivo::dialogs {
namespace {

using cantivo::test_support::readFile;
using cantivo::test_support::writeFile;

class LanguageChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The home gets three language directories: English with a file and a picture, Zulu with a
    // file only, and NoFile without a language.ini, which must not be listed.
    ASSERT_TRUE(home_.isValid());
    qputenv("CANTIVO_HOME", home_.path().toUtf8());
    writeFile(home_.filePath("lang/English/language.ini"),
              "Language=Language\n\"Ver=version \"\nNumberKeys=Number keys\nSysFont=Liberation Serif\n");
    QImage picture(60, 20, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // The picture is written in PNG format under the .gif name; the icon is expected to load all
    // the same.
    ASSERT_TRUE(picture.save(home_.filePath("lang/English/name.gif"), "PNG"));
    writeFile(home_.filePath("lang/Zulu/language.ini"), "Language=Ulimi\n");
    writeFile(home_.filePath("lang/NoFile/readme.txt"), "x");
  }
  void TearDown() override { qunsetenv("CANTIVO_HOME"); }

  QTemporaryDir home_;
  lang::LanguageService lang_;
};

TEST_F(LanguageChooserTest, ListsLanguagesWithPictureOrName) {
  frmlang chooser(lang_, home_.filePath("lang"), home_.filePath("language.ini"));
  ASSERT_EQ(chooser.lstLang->count(), 2);
  EXPECT_TRUE(chooser.lstLang->item(0)->text().isEmpty());
  EXPECT_FALSE(chooser.lstLang->item(0)->icon().isNull());
  EXPECT_EQ(chooser.lstLang->item(0)->toolTip(), "English");
  EXPECT_EQ(chooser.lstLang->item(1)->text(), "Zulu");
  EXPECT_EQ(chooser.windowTitle(), "Language");
}

TEST_F(LanguageChooserTest, ChoosingCopiesTheFileOfThatEntry) {
  writeFile(home_.filePath("language.ini"), "Language=Old\n");
  frmlang chooser(lang_, home_.filePath("lang"), home_.filePath("language.ini"));
  chooser.show();
  // A row past the list changes nothing: the dialog stays open and the target file is untouched.
  chooser.choose(7);  // no such row: nothing happens
  EXPECT_TRUE(chooser.isVisible());
  EXPECT_EQ(readFile(home_.filePath("language.ini")), "Language=Old\n");
  chooser.choose(1);
  EXPECT_EQ(chooser.result(), QDialog::Accepted);
  EXPECT_EQ(readFile(home_.filePath("language.ini")), "Language=Ulimi\n");
}

TEST_F(LanguageChooserTest, ConfirmButtonShowsItsCaptionAndTakesTheHighlightedEntry) {
  writeFile(home_.filePath("lang/English/language.ini"), "Language=Language\nOK=Confirm\n");
  // The texts are loaded before the chooser is built so the confirm button's caption is
  // translated.
  lang_.LoadLanguageFile(home_.filePath("lang/English/language.ini"));
  writeFile(home_.filePath("language.ini"), "Language=Old\n");
  frmlang chooser(lang_, home_.filePath("lang"), home_.filePath("language.ini"));
  chooser.show();
  ASSERT_NE(chooser.cmdOK, nullptr);
  EXPECT_EQ(chooser.cmdOK->text(), "Confirm");
  EXPECT_TRUE(chooser.cmdOK->isEnabled());
  // The confirm button takes whichever row is current.
  chooser.lstLang->setCurrentRow(1);
  chooser.cmdOK->click();
  EXPECT_EQ(chooser.result(), QDialog::Accepted);
  EXPECT_EQ(readFile(home_.filePath("language.ini")), "Language=Ulimi\n");
}

TEST_F(LanguageChooserTest, ConfirmButtonWithoutLanguageTextsShowsItsKey) {
  frmlang chooser(lang_, home_.filePath("lang"), home_.filePath("language.ini"));
  // With no texts loaded, the caption shows the key itself.
  EXPECT_EQ(chooser.cmdOK->text(), "OK");
}

TEST_F(LanguageChooserTest, MissingLanguageFileAtStartShowsTheChooser) {
  // The zero-delay timer runs inside the modal chooser's own event loop and picks row 0, English,
  // whose file then supplies "Number keys".
  QTimer::singleShot(0, [] {
    auto* chooser = qobject_cast<frmlang*>(QApplication::activeModalWidget());
    ASSERT_NE(chooser, nullptr);
    chooser->choose(0);
  });
  LoadLanguageAtStart(lang_, nullptr);
  EXPECT_EQ(lang_.GetLangText("NumberKeys"), "Number keys");

  writeFile(home_.filePath("language.ini"), "NumberKeys=Ziffern\n");
  // With the file present no chooser opens, so no timer is needed and the file is loaded directly.
  LoadLanguageAtStart(lang_, nullptr);  // file present: no chooser
  EXPECT_EQ(lang_.GetLangText("NumberKeys"), "Ziffern");
}

// Records every call and value the language menu passes to its host, in order.
class FakeHost : public LanguageMenuHost {
 public:
  explicit FakeHost(QString langFile) : langFile_(std::move(langFile)) {}
  void chooseLanguage() override {
    calls << "choose";
    QFile::remove(langFile_);
    // Acts like a chooser that picks English: the target file is replaced by the English file from
    // the lang directory beside it.
    QFile::copy(QFileInfo(langFile_).path() + "/lang/English/language.ini", langFile_);
  }
  bool fontListHolds(const QString& text) const override {
    // Only "Liberation Serif" and "Noto Sans" count as installed fonts.
    return lang::FontListText({"Liberation Serif", "Noto Sans"}).contains(text);
  }
  void setLanguageFonts(const QString& s, const QString& t, const QString& st) override {
    fonts = {s, t, st};
  }
  QString versionString() const override { return "3.0.7"; }
  void setWindowCaption(const QString& c) override { caption = c; }
  void setKeyLayoutItems(const QStringList& items) override { keyItems = items; }
  void setLayerItems(const QStringList& items) override { layerItems = items; }
  void applyLangToMain(const lang::LanguageService& lang) override {
    calls << "main:" + lang.GetLangText("Language");
  }
  void loadTips(const lang::LanguageService&) override { calls << "tips"; }
  void setSymbolSets(const lang::SymbolSetList& sets) override { symbolSets = sets.items; }
  void refreshAfterLanguage() override { calls << "refresh"; }

  QString langFile_;
  QStringList calls, fonts, keyItems, layerItems, symbolSets;
  QString caption;
};

TEST_F(LanguageChooserTest, LanguageMenuReloadsAndRetranslates) {
  writeFile(home_.filePath("language.ini"), "Language=Ulimi\n");
  lang_.LoadLanguageFile();
  FakeHost host(home_.filePath("language.ini"));
  // The English file names Liberation Serif, which the host holds, so it is kept for the first
  // font; the other two come out as "Times New Roman". Items with no translation in the English
  // file appear as their keys.
  mnuoptlang(host, lang_, home_.filePath("wmf"));
  EXPECT_EQ(host.calls, QStringList({"choose", "main:Language", "tips", "refresh"}));
  EXPECT_EQ(host.fonts, QStringList({"Liberation Serif", "Times New Roman", "Times New Roman"}));
  EXPECT_EQ(host.caption, QString::fromUtf8("Cantivo3.0，version 3.0.7"));
  EXPECT_EQ(host.keyItems, QStringList({"Number keys", "Keyboard", "FreeInput"}));
  EXPECT_EQ(host.layerItems, QStringList({"TitlePart", "NotePart", "WordPart", "MorePart"}));
  EXPECT_EQ(host.symbolSets, QStringList({"Cap_General"}));
}

}  // namespace
}  // namespace cantivo::dialogs
