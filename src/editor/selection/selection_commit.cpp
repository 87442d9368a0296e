#include "editor/selection/selection_commit.h"

#include <vector>

namespace cantivo::editor {

bool ApplySelMove(SelectionSet& selection, SelectionStore& store) {
  selection.clearMoved();
  // A set of freed slots only has nothing to write, so it takes no snapshot either.
  if (selection.empty()) return true;

  store.undoSave();
  // Copied first: the store may refresh the set while it writes.
  std::vector<SelSlot> chosen;
  for (int i = 0; i < selection.slotCount(); ++i) {
    if (selection.slot(i).occupied) chosen.push_back(selection.slot(i));
  }
  bool written = true;
  for (const SelSlot& s : chosen) {
    // One record that cannot be written does not hold back the others.
    if (!store.MoveRecByID(s.id, s.box.x1, s.box.y1, s.box.x2, s.box.y2)) written = false;
  }
  if (selection.isSingle()) store.readrecord(selection.GetSelRecID());
  store.printdata();
  return written;
}

bool ApplySelItemChg(SelectionSet& selection, SelectionStore& store, const QString& command) {
  if (selection.itemChangeLocked() || selection.empty() || command.isEmpty()) return true;

  store.undoSave();
  const std::vector<SelRecordId> ids = selection.selectedIds();
  bool written = true;
  for (SelRecordId id : ids) {
    if (!store.RecItemChg(id, command)) written = false;
  }
  store.printdata();
  return written;
}

}  // namespace cantivo::editor
