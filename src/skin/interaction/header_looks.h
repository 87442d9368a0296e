#pragma once

#include <vector>

namespace cantivo::skin {

// The faces a skinned header shows under the mouse: "HDINDEX" the pressed item, "HMINDEX" the
// hot one, and the face each item was last drawn with (0 normal, 1 hot, 2 pressed).
class HeaderLooks {
 public:
  // hit: the item under the pointer, -1 none.
  void mouseMove(int hit, bool leftHeld);
  void press(int hit);
  void release(bool pointerOverHeader);
  void leave();
  // A full repaint draws every item from "HDINDEX" and "HMINDEX".
  void repaintAll();

  void setItemCount(int count);
  int itemCount() const { return int(shown_.size()); }
  // The face item i shows; pressed wins over hot.
  int shownState(int item) const;

  int HDINDEX = -1;
  int HMINDEX = -1;
  int MOUSEFLAG = 0;

 private:
  void draw(int item, int state);
  std::vector<int> shown_;
};

}  // namespace cantivo::skin
