#pragma once

#include <QString>

#include <array>
#include <optional>

#include "shell/mainlayout/twips.h"

namespace cantivo::shell {

// The panels of the main window, in the order of their table.
enum class Panel {
  kToolBar,        // `picToolBar`
  kDocTab,         // `picTab`
  kRulerV,         // `picRuler` 0, the horizontal ruler along the top
  kRulerH,         // `picRuler` 1, the vertical ruler along the left
  kDeskTop,        // `Picture3`, the work area
  kOpringBox,      // `Picmsg`, the busy panel
  kToolBox,        // `Pictoolbox`
  kResourcesBox,   // `picweb`, the web panel
  kTinyOprBox,     // `picwt`, the tiny-operations window
  kRecordSel,      // `picPreview`, the record-selection window (no panel name)
  kPropertiesBox,  // `picChiCun`
  kBottomBox,      // `picss`, the bottom symbol bar
  kLeftBox,        // `picSs2`, the left symbol library
  kMouseBox,       // `picNoteKey`, the mouse-input window
  kPitchBox,       // `picJiePai`: the beat window (the names of these two are crossed)
  kBeatBox,        // `picZhuanDiao`: the pitch window
  kMouseToolBox,   // `picmousesel`, the zoom tool's mini toolbar
  kSpecialChars,   // `pictb3`, the special-characters window (no panel name)
};

inline constexpr int kPanelCount = 18;
// Items 0 to 9 of the Window menu.
inline constexpr int kWindowMenuItems = 10;

struct PanelInfo {
  Panel panel;
  const char* name;      // `PanelName`; "" for the two windows without one
  const char* control;   // the control's name, also the widget's object name
  int windowMenuItem;    // -1 when the Window menu has no item for it
  const char* menuKey;   // caption key of that item
  TwipSize designSize;   // {0, 0}: set by the layout
  bool shownAtStart;
  bool toolWindow;       // floats in the work area and can be dragged
};

const std::array<PanelInfo, kPanelCount>& panelTable();
const PanelInfo& panelInfo(Panel panel);

// `PanelName` of a panel ("" for the two without one).
QString PanelName(Panel panel);
// The panel of a name (exact, case matters); nothing for "" and unknown names.
std::optional<Panel> panelByName(const QString& name);
// The panel of a Window menu item 0 to 9.
std::optional<Panel> windowMenuPanel(int item);

}  // namespace cantivo::shell
