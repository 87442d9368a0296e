#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "core/lang/language_service.h"
#include "render/draw/text_font.h"
#include "render/fonts/notation_fonts.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/program_folder_fixture.h"
#include "three_page_document.h"

namespace cantivo::shell {
namespace {

TEST(TabGroupCommandsTest, TheGroupButtonsReachEveryTabOfSixDocuments) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString home = dir.filePath("home");
  seedProgramFolder(home);
  ASSERT_TRUE(render::registerNotationFonts(render::notationFontDir()).ok());
  lang::LanguageService lang;
  lang.LoadLanguageFile(home + "/language.ini");
  {
    frmmain window(lang);
    window.setMessageSink([](const QString&, const QString&) {});
    window.show();
    auto* back = window.findChild<QToolButton*>(QStringLiteral("imgnote13"));
    auto* on = window.findChild<QToolButton*>(QStringLiteral("imgnote14"));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(on, nullptr);
    for (int i = 0; i < 6; ++i) {
      const QString path = dir.filePath(QStringLiteral("song%1.cvd").arg(i));
      render::output::testing::makeThreePageDocument(path, home);
      ASSERT_TRUE(window.openDocumentPath(path));
    }
    // The sixth document shows the second group.
    EXPECT_EQ(window.documents().TabGroup(), 1);
    EXPECT_TRUE(back->isEnabled());
    EXPECT_FALSE(on->isEnabled());
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(window.documents().TabGroup(), 0);
    EXPECT_FALSE(back->isEnabled());
    EXPECT_TRUE(on->isEnabled());
    // A tab of the first group is reached again.
    window.documents().LoadMutilFile(0);
    EXPECT_EQ(window.documents().CurrentDocIndex(), 0);
    QTest::mouseClick(on, Qt::LeftButton);
    EXPECT_EQ(window.documents().TabGroup(), 1);
  }
  render::draw::TextFont::releaseCachedFonts();
  qunsetenv("CANTIVO_HOME");
}

}  // namespace
}  // namespace cantivo::shell
