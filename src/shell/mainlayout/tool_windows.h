#pragma once

#include <QString>

#include <array>
#include <optional>

#include "shell/mainlayout/panels.h"
#include "shell/mainlayout/twips.h"

namespace cantivo::shell {

// Shows and hides the panels of the main window.
class PanelVisibility {
 public:
  virtual ~PanelVisibility() = default;
  virtual bool panelVisible(Panel panel) const = 0;
  virtual void setPanelVisible(Panel panel, bool visible) = 0;
};

// `ToolWindowList` of the visible panels, each name followed by "#", in the fixed order.
QString StoreUseingToolBoxs(const PanelVisibility& panels);
// Hides the frame panels and the tool windows around the print preview.
void HideAllToolBoxs(PanelVisibility& panels);
// Shows each panel named in the list (unknown names skipped), then empties the list.
void ShowToolBoxs(PanelVisibility& panels, QString& toolWindowList);

// `setpiczorder`: the tool windows sent to the back one after the other; the page picture
// goes last, so it ends lowest and the first of them highest.
const std::array<Panel, 12>& piczorderSequence();

// Mouse buttons as the events give them: 1 left, 2 right, 4 middle.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 4;

// Dragging a tool window: its new left and top for a pointer move (in the window's own
// coordinates, as the drag origin) while exactly the left button is held; nothing otherwise.
std::optional<TwipPoint> dragToolWindow(TwipPoint windowTopLeft, TwipPoint origin,
                                        TwipPoint pointer, int buttons);

inline constexpr int kWheelStepTwips = 600;

// The work area as the wheel measures it: its top in the main window, its height.
struct WheelArea {
  int top = 0;
  int height = 0;
};

// `MainWheelProc`: the page picture's new top for one wheel notch, or nothing when it stays.
// A delta of 0 or below (toward the user) moves the page up while its bottom is not above the
// work area's top; a positive one moves it down while its top is not below the work area's
// bottom. The page is given in the work area's coordinates and the work area's top in the main
// window's, so the page stops with its foot still in the work area, below the rulers.
std::optional<int> wheelPageTop(int wheelDelta, TwipRect page, WheelArea workArea);

}  // namespace cantivo::shell
