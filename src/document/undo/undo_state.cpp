/*
 * Changes only the undo numbers and flags. Callers copy files between planUndo and applyUndo, and
 * report through afterSnapshot whether a copy worked.
 */
#include "document/undo/undo_state.h"

#include <algorithm>

namespace cantivo::document::undo_rules {

void afterSnapshot(UndoState& s, bool copied) {
  if (!copied) return;
  // A snapshot written at position 3 sets the top and the next position to 4, so anything redo
  // could reach beyond it is dropped.
  s.highestWritten = std::max(s.highestWritten, s.UndoPosition);
  s.UndoTop = s.UndoPosition + 1;
  s.UndoPosition = s.UndoTop;
  s.undoEnabled = true;
}

bool planUndo(const UndoState& s, UndoStep& step) {
  if (!s.undoEnabled) return false;
  step = {};
  if (s.UndoPosition == s.UndoTop) {
    // Nothing undone yet: the current state becomes the snapshot Redo comes back to.
    step.storeCurrent = true;
    step.storeNumber = s.UndoPosition;
  }
  return true;
}

void applyUndo(UndoState& s, const UndoStep& step) {
  if (step.storeCurrent) s.highestWritten = std::max(s.highestWritten, step.storeNumber);
  s.UndoPosition -= 1;
  // With highestWritten 25 the floor is 6; older numbers were overwritten in the ring, so Undo
  // stops there and disables itself.
  const int oldest = s.floor();
  if (s.UndoPosition <= oldest) {
    s.UndoPosition = oldest;
    s.undoEnabled = false;
  }
  if (s.UndoPosition < s.UndoTop) s.redoEnabled = true;
}

int applyRedo(UndoState& s) {
  if (!s.redoEnabled) return -1;
  s.UndoPosition += 1;
  if (s.UndoPosition > s.UndoTop) {
    s.UndoPosition = s.UndoTop;
    s.redoEnabled = false;
    return -1;
  }
  // Redo turns Undo back on unless it is back at snapshot 0.
  if (s.UndoPosition > 0) s.undoEnabled = true;
  return s.UndoPosition;
}

}  // namespace cantivo::document::undo_rules
