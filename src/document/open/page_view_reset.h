#pragma once

namespace cantivo::document {

// The parts of the main window that a load puts back to their start.
class PageViewReset {
 public:
  virtual ~PageViewReset() = default;
  virtual void redockToolWindows() = 0;  // `Picture3 Resize`
  virtual void clearSelection() = 0;
  virtual void clearEditor() = 0;
  virtual void keepPageDrawing() = 0;  // the page picture keeps what is drawn on it
};

// Resets the page view after a load.
inline void picreset(PageViewReset& view) {
  view.redockToolWindows();
  view.clearSelection();
  view.clearEditor();
  view.keepPageDrawing();
}

}  // namespace cantivo::document
