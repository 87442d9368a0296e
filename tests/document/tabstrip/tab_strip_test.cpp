/*
 * Exercises TabStrip, which shows one group of open documents as label and image tabs, built from
 * an OpenMutilFile of entries, group index and current index. The checks cover which tabs are
 * visible, the shortened captions with full-path tooltips, and the colour of the current tab
 * against the others. They also cover the tabClicked signal and the activeTabSkin signal, which is
 * emitted as -1 to clear and then with the current label's position when that label is in the
 * shown group.
 */
#include "document/tabstrip/tab_strip.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace cantivo::document {
namespace {

// Names are long enough that captions must be shortened, and differ only in the trailing number.
QStringList documents(int n) {
  QStringList entries;
  for (int i = 0; i < n; ++i) entries << QStringLiteral("/scores/Long Song %1.cvd").arg(i);
  return entries;
}

class TabStripTest : public ::testing::Test {
 protected:
  // The strip must be sized and shown, or isVisible and mapTo would not reflect the layout.
  TabStripTest() {
    strip.resize(800, 30);
    strip.show();
  }
  QColor textColour(int k) const { return strip.labTab(k)->palette().color(QPalette::WindowText); }

  TabStrip strip;
};

TEST_F(TabStripTest, ShowsTheGroupWithCaptionsTipsAndColours) {
  const QStringList entries = documents(7);
  // Seven documents in groups of kTabsPerGroup put entries 5 and 6 in group 1, so only tabs 0 and
  // 1 are used, and tab 1 is current.
  strip.showTabs(OpenMutilFile(entries, 1, 6));
  EXPECT_TRUE(strip.labTab(0)->isVisible());
  EXPECT_TRUE(strip.imgTab(1)->isVisible());
  for (int k = 2; k < kTabsPerGroup; ++k) {
    EXPECT_FALSE(strip.labTab(k)->isVisible()) << k;
    EXPECT_FALSE(strip.imgTab(k)->isVisible()) << k;
  }
  // The caption keeps only the tail of the path behind "..", while the tooltip carries the full
  // entry.
  EXPECT_EQ(strip.labTab(1)->text(), "..Song 6.cvd");
  EXPECT_EQ(strip.labTab(1)->toolTip(), entries[6]);
  EXPECT_EQ(textColour(1), TabStrip::currentTabColor());
  EXPECT_EQ(textColour(0), strip.otherTabColor());
  EXPECT_NE(TabStrip::currentTabColor(), strip.otherTabColor());

  // Redrawing for the first group resets the colours and shows all five.
  strip.showTabs(OpenMutilFile(entries, 0, 2));
  for (int k = 0; k < kTabsPerGroup; ++k) {
    EXPECT_TRUE(strip.labTab(k)->isVisible()) << k;
    EXPECT_EQ(textColour(k), k == 2 ? TabStrip::currentTabColor() : strip.otherTabColor()) << k;
  }
}

TEST_F(TabStripTest, ClickReportsTheLabel) {
  strip.showTabs(OpenMutilFile(documents(3), 0, 0));
  // Only the left click counts: the right click on tab 1 must not emit.
  QSignalSpy clicks(&strip, &TabStrip::tabClicked);
  QTest::mouseClick(strip.labTab(2), Qt::LeftButton);
  QTest::mouseClick(strip.labTab(1), Qt::RightButton);
  ASSERT_EQ(clicks.count(), 1);
  EXPECT_EQ(clicks[0][0].toInt(), 2);
}

TEST_F(TabStripTest, ActiveTabSkinFollowsTheCurrentLabel) {
  QSignalSpy skin(&strip, &TabStrip::activeTabSkin);
  strip.showTabs(OpenMutilFile(documents(4), 0, 3));
  ASSERT_EQ(skin.count(), 2);
  EXPECT_EQ(skin[0][0].toInt(), -1);  // cleared first
  // The skin position is the current label's x inside the strip, and the second argument is 0.
  const int x = strip.labTab(3)->mapTo(&strip, QPoint(0, 0)).x();
  EXPECT_GT(x, 0);
  EXPECT_EQ(skin[1][0].toInt(), x);
  EXPECT_EQ(skin[1][1].toInt(), 0);

  // The current document in another group: only the clearing.
  skin.clear();
  // Current document 3 belongs to group 0 while group 1 is shown, so no position follows the
  // clearing.
  strip.showTabs(OpenMutilFile(documents(7), 1, 3));
  ASSERT_EQ(skin.count(), 1);
  EXPECT_EQ(skin[0][0].toInt(), -1);
}

}  // namespace
}  // namespace cantivo::document
