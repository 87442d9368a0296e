#pragma once

#include <string>

#include "document/selection/selection_set.h"

namespace cantivo::editor {

// The canvas pointer. The first four are the tools' pointers; the sizing pointers are shown
// while the pointer hovers over a resize handle, and the handlers read them to know what is
// being dragged.
enum class PointerKind {
  kDefault = 0,
  kCross = 2,
  kIBeam = 3,
  kSizeNESW = 6,
  kSizeNS = 7,
  kSizeNWSE = 8,
  kSizeWE = 9,
  kCustom = 99,
};

// Buttons and shift states as the canvas handlers take them.
inline constexpr int kMouseLeft = 1;
inline constexpr int kMouseRight = 2;
inline constexpr int kMouseMiddle = 4;
inline constexpr int kShiftState = 1;
inline constexpr int kCtrlState = 2;

// Key codes the canvas handles.
inline constexpr int kKeyControl = 17;
inline constexpr int kKeyLeft = 37;
inline constexpr int kKeyUp = 38;
inline constexpr int kKeyRight = 39;
inline constexpr int kKeyDown = 40;
inline constexpr int kKeyDelete = 46;

// An arrow key moves the selection by this many twips at zoom 1.
inline constexpr float kNudgeTwips = 10;

// What the page tools do to the window, the editor and the document. Points are canvas
// (page-picture) coordinates unless a name says otherwise.
class PageMouseHost {
 public:
  virtual ~PageMouseHost() = default;
  virtual bool DocEditable() const = 0;
  virtual int currentPage() const = 0;
  virtual PageZoom zoom() const = 0;
  // Shows the pointer on the canvas; iconName is the "DORU" file for kCustom.
  virtual void setCanvasPointer(PointerKind kind, const std::string& iconName) = 0;
  // The edit tool became current or stopped being it.
  virtual void inputToolChanged(bool active) = 0;

  virtual void ZoomOutIn(float x, float y) = 0;
  // Moves the canvas inside the work area by dx, dy.
  virtual void panCanvas(float dx, float dy) = 0;
  virtual void redrawRulers() = 0;

  // The zoom tool's mini toolbar `picmousesel`: follows the pointer while hidden.
  virtual bool miniToolbarVisible() const = 0;
  virtual void moveMiniToolbar(float x, float y) = 0;
  virtual void showMiniToolbar(float x, float y) = 0;
  // `PrePopMenu2`, then the record pop-up menu `mnupop2` at the point.
  virtual void showRecordPopup(float x, float y) = 0;

  // `cmdchangrecord` Click: the open inline editor is written into its record.
  virtual void commitEditor() = 0;
  // The record hit test at a page point (twips at zoom 1) with a shift state.
  virtual void readcurrecord(float x, float y, int shift) = 0;
  // `mnupop2BianJi`: the selected record into the inline editor.
  virtual void mnupop2BianJi() = 0;
  // The rubber band ended: select by it (`getselect`).
  virtual void getselect(int shift) = 0;
  // The band selected something: the properties window's boxes are emptied.
  virtual void bandSelected() = 0;

  virtual void DrawSelection() = 0;
  virtual void DrawRubberBand(float left, float top, float right, float bottom) = 0;
  // Writes the moved boxes with one undo step (`ApplySelMove`).
  virtual void ApplySelMove() = 0;
  // `cmddelrecord` Click.
  virtual void deleteSelected() = 0;
  // The canvas got the focus: the current layer is ticked in the layer list.
  virtual void selectCurrentLayer() = 0;
};

// The pointer tools of the page canvas and its mouse and key handlers.
class PageMouse {
 public:
  PageMouse(SelectionSet& selection, PageMouseHost& host);

  // "" nothing; "back" the previous pointer; "default", "edit", "select" the tools; any other
  // name an icon file of "DORU" ("move.ico", "zoomin.ico", "zoomout.ico").
  void SetMousePointer(const std::string& name);

  void MouseDown(int button, int shift, float x, float y);
  void MouseMove(int button, int shift, float x, float y);
  void MouseUp(int button, int shift, float x, float y);
  void KeyDown(int keyCode, int shift);
  // autoRepeat: a release the key's auto-repeat made while it is still held.
  void KeyUp(int keyCode, int shift, bool autoRepeat = false);
  void GotFocus() { host_.selectCurrentLayer(); }

  PointerKind currentPointer() const { return current_; }
  PointerKind previousPointer() const { return previous_; }
  PointerKind canvasPointer() const { return canvas_; }
  const std::string& iconName() const { return icon_; }
  const std::string& previousIconName() const { return previousIcon_; }
  PagePoint mouseDownPoint() const { return down_; }
  // The zoom tool is current: an icon whose name begins with "zoom".
  bool zoomToolActive() const;
  bool panToolActive() const { return current_ == PointerKind::kCustom && icon_ == "move.ico"; }

 private:
  void showPointer(PointerKind kind);
  void showTool();
  void hoverHandles(float x, float y);
  void resizeByHandle(float x, float y);
  bool selectedRecordAt(float x, float y) const;
  void pan(float x, float y);

  SelectionSet& selection_;
  PageMouseHost& host_;
  PointerKind current_ = PointerKind::kDefault;
  PointerKind previous_ = PointerKind::kDefault;
  PointerKind canvas_ = PointerKind::kDefault;
  std::string icon_;
  std::string previousIcon_;
  PagePoint down_;
  // An arrow key is held: the release commits once.
  bool nudging_ = false;
  // The canvas itself got the press of Delete (no window command took it).
  bool deletePressed_ = false;
};

}  // namespace cantivo::editor
