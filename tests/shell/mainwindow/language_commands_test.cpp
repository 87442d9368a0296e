/*
 * Tests the Option > Language command. Triggering it runs the chooser installed with
 * setLanguageChooser, then relabels the menus, toolbar, layer list, key-style box and page list
 * from the installed language file. It also reads the symbol sets again and makes the score layer
 * current, while layer ticks, the key-style choice and the base caption are kept. A chooser that
 * leaves the file in place keeps the English texts.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include "core/lang/language_service.h"
#include "render/draw/text_font.h"
#include "render/fonts/notation_fonts.h"
#include "editor/palettes_ui/symbol_library.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/palette_commands.h"
#include "shell/mainwindow/window_fixture.h"
#include "shell/mainwindow/language_commands.h"
#include "shell/mainwindow/main_toolbar.h"
#include "shell/mainwindow/page_list_commands.h"

namespace cantivo::shell {
namespace {

class LanguageCommandsTest : public testing::ThreePageWindowTest {
 protected:
  // The chooser installs the Chinese language file, as a click in it does.
  void chooseChinese() {
    // QFile::copy does not overwrite an existing file, so the old language.ini is removed first.
    // An ASSERT failure inside this lambda returns from the lambda only.
    setLanguageChooser(*window_, [this] {
      QFile::remove(home_ + "/language.ini");
      ASSERT_TRUE(QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR) + "/lang/简体中文/language.ini",
                              home_ + "/language.ini"));
    });
  }
  QString menuTitle(const char* id) { return window_->commands().menu(QLatin1String(id))->title(); }

};

TEST_F(LanguageCommandsTest, TheOptionMenuChangesTheWindowsLanguage) {
  QAction* item = window_->commands().action(QStringLiteral("mnuoptlang"));
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(window_->commands().menu(QStringLiteral("mnuopt"))->actions().contains(item));
  EXPECT_EQ(item->text(), "Language");
  EXPECT_EQ(menuTitle("mnufile"), "&File");

  chooseChinese();
  ASSERT_TRUE(window_->commands().trigger(QStringLiteral("mnuoptlang")));
  EXPECT_EQ(item->text(), "语言");
  EXPECT_EQ(menuTitle("mnufile"), "文件(&F)");
  // The expected text is looked up through lang_ rather than written out.
  EXPECT_EQ(window_->commands().action(QStringLiteral("mnufilenew"))->text(), lang_.GetLangText("New(&N)..."));
  EXPECT_EQ(window_->toolbar().button(0)->toolTip(), "新建");
  auto* layers = window_->findChild<QListWidget*>(QStringLiteral("lstlayer"));
  ASSERT_NE(layers, nullptr);
  EXPECT_EQ(layers->item(0)->text(), "标题层");
  // The layers stay ticked as they were.
  EXPECT_EQ(layers->item(0)->checkState(), Qt::Checked);
  auto* keys = window_->findChild<QComboBox*>(QStringLiteral("cmbkeystyle"));
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(keys->itemText(0), "数字键盘");
  EXPECT_EQ(keys->currentIndex(), 0);
  QListWidget* pages = pageListWidget(*window_);
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->item(1)->text(), "第 2 页");
  // The base caption stays as it was made.
  EXPECT_TRUE(window_->windowTitle().endsWith(window_->BaseCaption()));
  // Records without a font of their own take the new language's system font.
  EXPECT_EQ(window_->editing().context().sysFont, "Noto Sans CJK SC");
}

TEST_F(LanguageCommandsTest, ALanguageSwitchMakesTheScoreLayerCurrent) {
  auto* layers = window_->findChild<QListWidget*>(QStringLiteral("lstlayer"));
  ASSERT_NE(layers, nullptr);
  // Clicking row 0 makes the text layer current. After the switch, currentRow equals kLayerScore,
  // so list rows line up with layer numbers.
  QTest::mouseClick(layers->viewport(), Qt::LeftButton, {}, layers->visualItemRect(layers->item(0)).center());
  ASSERT_EQ(window_->editing().context().CurrentLayer, document::kLayerText);

  chooseChinese();
  ASSERT_TRUE(window_->commands().trigger(QStringLiteral("mnuoptlang")));
  EXPECT_EQ(layers->currentRow(), document::kLayerScore);
  EXPECT_EQ(window_->editing().context().CurrentLayer, document::kLayerScore);
}

TEST_F(LanguageCommandsTest, SymbolSetsAreReadAgainWithTheLanguage) {
  // A set folder created after start-up is not listed until the language switch reads the sets
  // again. After that, the general set comes first.
  ASSERT_TRUE(QDir().mkpath(home_ + "/wmf/Later"));
  auto* library = palettes(*window_)->library();
  ASSERT_TRUE(library->lstSS()->findItems("Later", Qt::MatchExactly).isEmpty());
  chooseChinese();
  ASSERT_TRUE(window_->commands().trigger(QStringLiteral("mnuoptlang")));
  EXPECT_EQ(library->lstSS()->findItems("Later", Qt::MatchExactly).size(), 1);
  EXPECT_EQ(library->lstSS()->item(0)->text(), lang_.GetLangText("Cap_General"));
}

TEST_F(LanguageCommandsTest, AChooserLeftWithoutAChoiceKeepsTheLanguage) {
  // The chooser does nothing, so language.ini stays English and every label keeps its text.
  setLanguageChooser(*window_, [] {});
  ASSERT_TRUE(window_->commands().trigger(QStringLiteral("mnuoptlang")));
  EXPECT_EQ(menuTitle("mnufile"), "&File");
  EXPECT_EQ(window_->commands().action(QStringLiteral("mnuoptlang"))->text(), "Language");
}

}  // namespace
}  // namespace cantivo::shell
