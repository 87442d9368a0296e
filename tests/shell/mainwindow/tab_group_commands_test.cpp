/*
 * Tests for the main window's document tab strip: the two buttons that page between groups of
 * tabs, and the skin picture that marks the current tab. Each window starts in a private program
 * folder from the fixture and opens documents built by makeThreePageDocument. Checks read button
 * states, group and current indices, or pixels of the strip's rendered background.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTest>
#include <QToolButton>

#include "core/lang/language_service.h"
#include "document/tabstrip/tab_strip.h"
#include "shell/mainwindow/frm_main.h"
#include "skin/panels/panel_skins.h"
#include "shell/mainwindow/window_fixture.h"
#include "three_page_document.h"

namespace cantivo::shell {
namespace {

// Windows started in a private program folder, their messages let go.
class TabGroupCommandsTest : public testing::ProgramFolderWindowTest {
 protected:
  // The message callback ignores both arguments, so any message shown during these tests is
  // dropped.
  frmmain& startWindow() { return showWindow([](const QString&, const QString&) {}); }
};

TEST_F(TabGroupCommandsTest, TheGroupButtonsReachEveryTabOfSixDocuments) {
  frmmain& window = startWindow();
  // The asserts below show imgnote13 stepping back a group and imgnote14 stepping on one.
  auto* back = window.findChild<QToolButton*>(QStringLiteral("imgnote13"));
  auto* on = window.findChild<QToolButton*>(QStringLiteral("imgnote14"));
  ASSERT_NE(back, nullptr);
  ASSERT_NE(on, nullptr);
  // After six documents, the strip shows group 1 with only the back button enabled.
  for (int i = 0; i < 6; ++i) {
    const QString path = dir_.filePath(QStringLiteral("song%1.cvd").arg(i));
    render::output::testing::makeThreePageDocument(path, home_);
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

// With two documents open, the current-tab mark lies under the current tab's caption and
// nowhere under its neighbour's, whichever of the two is current.
TEST_F(TabGroupCommandsTest, TheCurrentTabMarkCoversItsOwnCaptionOnly) {
  // The pictures are written before the window starts. tab.gif is filled with pure blue as the
  // mark and tabbg.gif with grey. Both hold PNG data under .gif names, since save is told the
  // format.
  const QString pictures = home_ + "/skins/default/pic/";
  ASSERT_TRUE(QDir().mkpath(pictures));
  const QRgb mark = qRgb(0, 0, 255);
  const auto put = [&](const char* name, QRgb colour) {
    QImage picture(10, 25, QImage::Format_RGB32);
    picture.fill(colour);
    return picture.save(pictures + name, "PNG");
  };
  ASSERT_TRUE(put("tab.gif", mark));
  ASSERT_TRUE(put("tabbg.gif", qRgb(200, 200, 200)));
  frmmain& window = startWindow();
  for (const char* name : {"first song.cvd", "second song.cvd"}) {
    const QString path = dir_.filePath(QLatin1String(name));
    render::output::testing::makeThreePageDocument(path, home_);
    ASSERT_TRUE(window.openDocumentPath(path));
  }
  document::TabStrip* strip = window.tabStrip();
  // Counts pixels of the DocTab background equal to the mark inside a label's rectangle mapped
  // into strip coordinates, and returns that count with the rectangle's area. valid() skips points
  // outside the image.
  const auto markPixels = [&](int label) {
    const QImage strip_ = window.panelSkins().background(QStringLiteral("DocTab"));
    const QRect caption(strip->labTab(label)->mapTo(strip, QPoint(0, 0)), strip->labTab(label)->size());
    int count = 0;
    for (int y = caption.top(); y <= caption.bottom(); ++y)
      for (int x = caption.left(); x <= caption.right(); ++x)
        count += strip_.valid(x, y) && strip_.pixel(x, y) == mark;
    return std::pair{count, caption.width() * caption.height()};
  };
  // Tab 1 is current after opening, and a click makes tab 0 current. Each time, more than half the
  // current caption must be the mark and none of the neighbour's: an 80 by 20 caption needs over
  // 800 mark pixels.
  for (const int current : {1, 0}) {
    if (current == 0) QTest::mouseClick(strip->labTab(0), Qt::LeftButton);
    ASSERT_EQ(window.documents().CurrentDocIndex(), current);
    const auto [own, area] = markPixels(current);
    EXPECT_GT(own, area / 2) << "tab " << current;
    EXPECT_EQ(markPixels(1 - current).first, 0) << "the neighbour of tab " << current;
  }
}

}  // namespace
}  // namespace cantivo::shell
