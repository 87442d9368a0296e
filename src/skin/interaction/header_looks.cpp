/*
 * Tracks the pressed header item (HDINDEX) and the hot one (HMINDEX), and records in shown_ the
 * face each item was last drawn with. draw ignores indices outside the items, so -1 and stale
 * indices change nothing. repaintAll rebuilds every face from the two indices.
 */
#include "skin/interaction/header_looks.h"

#include <cstddef>

using std::size_t;

namespace cantivo::skin {

void HeaderLooks::setItemCount(int count) {
  if (count < 0) count = 0;
  shown_.resize(size_t(count), 0);
  // Shrinking clears any index that would point past the new last item.
  if (HDINDEX >= count) HDINDEX = -1;
  if (HMINDEX >= count) HMINDEX = -1;
}

int HeaderLooks::shownState(int item) const {
  if (item < 0 || item >= itemCount()) return 0;
  return shown_[size_t(item)];
}

void HeaderLooks::draw(int item, int state) {
  if (item < 0 || item >= itemCount()) return;
  shown_[size_t(item)] = state;
}

void HeaderLooks::mouseMove(int hit, bool leftHeld) {
  MOUSEFLAG = 1;
  const int m = HMINDEX;
  if (hit == m) return;
  // The item that was hot goes back to normal unless it is the pressed one, which keeps its
  // pressed face.
  if (m >= 0 && m != HDINDEX) draw(m, 0);
  // While the left button is held the hot index stays put. Only coming back onto the pressed item
  // redraws it pressed.
  if (leftHeld) {
    if (hit == HDINDEX) draw(hit, 2);
    return;
  }
  HMINDEX = hit;
  draw(hit, 1);
}

void HeaderLooks::press(int hit) {
  if (itemCount() == 0) return;
  HDINDEX = hit;
  draw(hit, 2);
}

void HeaderLooks::release(bool pointerOverHeader) {
  const int p = HDINDEX;
  HDINDEX = -1;
  if (p >= 0) draw(p, pointerOverHeader ? 1 : 0);
}

void HeaderLooks::leave() {
  const int m = HMINDEX;
  MOUSEFLAG = 0;
  HDINDEX = -1;
  HMINDEX = -1;
  // m may be -1; draw then does nothing.
  draw(m, 0);
}

void HeaderLooks::repaintAll() {
  for (int i = 0; i < itemCount(); ++i) {
    shown_[size_t(i)] = i == HDINDEX ? 2 : (i == HMINDEX ? 1 : 0);
  }
}

}  // namespace cantivo::skin
