#pragma once

#include <array>

#include "shell/mainlayout/panels.h"
#include "shell/mainlayout/twips.h"

namespace cantivo::shell {

inline constexpr int kBottomBarHeight = 630;
inline constexpr int kRulerThickness = 300;
inline constexpr int kNoticeBrowserWidth = 6000;
inline constexpr int kCodeBoxHeight = 315;

// The frame of the main window: places and visibility of the panels outside the work area,
// in twips in the window's inner area.
struct MainFrame {
  TwipRect toolBar{0, 0, 14775, 600};
  TwipRect tabStrip{0, 600, 15015, 345};
  TwipRect rulerTop;   // `picRuler` 0, "RulerV"
  TwipRect rulerLeft;  // `picRuler` 1, "RulerH"
  TwipRect workArea;   // `Picture3`
  TwipRect bottomBar;  // `picBottomBar`
  bool toolBarVisible = true;
  bool tabStripVisible = true;
  bool rulersVisible = false;
  bool bottomBarVisible = true;
};

// Lays out the main window (`chgForm`) for an inner size; rulers when showRuler is set.
// Sizes never go below 0, so a very small window keeps every panel placeable.
void chgFormLayout(MainFrame& frame, TwipSize inner, bool showRuler);

// The bottom bar's children, in its own coordinates.
struct BottomBarLayout {
  TwipRect codeBox;        // `txtcode`
  TwipRect statusLabel;    // `statu`
  TwipRect noticeBrowser;  // `wbad`
};
BottomBarLayout bottomBarLayout(TwipSize bar);

// The work area and everything that floats in it, in the work area's coordinates.
struct DeskLayout {
  TwipSize inner;                              // the work area's inner size
  std::array<TwipRect, kPanelCount> panels{};  // tool windows by `Panel`
  std::array<bool, kPanelCount> visible{};
  TwipRect page;                               // the page picture `pic`

  TwipRect& operator[](Panel p) { return panels[static_cast<size_t>(p)]; }
  const TwipRect& operator[](Panel p) const { return panels[static_cast<size_t>(p)]; }
  bool isVisible(Panel p) const { return visible[static_cast<size_t>(p)]; }
};

// A desk with every panel at its design size and start visibility, at 0,0.
DeskLayout designDesk(TwipSize inner);

// Default places of the tool windows and the page (`Picture3` `Resize`). Widths of hidden
// windows count like those of visible ones.
void Picture3Resize(DeskLayout& desk);

// The page picture's left after the left symbol library was shown or hidden.
int pageLeftAfterLibraryToggle(const DeskLayout& desk);

}  // namespace cantivo::shell
