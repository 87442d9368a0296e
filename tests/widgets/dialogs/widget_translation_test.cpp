/*
 * Tests for ApplyLangToForm and the main-window caption helpers. Widgets are created with language
 * keys as their text, a language service is applied, and the visible captions are checked.
 * Switching back and forth between two languages must give the right text every time, so
 * translating a widget must not lose the key it started with. Text that is no key, such as A4, is
 * left alone. The skin tests point CANTIVO_HOME at a temporary folder, so that a form background
 * picture is either present or absent, and then check how the form and the owner-drawn controls
 * paint.
 */
#include "widgets/dialogs/widget_captions.h"

#include "core/lang/language_service.h"

#include <gtest/gtest.h>

#include "widgets/dialogs/qstring_printer.h"
#include "widgets/owner_drawn/owner_drawn_mark.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace cantivo::dialogs {
namespace {

// Builds a service from key=text lines. It returns by value, so one test can hold several
// languages at once.
lang::LanguageService language(const QStringList& items) {
  lang::LanguageService lang;
  lang.LoadItems(items);
  return lang;
}

const QStringList kChinese = {"PrintSetting=打印设置", "Bold=粗体", "Italic=斜体",
                              "Param=参数",          "OK=确定",  "Exit=退出",
                              "Operation=操作",      "LoadPic=载入图片"};
const QStringList kEnglish = {"PrintSetting=Print Setup", "Bold=Bold",         "Italic=Italic",
                              "Param=Parameters",        "OK=OK",             "Exit=Exit",
                              "Operation=Operation",      "LoadPic=Load Picture"};

TEST(WidgetTranslation, WidgetTreeGoesFromOneLanguageToTheOther) {
  QDialog form;
  form.setWindowTitle("PrintSetting");
  auto* group = new QGroupBox("Param", &form);
  auto* bold = new QCheckBox("Bold", group);
  auto* italic = new QRadioButton("Italic", group);
  auto* ok = new QPushButton("OK", &form);
  // A4 is a key in neither list, so its text must stay as it is.
  auto* value = new QLabel("A4", &form);
  auto* bar = new QMenuBar(&form);
  QMenu* menu = bar->addMenu("Operation");
  QAction* load = menu->addAction("LoadPic");
  // The separator is an action with no caption among the menu's actions, and the walk over them
  // must pass it.
  menu->addSeparator();

  const lang::LanguageService zh = language(kChinese);
  const lang::LanguageService en = language(kEnglish);
  ApplyLangToForm(form, zh);
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("打印设置"));
  EXPECT_EQ(group->title(), QString::fromUtf8("参数"));
  EXPECT_EQ(bold->text(), QString::fromUtf8("粗体"));
  EXPECT_EQ(italic->text(), QString::fromUtf8("斜体"));
  EXPECT_EQ(ok->text(), QString::fromUtf8("确定"));
  EXPECT_EQ(menu->title(), QString::fromUtf8("操作"));
  EXPECT_EQ(load->text(), QString::fromUtf8("载入图片"));
  EXPECT_EQ(value->text(), "A4");

  ApplyLangToForm(form, en);
  EXPECT_EQ(form.windowTitle(), "Print Setup");
  EXPECT_EQ(group->title(), "Parameters");
  EXPECT_EQ(bold->text(), "Bold");
  EXPECT_EQ(ok->text(), "OK");
  EXPECT_EQ(menu->title(), "Operation");
  EXPECT_EQ(load->text(), "Load Picture");

  // Back to Chinese after English. "Load Picture" is not a key, so this check passes only if the
  // action still knows LoadPic.
  ApplyLangToForm(form, zh);
  EXPECT_EQ(load->text(), QString::fromUtf8("载入图片"));
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("打印设置"));
}

TEST(WidgetTranslation, ShippedLanguagesTranslateAFormBothWays) {
  // Reads the language files kept in the source tree, where each folder is named after its
  // language.
  const QString folder = QStringLiteral(CANTIVO_SOURCE_DIR "/resources/lang/");
  lang::LanguageService zh, en;
  ASSERT_TRUE(zh.LoadLanguageFile(folder + QString::fromUtf8("简体中文/language.ini")));
  ASSERT_TRUE(en.LoadLanguageFile(folder + "English/language.ini"));
  QDialog form;
  form.setWindowTitle("PrintSetting");
  auto* ok = new QPushButton("OK", &form);
  auto* fit = new QCheckBox("SuitPaper", &form);
  // Two rounds show that the second switch in each direction behaves like the first.
  for (int round = 0; round < 2; ++round) {
    ApplyLangToForm(form, zh);
    EXPECT_EQ(form.windowTitle(), zh.GetLangText("PrintSetting"));
    EXPECT_EQ(ok->text(), QString::fromUtf8("确定"));
    EXPECT_EQ(fit->text(), zh.GetLangText("SuitPaper"));
    ApplyLangToForm(form, en);
    EXPECT_EQ(form.windowTitle(), en.GetLangText("PrintSetting"));
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_EQ(fit->text(), en.GetLangText("SuitPaper"));
  }
  // Without this check, both files giving the same text would let the checks above pass even if no
  // switch happened.
  EXPECT_NE(zh.GetLangText("SuitPaper"), en.GetLangText("SuitPaper"));
}

TEST(WidgetTranslation, OwnCheckBoxAndOptionButtonTakeTheLanguageAndRedraw) {
  QDialog form;
  auto* bold = new widgets::owCheck(&form);
  auto* italic = new widgets::owOptionButton(&form);
  bold->setGeometry(0, 0, 120, 20);
  italic->setGeometry(0, 30, 120, 20);
  // Owner-drawn controls have no Qt text. Their key is set through the caption access object,
  // which also reports the kind name they are recognised by.
  const WidgetCaptionAccess access;
  lang::SetDesignKey(*bold, "Bold", access);
  lang::SetDesignKey(*italic, "Italic", access);
  EXPECT_EQ(access.kind(*bold), "owcheck");
  EXPECT_EQ(access.kind(*italic), "owoptionbutton");
  ApplyLangToForm(form, language(kEnglish));
  // The picture is taken in English first, so that the check below compares two different
  // captions.
  const QImage english = bold->picture();
  ApplyLangToForm(form, language(kChinese));
  EXPECT_EQ(bold->Caption(), QString::fromUtf8("粗体"));
  EXPECT_EQ(italic->Caption(), QString::fromUtf8("斜体"));
  EXPECT_NE(bold->picture(), english) << "the picture shows the new caption before any paint";
}

TEST(WidgetTranslation, MainWindowKindsAndTabLabels) {
  const WidgetCaptionAccess access;
  QWidget main;
  auto* exit = new QPushButton("Exit", &main);
  auto* tab = new QLabel("labTab", &main);
  auto* skinned = new QLabel("Bold", &main);
  // The kind property makes a plain label count as an owner-drawn check box.
  skinned->setProperty(kKindProperty, "OWCheck");
  auto* group = new QGroupBox("Param", &main);  // not one of the five kinds
  EXPECT_EQ(access.kind(*exit), "commandbutton");
  EXPECT_EQ(access.kind(*skinned), "owcheck");

  // Three widgets are saved: the button, the tab label and the label marked OWCheck. The group box
  // is not counted.
  EXPECT_EQ(lang::SaveMainCaptionKeys(main, access), 3);
  lang::ApplyLangToMain(main, language(kChinese), access, "labTab");
  EXPECT_EQ(exit->text(), QString::fromUtf8("退出"));
  EXPECT_EQ(skinned->text(), QString::fromUtf8("粗体"));
  EXPECT_EQ(group->title(), "Param");
  tab->setText("Song.cvd");
  // After the tab label shows a file name, applying English must leave that name as it is.
  lang::ApplyLangToMain(main, language(kEnglish), access, "labTab");
  EXPECT_EQ(exit->text(), "Exit");
  EXPECT_EQ(skinned->text(), "Bold");
  EXPECT_EQ(tab->text(), "Song.cvd");
}

TEST(WidgetTranslation, SkinBackgroundIsPaintedWhenPresent) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  // The skin is looked up under CANTIVO_HOME, so a fresh empty folder means there is no skin.
  qputenv("CANTIVO_HOME", home.path().toUtf8());
  QDialog plain;
  plain.resize(100, 80);
  ApplyLangToForm(plain, language(kEnglish));
  // With no formbg.gif present, the form keeps its default background.
  EXPECT_FALSE(plain.autoFillBackground());

  ASSERT_TRUE(QDir(home.path()).mkpath("skins/default/pic"));
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(Qt::red);
  // Qt writes no GIF; the reader goes by content, so a PNG under that name serves the test.
  ASSERT_TRUE(picture.save(home.filePath("skins/default/pic/formbg.gif"), "PNG"));
  QDialog skinned;
  skinned.resize(100, 80);
  ApplyLangToForm(skinned, language(kEnglish));
  EXPECT_TRUE(skinned.autoFillBackground());
  const QBrush brush = skinned.palette().brush(QPalette::Window);
  // The 4 by 4 picture is scaled to the 100 by 80 form. The texture therefore has the form's size,
  // and its middle pixel at 50, 40 is red.
  EXPECT_EQ(brush.texture().size(), QSize(100, 80));
  EXPECT_EQ(brush.texture().toImage().pixelColor(50, 40), QColor(Qt::red));
  // Unset here so that later tests do not find this temporary skin.
  qunsetenv("CANTIVO_HOME");
}

TEST(WidgetTranslation, FormBackgroundShowsThroughItsOwnCheckBoxes) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  qputenv("CANTIVO_HOME", home.path().toUtf8());
  ASSERT_TRUE(QDir(home.path()).mkpath("skins/default/pic"));
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(home.filePath("skins/default/pic/formbg.gif"), "PNG"));
  QDialog form;
  form.resize(200, 80);
  auto* plain = new widgets::owCheck(&form);
  plain->setGeometry(0, 0, 120, 20);
  // Value 1 draws the check mark, which must cover the red beneath it.
  plain->setValue(1);
  auto* grey = new widgets::owOptionButton(&form);
  grey->setGeometry(0, 40, 120, 20);
  grey->setBackColor(0xC0C0C0);
  ApplyLangToForm(form, language(kEnglish));
  // With a skin present, a control left at its default colour becomes transparent (BackStyle 0),
  // so the picture shows through it.
  EXPECT_EQ(plain->BackStyle(), 0);
  EXPECT_EQ(grey->BackStyle(), 1) << "a colour the form chose stays";
  const QImage shot = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shot.pixelColor(110, 2), QColor(Qt::red)) << "the background around the caption";
  EXPECT_NE(shot.pixelColor(6, 10), QColor(Qt::red)) << "the mark is drawn";
  // The grey control keeps its own colour at the same column in its row.
  EXPECT_EQ(shot.pixelColor(110, 42), QColor(0xC0, 0xC0, 0xC0));
  qunsetenv("CANTIVO_HOME");
}

}  // namespace
}  // namespace cantivo::dialogs
