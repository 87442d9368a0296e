/*
 * Holds a fixed table of the main window's panels and looks panels up in it by enum, by name or by
 * Window menu item. The table is indexed by the enum's integer value, so its rows must stay in the
 * enum's order. It is built once, as a function-local static, on first use.
 */
#include "shell/mainlayout/panels.h"

namespace cantivo::shell {

const std::array<PanelInfo, kPanelCount>& panelTable() {
  // Row fields: panel, panel name, control name, Window menu item, its caption key, design size,
  // shown at start, tool window.
  static const std::array<PanelInfo, kPanelCount> table{{
      {Panel::kToolBar, "ToolBar", "picToolBar", -1, "", {14775, 600}, true, false},
      {Panel::kDocTab, "DocTab", "picTab", -1, "", {15015, 345}, true, false},
      {Panel::kRulerV, "RulerV", "picRuler0", -1, "", {}, true, false},
      {Panel::kRulerH, "RulerH", "picRuler1", -1, "", {}, true, false},
      {Panel::kDeskTop, "DeskTop", "Picture3", -1, "", {}, true, false},
      {Panel::kOpringBox, "OpringBox", "Picmsg", -1, "", {4095, 735}, false, true},
      {Panel::kToolBox, "ToolBox", "Pictoolbox", 0, "ToolBoxWin", {2175, 6255}, true, true},
      {Panel::kResourcesBox, "ResourcesBox", "picweb", 1, "ResourcesWin", {3135, 6255}, false,
       true},
      {Panel::kTinyOprBox, "TinyOprBox", "picwt", 2, "NoteTinyOprWin", {1455, 2175}, false, true},
      {Panel::kRecordSel, "", "picPreview", 3, "RecordSelWin", {495, 495}, false, true},
      {Panel::kPropertiesBox, "PropertiesBox", "picChiCun", 4, "PropertiesWin", {3135, 2775},
       false, true},
      {Panel::kBottomBox, "BottomBox", "picss", 5, "SplChrToobar", {9135, 1095}, true, true},
      {Panel::kLeftBox, "LeftBox", "picSs2", 6, "SplChrToobar2", {1140, 8415}, true, true},
      {Panel::kMouseBox, "MouseBox", "picNoteKey", 7, "MouseInputToolbar", {3615, 2415}, false,
       true},
      {Panel::kPitchBox, "PitchBox", "picJiePai", 8, "BeatChg", {1815, 2175}, false, true},
      {Panel::kBeatBox, "BeatBox", "picZhuanDiao", 9, "PitchChg", {2055, 2175}, false, true},
      {Panel::kMouseToolBox, "MouseToolBox", "picmousesel", -1, "", {2655, 1095}, false, true},
      {Panel::kSpecialChars, "", "pictb3", -1, "", {2535, 2895}, false, true},
  }};
  return table;
}

const PanelInfo& panelInfo(Panel panel) { return panelTable()[static_cast<size_t>(panel)]; }

QString PanelName(Panel panel) { return QString::fromLatin1(panelInfo(panel).name); }

std::optional<Panel> panelByName(const QString& name) {
  // Two rows have an empty name, so without this check "" would match the record-selection row.
  if (name.isEmpty()) return std::nullopt;
  for (const PanelInfo& info : panelTable()) {
    if (name == QLatin1String(info.name)) return info.panel;
  }
  return std::nullopt;
}

std::optional<Panel> windowMenuPanel(int item) {
  for (const PanelInfo& info : panelTable()) {
    // The `>= 0` test keeps -1, which marks panels with no menu item, from ever matching; each
    // item 0 to 9 appears in one row only.
    if (info.windowMenuItem >= 0 && info.windowMenuItem == item) return info.panel;
  }
  return std::nullopt;
}

}  // namespace cantivo::shell
