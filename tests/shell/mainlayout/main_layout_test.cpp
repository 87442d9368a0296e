/*
 * Tests how the main frame and the desk lay out their panels in twips. chgFormLayout stacks the
 * tool bar, the tab strip, the optional rulers, the work area and the bottom bar in a MainFrame,
 * and reads the frame's tabStripVisible and bottomBarVisible switches. bottomBarLayout splits the
 * bottom bar. Picture3Resize places the desk's tool windows and the page around a work area made
 * by designDesk.
 */
#include <gtest/gtest.h>

#include "shell/mainlayout/main_layout.h"

namespace cantivo::shell {
namespace {

// One window size with its switches and the rectangles expected for it; the ruler rectangles stay
// empty and are only compared when showRuler is set.
struct FrameCase {
  const char* name;
  TwipSize inner;
  bool showRuler;
  bool tabsVisible;
  TwipRect workArea;
  TwipRect rulerTop{};
  TwipRect rulerLeft{};
};

class ChgFormLayout : public ::testing::TestWithParam<FrameCase> {};

TEST_P(ChgFormLayout, PlacesTheFramePanels) {
  const FrameCase& c = GetParam();
  MainFrame f;
  f.tabStripVisible = c.tabsVisible;
  chgFormLayout(f, c.inner, c.showRuler);
  EXPECT_EQ(f.bottomBar, (TwipRect{0, c.inner.height - 630, c.inner.width, 630}));
  // The tab strip is expected at 600 with height 345 even in the cases with tabs hidden; only the
  // work area shows whether the strip takes room.
  EXPECT_EQ(f.tabStrip, (TwipRect{0, 600, c.inner.width, 345}));
  EXPECT_EQ(f.toolBar, (TwipRect{0, 0, c.inner.width, 600}));
  EXPECT_EQ(f.workArea, c.workArea);
  EXPECT_EQ(f.rulersVisible, c.showRuler);
  if (c.showRuler) {
    EXPECT_EQ(f.rulerTop, c.rulerTop);
    EXPECT_EQ(f.rulerLeft, c.rulerLeft);
  }
}

// Worked case WideNoRulers: the work area starts at 600 + 345 = 945 and is 11700 - 945 - 630 =
// 10125 high. The rulers take 300 on the left and 300 on top (1245, 18900 wide, 9825 high).
// Without tabs the work area starts at 0 and is 9000 - 630 = 8370 high.
INSTANTIATE_TEST_SUITE_P(
    TwoWindowSizes, ChgFormLayout,
    ::testing::Values(
        // 1280 x 800 pixels less the menu bar.
        FrameCase{"WideNoRulers", {19200, 11700}, false, true, {0, 945, 19200, 10125}, {}, {}},
        FrameCase{"WideRulers", {19200, 11700}, true, true, {300, 1245, 18900, 9825},
                  {0, 945, 19200, 300}, {0, 1245, 300, 9825}},
        FrameCase{"SmallRulers", {12000, 9000}, true, true, {300, 1245, 11700, 7125},
                  {0, 945, 12000, 300}, {0, 1245, 300, 7125}},
        FrameCase{"SmallNoTabs", {12000, 9000}, false, false, {0, 0, 12000, 8370}, {}, {}},
        FrameCase{"SmallRulersNoTabs", {12000, 9000}, true, false, {300, 300, 11700, 8070},
                  {0, 0, 12000, 300}, {0, 300, 300, 8070}}),
    [](const auto& info) { return std::string(info.param.name); });

// The bottom stays fixed, so turning the rulers on shrinks the work area's height by the 300 it
// moves down.
TEST(ChgFormLayoutTest, RulersMoveTheWorkArea300RightAnd300Down) {
  MainFrame off;
  chgFormLayout(off, {15000, 10000}, false);
  MainFrame on;
  chgFormLayout(on, {15000, 10000}, true);
  EXPECT_EQ(on.workArea.left, off.workArea.left + 300);
  EXPECT_EQ(on.workArea.top, off.workArea.top + 300);
  EXPECT_EQ(on.workArea.bottom(), off.workArea.bottom());
}

// With the bottom bar hidden, the work area and the left ruler reach the full inner height.
TEST(ChgFormLayoutTest, HiddenBottomBarGivesItsHeightToTheWorkArea) {
  MainFrame f;
  f.bottomBarVisible = false;
  chgFormLayout(f, {15000, 10000}, true);
  EXPECT_EQ(f.workArea.bottom(), 10000);
  EXPECT_EQ(f.rulerLeft.bottom(), 10000);
}

// 100 by 200 is smaller than the tool bar and the bottom bar together, so the layout must clamp
// sizes at zero rather than go negative.
TEST(ChgFormLayoutTest, TinyWindowGivesNoNegativeSizes) {
  MainFrame f;
  chgFormLayout(f, {100, 200}, true);
  for (const TwipRect& r : {f.toolBar, f.tabStrip, f.rulerTop, f.rulerLeft, f.workArea, f.bottomBar}) {
    EXPECT_GE(r.width, 0);
    EXPECT_GE(r.height, 0);
  }
}

TEST(BottomBarLayoutTest, NoticeBrowserTakesTheRight6000) {
  // 19200 - 6000 leaves 13200 for the code box and the status label, which sits right under the
  // code box.
  const BottomBarLayout b = bottomBarLayout({19200, 630});
  EXPECT_EQ(b.noticeBrowser, (TwipRect{13200, 0, 6000, 630}));
  EXPECT_EQ(b.codeBox, (TwipRect{0, 0, 13200, kCodeBoxHeight}));
  EXPECT_EQ(b.statusLabel.top, b.codeBox.bottom());
  EXPECT_EQ(b.statusLabel.width, 13200);
}

class Picture3ResizeTest : public ::testing::TestWithParam<TwipSize> {};

TEST_P(Picture3ResizeTest, DefaultPlaces) {
  const TwipSize inner = GetParam();
  const int W = inner.width;
  const int H = inner.height;
  DeskLayout d = designDesk(inner);
  // The page gets an arbitrary place first, so the checks show that Picture3Resize sets its left
  // and top.
  d.page = {999, 999, 11907, 16840};
  Picture3Resize(d);
  EXPECT_EQ(d[Panel::kLeftBox], (TwipRect{35, 30, 1140, 8415}));
  // The page's left is the library's width plus 45, not the library's right edge (35 + 1140).
  EXPECT_EQ(d.page.left, 1140 + 45);
  EXPECT_EQ(d.page.top, 30);
  EXPECT_EQ(d[Panel::kOpringBox].left, 1440);
  // The tool box is pinned 50 from the right edge; the resources box, 3135 wide, sits a further 50
  // to its left.
  EXPECT_EQ(d[Panel::kToolBox], (TwipRect{W - 2175 - 50, 30, 2175, 6255}));
  EXPECT_EQ(d[Panel::kResourcesBox].left, W - 2175 - 50 - 3135 - 50);
  EXPECT_EQ(d[Panel::kResourcesBox].top, 30);
  EXPECT_EQ(d[Panel::kMouseBox].left, W - 3615 - 50);
  // The mouse box starts 100 below the tool box's bottom (30 + 6255).
  EXPECT_EQ(d[Panel::kMouseBox].top, 30 + 6255 + 100);
  EXPECT_EQ(d[Panel::kTinyOprBox].left, W - 3615 - 50 - 1455 - 30);
  // 6385 is the same top as the mouse box, 30 + 6255 + 100.
  EXPECT_EQ(d[Panel::kTinyOprBox].top, 6385);
  EXPECT_EQ(d[Panel::kBottomBox].left, 35 + 1140 + 50);
  EXPECT_EQ(d[Panel::kBottomBox].top, H - 1095);
  // Integer division: 9135 / 2 is 4567, so the properties box starts at 5792.
  const int propertiesLeft = 1225 + 9135 / 2;
  EXPECT_EQ(d[Panel::kPropertiesBox].left, propertiesLeft);
  EXPECT_EQ(d[Panel::kPropertiesBox].top, H - 1095 - 2775);
  // The pitch window ("BeatBox") comes first, the beat window ("PitchBox") after it.
  EXPECT_EQ(d[Panel::kBeatBox].left, propertiesLeft + 3135 + 30);
  EXPECT_EQ(d[Panel::kPitchBox].left, propertiesLeft + 3135 + 30 + 2055 + 30);
  EXPECT_EQ(d[Panel::kPitchBox].top, H - 1095 - 2775);
  // The record selector is a 495 square set 30 in from the bottom-right corner.
  EXPECT_EQ(d[Panel::kRecordSel], (TwipRect{W - 495 - 30, H - 495 - 30, 495, 495}));
  EXPECT_EQ(d[Panel::kMouseToolBox].left, W - 495 - 2655 - 60);
  EXPECT_EQ(d[Panel::kMouseToolBox].top, H - 1095 - 30);
}

// These are the work areas of the WideNoRulers and SmallRulers frame cases above.
INSTANTIATE_TEST_SUITE_P(TwoWorkAreas, Picture3ResizeTest,
                         ::testing::Values(TwipSize{19200, 10125}, TwipSize{11700, 7125}));

// Hidden, the library no longer pushes the page, yet the bottom box and the opring box still leave
// room for its 1140 width.
TEST(Picture3ResizeTest, HiddenLibraryPutsThePageAt35ButKeepsItsWidthForTheOthers) {
  DeskLayout d = designDesk({15000, 9000});
  d.visible[static_cast<size_t>(Panel::kLeftBox)] = false;
  Picture3Resize(d);
  EXPECT_EQ(d.page.left, 35);
  EXPECT_EQ(d[Panel::kBottomBox].left, 35 + 1140 + 50);
  EXPECT_EQ(d[Panel::kOpringBox].left, 1140 + 300);
  EXPECT_EQ(pageLeftAfterLibraryToggle(d), 0);
  d.visible[static_cast<size_t>(Panel::kLeftBox)] = true;
  EXPECT_EQ(pageLeftAfterLibraryToggle(d), 1150);
}

TEST(Picture3ResizeTest, FollowsTheWindowsTheirPresentSizes) {
  DeskLayout d = designDesk({15000, 9000});
  // The tool box is widened before the resize, so the placement must read each window's present
  // width.
  d[Panel::kToolBox].width = 3000;
  Picture3Resize(d);
  EXPECT_EQ(d[Panel::kToolBox].left, 15000 - 3000 - 50);
  EXPECT_EQ(d[Panel::kResourcesBox].left, 15000 - 3000 - 50 - 3135 - 50);
}

}  // namespace
}  // namespace cantivo::shell
