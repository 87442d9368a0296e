#include <gtest/gtest.h>

#include <set>

#include "shell/mainlayout/tool_windows.h"

namespace cantivo::shell {
namespace {

class FakePanels : public PanelVisibility {
 public:
  bool panelVisible(Panel p) const override { return shown.count(p) > 0; }
  void setPanelVisible(Panel p, bool visible) override {
    if (visible) {
      shown.insert(p);
    } else {
      shown.erase(p);
    }
  }
  std::set<Panel> shown;
};

TEST(ToolWindowListTest, PreviewRoundTripShowsExactlyThePanelsThatWereVisible) {
  FakePanels panels;
  panels.shown = {Panel::kToolBar, Panel::kDocTab,  Panel::kDeskTop, Panel::kToolBox,
                  Panel::kBeatBox, Panel::kLeftBox, Panel::kMouseToolBox};
  const auto before = panels.shown;
  QString list = StoreUseingToolBoxs(panels);
  EXPECT_EQ(list, "ToolBar#DocTab#ToolBox#LeftBox#BeatBox#MouseToolBox#");
  HideAllToolBoxs(panels);
  EXPECT_EQ(panels.shown, std::set<Panel>{Panel::kDeskTop});
  ShowToolBoxs(panels, list);
  EXPECT_EQ(panels.shown, before);
  EXPECT_TRUE(list.isEmpty());
}

TEST(ToolWindowListTest, ShowSkipsUnknownNamesAndTakesTheDeskTopAndBusyPanel) {
  FakePanels panels;
  QString list = "Nothing#DeskTop##OpringBox#toolbox#PitchBox#";
  ShowToolBoxs(panels, list);
  EXPECT_EQ(panels.shown, (std::set<Panel>{Panel::kDeskTop, Panel::kOpringBox, Panel::kPitchBox}));
}

TEST(PanelNamesTest, NamesAreKeysAndTwoAreCrossed) {
  EXPECT_EQ(PanelName(Panel::kPitchBox), "PitchBox");
  EXPECT_EQ(QString(panelInfo(Panel::kPitchBox).control), "picJiePai");  // the beat window
  EXPECT_EQ(QString(panelInfo(*panelByName("BeatBox")).control), "picZhuanDiao");
  EXPECT_FALSE(panelByName("").has_value());
  EXPECT_FALSE(panelByName("toolbar").has_value());
  EXPECT_EQ(windowMenuPanel(3), Panel::kRecordSel);
  EXPECT_EQ(windowMenuPanel(9), Panel::kBeatBox);
  EXPECT_FALSE(windowMenuPanel(10).has_value());
  EXPECT_FALSE(windowMenuPanel(-1).has_value());
  int named = 0;
  for (const PanelInfo& info : panelTable()) named += QString(info.name).isEmpty() ? 0 : 1;
  EXPECT_EQ(named, 16);
}

TEST(DragToolWindowTest, OnlyExactlyTheLeftButtonMovesTheWindow) {
  const TwipPoint at{1000, 2000};
  const TwipPoint origin{30, 40};
  const TwipPoint pointer{90, 10};
  EXPECT_EQ(dragToolWindow(at, origin, pointer, kLeftButton), (TwipPoint{1060, 1970}));
  EXPECT_FALSE(dragToolWindow(at, origin, pointer, kRightButton));
  EXPECT_FALSE(dragToolWindow(at, origin, pointer, kLeftButton | kRightButton));
  EXPECT_FALSE(dragToolWindow(at, origin, pointer, 0));
}

TEST(WheelTest, EachNotchMoves600WithinTheWorkArea) {
  // The work area begins 1245 below the window's top and is 9000 high.
  const WheelArea area{1245, 9000};
  // Toward the user: the page moves up while its bottom is not above the work area's top as
  // the window measures it, so its foot stays in sight.
  EXPECT_EQ(wheelPageTop(-120, {0, 30, 100, 16840}, area), 30 - 600);
  EXPECT_EQ(wheelPageTop(0, {0, 1245 - 16840, 100, 16840}, area), 1245 - 16840 - 600);
  EXPECT_FALSE(wheelPageTop(-120, {0, 1244 - 16840, 100, 16840}, area));
  // Away: down while its top is not below the work area's bottom, measured the same way.
  EXPECT_EQ(wheelPageTop(120, {0, 10245, 100, 16840}, area), 10845);
  EXPECT_FALSE(wheelPageTop(120, {0, 10246, 100, 16840}, area));
  // A zoomed page moves by the same 600.
  EXPECT_EQ(wheelPageTop(-120, {0, 30, 100, 16840 * 3}, area), 30 - 600);
}

TEST(PiczorderTest, MouseInputEndsHighestAndEveryToolWindowOnce) {
  const auto& order = piczorderSequence();
  EXPECT_EQ(order.front(), Panel::kMouseBox);
  std::set<Panel> seen(order.begin(), order.end());
  EXPECT_EQ(seen.size(), order.size());
  EXPECT_EQ(seen.count(Panel::kOpringBox), 0u);
}

}  // namespace
}  // namespace cantivo::shell
