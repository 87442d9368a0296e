/*
 * Turns the page canvas's mouse and key events into tool changes, selection drags and host calls.
 * PageMouse keeps three pointers: current_ is the chosen tool, previous_ the one "back" returns
 * to, and canvas_ what the canvas shows, which a hover over a resize handle can turn into a sizing
 * pointer. A press records down_ and the selection's last point, a left drag moves, resizes or
 * draws a band according to canvas_, and the release commits through the host. MouseUp reads
 * canvas_ before it may reset the tool. Arrow keys nudge the selection and commit on release;
 * Delete deletes only on a release whose press the canvas saw.
 */
#include "editor/pagemouse/page_mouse.h"

#include <algorithm>
#include <cmath>

namespace cantivo::editor {
namespace {

bool isSizing(PointerKind kind) {
  return kind == PointerKind::kSizeWE || kind == PointerKind::kSizeNS ||
         kind == PointerKind::kSizeNWSE || kind == PointerKind::kSizeNESW;
}

// Handles 0 to 7 run clockwise from the top-left corner, as edgesForHandle bears out, and opposite
// handles share a pointer: 1 (top) and 5 (bottom) both give kSizeNS. Negative or larger numbers
// give kDefault, which hoverHandles reads as no handle.
PointerKind pointerForHandle(int handle) {
  switch (handle) {
    case 3:
    case 7: return PointerKind::kSizeWE;
    case 0:
    case 4: return PointerKind::kSizeNWSE;
    case 1:
    case 5: return PointerKind::kSizeNS;
    case 2:
    case 6: return PointerKind::kSizeNESW;
    default: return PointerKind::kDefault;
  }
}

// The edges a resize moves for the sizing pointer and the handle that shows it.
SelEdges edgesForHandle(PointerKind pointer, int handle) {
  SelEdges e;
  // The pointer picks the axis and the handle picks the side: for kSizeWE handle 3 moves the right
  // edge and any other handle the left one; for kSizeNWSE handle 0 moves left and top, any other
  // right and bottom.
  switch (pointer) {
    case PointerKind::kSizeWE:
      (handle == 3 ? e.right : e.left) = true;
      break;
    case PointerKind::kSizeNWSE:
      if (handle == 0) {
        e.left = e.top = true;
      } else {
        e.right = e.bottom = true;
      }
      break;
    case PointerKind::kSizeNS:
      (handle == 1 ? e.top : e.bottom) = true;
      break;
    case PointerKind::kSizeNESW:
      if (handle == 2) {
        e.right = e.top = true;
      } else {
        e.left = e.bottom = true;
      }
      break;
    default: break;
  }
  return e;
}

// Relies on the arrow codes being consecutive, 37 to 40.
bool isArrow(int keyCode) { return keyCode >= kKeyLeft && keyCode <= kKeyDown; }

}  // namespace

PageMouse::PageMouse(SelectionSet& selection, PageMouseHost& host)
    : selection_(selection), host_(host) {}

bool PageMouse::zoomToolActive() const {
  return current_ == PointerKind::kCustom && icon_.rfind("zoom", 0) == 0;
}

void PageMouse::showPointer(PointerKind kind) {
  canvas_ = kind;
  // The icon name is passed only for kCustom; the built-in pointers get an empty name.
  host_.setCanvasPointer(kind, kind == PointerKind::kCustom ? icon_ : std::string());
}

void PageMouse::showTool() {
  showPointer(current_);
  host_.inputToolChanged(current_ == PointerKind::kIBeam);
}

void PageMouse::SetMousePointer(const std::string& name) {
  if (name.empty()) return;
  // A sizing pointer belongs to the hover, not to a tool: the tool under it is what comes back.
  const PointerKind present = isSizing(canvas_) ? current_ : canvas_;
  if (name == "back") {
    // previous_ is left as it is, so a second "back" keeps the same tool; the icon is restored
    // only if one was saved.
    current_ = previous_;
    if (!previousIcon_.empty()) icon_ = previousIcon_;
    showTool();
    return;
  }
  PointerKind kind;
  if (name == "default") {
    kind = PointerKind::kDefault;
  } else if (name == "edit") {
    kind = PointerKind::kIBeam;
  } else if (name == "select") {
    kind = PointerKind::kCross;
  } else {
    // Any other name is an icon tool: it is always applied again, even if the same icon is
    // current, and the tool under it is saved for "back".
    previous_ = present;
    previousIcon_ = icon_;
    current_ = PointerKind::kCustom;
    icon_ = name;
    showTool();
    return;
  }
  // Choosing the tool already current changes nothing, so previous_ keeps pointing at the tool
  // before it.
  if (kind == current_) return;
  previous_ = present;
  current_ = kind;
  showTool();
}

bool PageMouse::selectedRecordAt(float x, float y) const {
  return selection_.HitSelRec({x, y}, host_.currentPage(), host_.zoom()) >= 0;
}

void PageMouse::pan(float x, float y) {
  host_.panCanvas(x - down_.x, y - down_.y);
  host_.redrawRulers();
}

void PageMouse::MouseDown(int button, int shift, float x, float y) {
  // Every button records the press point: pan measures from it, so panCanvas gets the whole offset
  // since the press, and the selection's drags start from it.
  down_ = {x, y};
  selection_.setLastPoint(down_);
  if (button == kMouseLeft) {
    // Reset on every left press, so a drag moves the selection only when this press hit a selected
    // record.
    selection_.setSlotHitAtMouseDown(-1);
    if (!host_.DocEditable()) return;
    if (canvas_ == PointerKind::kDefault) {
      selection_.setSlotHitAtMouseDown(
          selection_.HitSelRec(down_, host_.currentPage(), host_.zoom()));
    } else if (canvas_ == PointerKind::kCross) {
      // A click that never moves is an empty band at the click point, not the last band.
      selection_.setBand(std::round(x), std::round(y), std::round(x), std::round(y));
    } else if (zoomToolActive()) {
      host_.ZoomOutIn(x, y);
    }
  } else if (button == kMouseMiddle) {
    // With the edit tool current, previous_ becomes kIBeam here and the "back" in MouseUp returns
    // to it once the middle button is released.
    SetMousePointer("move.ico");
  }
}

void PageMouse::hoverHandles(float x, float y) {
  const int handle = selection_.HitSelHandle({x, y}, host_.zoom());
  const PointerKind sizing = pointerForHandle(handle);
  // Only a handle with a sizing pointer counts; the pointer is set only when it changes, sparing
  // the host repeated calls.
  if (handle >= 0 && sizing != PointerKind::kDefault) {
    if (canvas_ != sizing) showPointer(sizing);
    return;
  }
  // Off the handles, a sizing or other pointer left on the canvas goes back to the tool's pointer.
  if (canvas_ != PointerKind::kDefault && canvas_ != current_) showPointer(current_);
}

void PageMouse::resizeByHandle(float x, float y) {
  // The sizing pointer hoverHandles left on canvas_ and selection_.handleHit() together decide
  // which edges follow the pointer.
  const SelEdges edges = edgesForHandle(canvas_, selection_.handleHit());
  selection_.DragSelEdges(edges, {x, y}, false, host_.zoom());
  host_.DrawSelection();
}

void PageMouse::MouseMove(int button, int shift, float x, float y) {
  // The zoom tool's mini toolbar trails the pointer only while hidden; once shown it stays put.
  if (!host_.miniToolbarVisible()) host_.moveMiniToolbar(x, y);
  if (button == kMouseMiddle) {
    pan(x, y);
    return;
  }
  // Button 0 is a move with no button held: only the hover over resize handles is tracked.
  if (button == 0) {
    hoverHandles(x, y);
    return;
  }
  if (button != kMouseLeft) return;
  // Among icon tools only the move icon drags; a drag with the zoom icon does nothing.
  if (current_ == PointerKind::kCustom && canvas_ == PointerKind::kCustom) {
    if (panToolActive()) pan(x, y);
    return;
  }
  if (!host_.DocEditable()) return;
  if (canvas_ == PointerKind::kDefault && selection_.slotHitAtMouseDown() >= 0) {
    SelEdges edges;
    // Shift moves only top and bottom, Ctrl only left and right; a state with both (3) matches
    // neither and moves all four edges.
    if (shift == kShiftState) {
      edges.top = edges.bottom = true;
    } else if (shift == kCtrlState) {
      edges.left = edges.right = true;
    } else {
      edges = {true, true, true, true};
    }
    selection_.DragSelEdges(edges, {x, y}, true, host_.zoom());
    host_.DrawSelection();
  } else if (isSizing(canvas_) && selection_.isSingle()) {
    resizeByHandle(x, y);
  } else if (canvas_ == PointerKind::kCross) {
    // The band is normalised so any drag direction works: down (120.4, 80) and pointer (100.6,
    // 90.2) give left 101, top 80, right 120, bottom 90.
    const float left = std::round(std::min(down_.x, x));
    const float right = std::round(std::max(down_.x, x));
    const float top = std::round(std::min(down_.y, y));
    const float bottom = std::round(std::max(down_.y, y));
    host_.DrawRubberBand(left, top, right, bottom);
  }
}

void PageMouse::MouseUp(int button, int shift, float x, float y) {
  // Read first, because SetMousePointer at the end may change canvas_.
  const PointerKind pointer = canvas_;
  if (button == kMouseLeft && host_.DocEditable()) {
    const PageZoom z = host_.zoom();
    if (pointer == PointerKind::kCross) {
      host_.getselect(shift);
      if (!selection_.empty()) host_.bandSelected();
    } else if (pointer == PointerKind::kIBeam) {
      if (!selectedRecordAt(x, y)) {
        host_.commitEditor();
        // The host's hit test takes twips at zoom 1, so the canvas point is divided by the zoom: x
        // 300 at zoom 1.5 becomes 200.
        host_.readcurrecord(x / z.x, y / z.y, 0);
      } else {
        host_.mnupop2BianJi();
      }
    } else if (isSizing(pointer)) {
      if (!selection_.empty()) host_.ApplySelMove();
    } else if (pointer == PointerKind::kDefault) {
      if (selection_.moved()) {
        host_.ApplySelMove();
      } else if (!selectedRecordAt(x, y) || shift == kCtrlState) {
        host_.commitEditor();
        host_.readcurrecord(x / z.x, y / z.y, shift);
      }
    }
  } else if (button == kMouseRight) {
    if (zoomToolActive()) {
      host_.showMiniToolbar(x, y);
    } else {
      host_.showRecordPopup(x, y);
    }
  }
  if (button == kMouseMiddle) {
    SetMousePointer("back");
  } else if (pointer == PointerKind::kCross) {
    SetMousePointer("default");
  }
  host_.DrawSelection();
}

void PageMouse::KeyDown(int keyCode, int shift) {
  if (!host_.DocEditable()) return;
  if (keyCode == kKeyDelete) {
    deletePressed_ = true;
    return;
  }
  if (keyCode == kKeyControl) {
    // Ctrl switches the edit tool to the default tool while held; KeyUp's "back" restores it
    // through previous_.
    if (current_ == PointerKind::kIBeam) SetMousePointer("default");
    return;
  }
  if (!isArrow(keyCode) || selection_.empty()) return;
  const PageZoom z = host_.zoom();
  PagePoint step;
  switch (keyCode) {
    // The nudge scales with zoom: at zoom 1.5 one press moves 15 canvas units.
    case kKeyLeft: step = {-kNudgeTwips * z.x, 0}; break;
    case kKeyUp: step = {0, -kNudgeTwips * z.y}; break;
    case kKeyRight: step = {kNudgeTwips * z.x, 0}; break;
    default: step = {0, kNudgeTwips * z.y}; break;
  }
  // The step is passed where a mouse drag passes the pointer, after the last point is set to the
  // origin, so the selection moves by the step itself.
  selection_.setLastPoint({0, 0});
  selection_.DragSelEdges({true, true, true, true}, step, true, z);
  // Marks the nudge so KeyUp commits it.
  nudging_ = true;
  host_.DrawSelection();
}

void PageMouse::KeyUp(int keyCode, int shift, bool autoRepeat) {
  // Holding a key repeats its presses; only the real release ends the press.
  if (autoRepeat || !host_.DocEditable()) return;
  if (keyCode == kKeyControl) {
    if (previous_ == PointerKind::kIBeam) SetMousePointer("back");
  } else if (isArrow(keyCode)) {
    // One undo step for a whole held-key nudge: the commit waits for the real release and runs
    // only if something moved.
    if (nudging_ && !selection_.empty() && selection_.moved()) host_.ApplySelMove();
    nudging_ = false;
  } else if (keyCode == kKeyDelete) {
    // A press the window's Delete command took has deleted already.
    if (deletePressed_) host_.deleteSelected();
    deletePressed_ = false;
  }
  host_.DrawSelection();
}

}  // namespace cantivo::editor
