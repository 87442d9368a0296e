#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include "core/lang/language_service.h"
#include "document/tabstrip/tab_strip.h"
#include "render/draw/text_font.h"
#include "render/fonts/notation_fonts.h"
#include "render/print_ui/frm_prn_setup.h"
#include "shell/mainwindow/frm_main.h"

namespace cantivo::shell {
namespace {

// A window over a private program folder with the English texts.
class FileCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    home_ = dir_.filePath("home");
    QDir().mkpath(home_ + "/doc");
    QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR) + "/data.dat", home_ + "/data.dat");
    QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR) + "/lang/English/language.ini", home_ + "/language.ini");
    qputenv("CANTIVO_HOME", home_.toUtf8());
    ASSERT_TRUE(render::registerNotationFonts(render::notationFontDir()).ok());
    lang_.LoadLanguageFile(home_ + "/language.ini");
    window_ = std::make_unique<frmmain>(lang_);
    window_->setMessageSink([this](const QString& title, const QString& text) { messages_ << title + ": " + text; });
    window_->show();
    ASSERT_TRUE(window_->openUntitled());
  }
  void TearDown() override {
    window_.reset();
    render::draw::TextFont::releaseCachedFonts();
    qunsetenv("CANTIVO_HOME");
  }
  QAction* action(const char* id) const { return window_->commands().action(QLatin1String(id)); }

  QTemporaryDir dir_;
  QString home_;
  lang::LanguageService lang_;
  std::unique_ptr<frmmain> window_;
  QStringList messages_;
};

TEST_F(FileCommandsTest, TheFileMenuHoldsItsCommandsWithExitLast) {
  QMenu* file = window_->commands().menu(QStringLiteral("mnufile"));
  ASSERT_NE(file, nullptr);
  QList<QAction*> items;
  for (QAction* a : file->actions())
    if (!a->isSeparator()) items << a;
  ASSERT_FALSE(items.isEmpty());
  EXPECT_EQ(items.last(), action("mnufileexit"));
  EXPECT_TRUE(items.contains(action("mnuprintcurPage")));
  EXPECT_TRUE(items.contains(action("mnufileprintviwe")));
  EXPECT_EQ(action("mnuprintcurPage")->text(), lang_.GetLangText(QStringLiteral("Print...")));
}

TEST_F(FileCommandsTest, PrintOpensThePrintDialogOverTheDocumentsPages) {
  int pages = -1;
  QString title;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<render::print_ui::frmPrnSetup*>(QApplication::activeModalWidget());
    if (!dialog) return;
    pages = dialog->List1->count();
    title = dialog->windowTitle();
    dialog->reject();
  });
  EXPECT_TRUE(window_->commands().trigger(QStringLiteral("mnuprintcurPage")));
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(title, lang_.GetLangText(QStringLiteral("PrintSetting")));
}

TEST_F(FileCommandsTest, PreviewHidesTheBarsAndToolWindowsUntilItEndsAndZooms) {
  auto* bottom = window_->findChild<QWidget*>(QStringLiteral("picBottomBar"));
  ASSERT_NE(bottom, nullptr);
  const bool toolBox = window_->panelVisible(Panel::kToolBox);
  ASSERT_TRUE(window_->panelVisible(Panel::kDocTab));
  ASSERT_TRUE(window_->panelVisible(Panel::kToolBar));
  EXPECT_TRUE(window_->commands().trigger(QStringLiteral("mnufileprintviwe")));
  EXPECT_FALSE(window_->panelVisible(Panel::kDocTab));
  EXPECT_FALSE(window_->panelVisible(Panel::kToolBar));
  EXPECT_FALSE(window_->panelVisible(Panel::kToolBox));
  EXPECT_TRUE(bottom->isHidden());
  auto* bar = window_->findChild<QToolBar*>(QStringLiteral("previewBar"));
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->isHidden());

  // The bar zooms the page in steps of 0.25.
  const float zoom = window_->zoomFactor().x;
  bar->findChild<QAction*>(QStringLiteral("previewZoomIn"))->trigger();
  EXPECT_FLOAT_EQ(window_->zoomFactor().x, zoom + 0.25f);
  bar->findChild<QAction*>(QStringLiteral("previewZoomOut"))->trigger();
  EXPECT_FLOAT_EQ(window_->zoomFactor().x, zoom);

  // A second start changes nothing; ending brings back what was shown.
  EXPECT_TRUE(window_->commands().trigger(QStringLiteral("mnufileprintviwe")));
  bar->findChild<QAction*>(QStringLiteral("endPreview"))->trigger();
  EXPECT_TRUE(window_->panelVisible(Panel::kDocTab));
  EXPECT_TRUE(window_->panelVisible(Panel::kToolBar));
  EXPECT_EQ(window_->panelVisible(Panel::kToolBox), toolBox);
  EXPECT_FALSE(bottom->isHidden());
  EXPECT_TRUE(bar->isHidden());
}

}  // namespace
}  // namespace cantivo::shell
