/*
 * Works out twip rectangles for the main window's frame, for the bottom bar's children and for the
 * tool windows that float in the work area. `chgFormLayout` edits a MainFrame in place for an
 * inner size. `designDesk` builds a DeskLayout from the panel table, and `Picture3Resize` then
 * places its panels from the work area's size. Several panels are placed relative to others, so
 * within `Picture3Resize` the order of the steps matters.
 */
#include "shell/mainlayout/main_layout.h"

#include <algorithm>

namespace cantivo::shell {
namespace {

int atLeastZero(int value) { return std::max(value, 0); }

}  // namespace

void chgFormLayout(MainFrame& f, TwipSize inner, bool showRuler) {
  const int W = inner.width;
  const int H = inner.height;
  // The bottom bar is placed at the foot even when it is hidden; only the work area's height
  // honours its visibility.
  f.bottomBar = {0, H - kBottomBarHeight, atLeastZero(W), kBottomBarHeight};
  f.tabStrip.width = atLeastZero(W - f.tabStrip.left);
  // With the tab strip hidden the frame below it starts at 0. Example with tabs shown: 600 + 345 =
  // 945.
  const int belowTabs = f.tabStripVisible ? f.tabStrip.top + f.tabStrip.height : 0;
  const int bottomShare = f.bottomBarVisible ? f.bottomBar.height : 0;
  if (showRuler) {
    f.rulerTop.height = kRulerThickness;
    f.rulerLeft.width = kRulerThickness;
    f.rulerTop.left = 0;
    f.rulerLeft.left = 0;
    f.rulerTop.top = belowTabs;
    f.rulerTop.width = atLeastZero(W - f.rulerTop.left);
    f.rulerLeft.top = f.rulerTop.top + kRulerThickness;
    // Example: H 10000, rulers from 945: the left ruler starts at 1245 and gets 10000 − 1245 − 630
    // = 8125, the same height as the work area.
    f.rulerLeft.height = atLeastZero(H - f.rulerLeft.top - bottomShare);
    f.workArea.top = f.rulerTop.top + kRulerThickness;
    f.workArea.left = f.rulerLeft.left + kRulerThickness;
    f.rulersVisible = true;
  } else {
    f.rulersVisible = false;
    f.workArea.top = belowTabs;
    f.workArea.left = 0;
  }
  f.toolBar.width = atLeastZero(W - f.toolBar.left);
  f.workArea.width = atLeastZero(W - f.workArea.left);
  f.workArea.height = atLeastZero(H - f.workArea.top - bottomShare);
}

BottomBarLayout bottomBarLayout(TwipSize bar) {
  BottomBarLayout out;
  // The notice browser keeps its fixed 6000 width at the right. Example: a 9000-wide, 630-high bar
  // gives the code box and status label 3000 each, stacked at 0 and 315.
  const int textWidth = atLeastZero(bar.width - kNoticeBrowserWidth);
  out.codeBox = {0, 0, textWidth, kCodeBoxHeight};
  out.statusLabel = {0, kCodeBoxHeight, textWidth, atLeastZero(bar.height - kCodeBoxHeight)};
  out.noticeBrowser = {bar.width - kNoticeBrowserWidth, 0, kNoticeBrowserWidth,
                       atLeastZero(bar.height)};
  return out;
}

DeskLayout designDesk(TwipSize inner) {
  DeskLayout desk;
  desk.inner = inner;
  for (const PanelInfo& info : panelTable()) {
    desk[info.panel] = {0, 0, info.designSize.width, info.designSize.height};
    // A panel starts visible only when it is a tool window marked shown at start, so frame panels
    // such as the toolbar stay false here.
    desk.visible[static_cast<size_t>(info.panel)] = info.toolWindow && info.shownAtStart;
  }
  return desk;
}

void Picture3Resize(DeskLayout& d) {
  const int W = d.inner.width;
  const int H = d.inner.height;
  TwipRect& library = d[Panel::kLeftBox];
  library.top = 30;
  library.left = 35;
  d.page.top = 30;
  // Example: library width 1140 at left 35 puts the page at 1185, which leaves a 10-twip gap.
  d.page.left = d.isVisible(Panel::kLeftBox) ? library.width + 45 : 35;
  d[Panel::kOpringBox].left = library.width + 300;
  TwipRect& toolBox = d[Panel::kToolBox];
  toolBox.left = W - toolBox.width - 50;
  toolBox.top = 30;
  TwipRect& web = d[Panel::kResourcesBox];
  // The resources box is placed from the tool box's left, so the tool box must be placed first.
  // Example: W 14700 puts the tool box at 12475 and this box at 9290.
  web.left = toolBox.left - web.width - 50;
  web.top = 30;
  TwipRect& mouseInput = d[Panel::kMouseBox];
  mouseInput.left = W - mouseInput.width - 50;
  mouseInput.top = toolBox.top + toolBox.height + 100;
  TwipRect& tiny = d[Panel::kTinyOprBox];
  tiny.left = mouseInput.left - tiny.width - 30;
  tiny.top = mouseInput.top;
  TwipRect& bar = d[Panel::kBottomBox];
  bar.left = library.left + library.width + 50;
  bar.top = H - bar.height;
  TwipRect& properties = d[Panel::kPropertiesBox];
  properties.left = bar.left + bar.width / 2;
  properties.top = bar.top - properties.height;
  // "BeatBox" is the pitch window and "PitchBox" the beat window.
  TwipRect& pitch = d[Panel::kBeatBox];
  pitch.left = properties.left + properties.width + 30;
  pitch.top = properties.top;
  TwipRect& beat = d[Panel::kPitchBox];
  beat.left = pitch.left + pitch.width + 30;
  beat.top = pitch.top;
  TwipRect& recordSel = d[Panel::kRecordSel];
  recordSel.top = H - recordSel.height - 30;
  recordSel.left = W - recordSel.width - 30;
  TwipRect& mouseTool = d[Panel::kMouseToolBox];
  mouseTool.top = H - mouseTool.height - 30;
  // The mouse-tool box is placed from the record selector's width, not its left. Example: W 14700
  // gives 11490, which ends 30 twips left of the selector at 14175.
  mouseTool.left = W - recordSel.width - mouseTool.width - 60;
}

int pageLeftAfterLibraryToggle(const DeskLayout& desk) {
  // This offset (width + 10) differs from the one used in `Picture3Resize` (width + 45); example:
  // 1150 against 1185.
  return desk.isVisible(Panel::kLeftBox) ? desk[Panel::kLeftBox].width + 10 : 0;
}

}  // namespace cantivo::shell
