/*
 * Saves the visible panels as a "#"-separated list of names, hides them and shows them again from
 * that list. It also gives the tool windows' z-order sequence and turns mouse drags and wheel
 * notches into new positions. Panel visibility is reached only through the PanelVisibility
 * interface.
 */
#include "shell/mainlayout/tool_windows.h"

#include <QStringList>

namespace cantivo::shell {
namespace {

// These are the 14 named panels that are saved and hidden. The work area, the busy panel and the
// two unnamed windows are left out, and the unnamed ones could not be found by name again.
const std::array<Panel, 14> kStoredOrder{
    Panel::kToolBar,      Panel::kDocTab,        Panel::kRulerV,       Panel::kRulerH,
    Panel::kToolBox,      Panel::kLeftBox,       Panel::kBottomBox,    Panel::kMouseBox,
    Panel::kResourcesBox, Panel::kPropertiesBox, Panel::kBeatBox,      Panel::kPitchBox,
    Panel::kTinyOprBox,   Panel::kMouseToolBox,
};

}  // namespace

QString StoreUseingToolBoxs(const PanelVisibility& panels) {
  QString list;
  for (Panel p : kStoredOrder) {
    // Every name keeps its trailing "#". Example: only the toolbar and tab strip visible gives
    // "ToolBar#DocTab#".
    if (panels.panelVisible(p)) list += PanelName(p) + QLatin1Char('#');
  }
  return list;
}

void HideAllToolBoxs(PanelVisibility& panels) {
  for (Panel p : kStoredOrder) panels.setPanelVisible(p, false);
}

void ShowToolBoxs(PanelVisibility& panels, QString& toolWindowList) {
  // The trailing "#" leaves an empty last piece; `panelByName` rejects it, so it shows nothing.
  const QStringList names = toolWindowList.split(QLatin1Char('#'));
  for (const QString& name : names) {
    if (const auto panel = panelByName(name)) panels.setPanelVisible(*panel, true);
  }
  toolWindowList.clear();
}

const std::array<Panel, 12>& piczorderSequence() {
  static const std::array<Panel, 12> order{
      Panel::kMouseBox,     Panel::kPropertiesBox, Panel::kBeatBox,    Panel::kPitchBox,
      Panel::kSpecialChars, Panel::kRecordSel,     Panel::kToolBox,    Panel::kResourcesBox,
      Panel::kBottomBox,    Panel::kTinyOprBox,    Panel::kLeftBox,    Panel::kMouseToolBox,
  };
  return order;
}

std::optional<TwipPoint> dragToolWindow(TwipPoint topLeft, TwipPoint origin, TwipPoint pointer,
                                        int buttons) {
  if (buttons != kLeftButton) return std::nullopt;
  // Example: a window at 1000,500 dragged from 20,20 to 120,70 moves to 1100,550.
  return TwipPoint{topLeft.x + pointer.x - origin.x, topLeft.y + pointer.y - origin.y};
}

std::optional<int> wheelPageTop(int wheelDelta, TwipRect page, WheelArea workArea) {
  if (wheelDelta <= 0) {
    // Example: page top −500 and height 4000 end at 3500, which is not above a work area starting
    // at 1245, so the page moves up to −1100.
    if (page.top + page.height >= workArea.top) return page.top - kWheelStepTwips;
    return std::nullopt;
  }
  if (workArea.top + workArea.height >= page.top) return page.top + kWheelStepTwips;
  return std::nullopt;
}

}  // namespace cantivo::shell
