#pragma once

#include "document/selection/selection_set.h"

#include <QString>

namespace cantivo::editor {

// What committing the selection needs from the document: the record operations, the undo
// snapshot, the properties window and the page redraw.
class SelectionStore {
 public:
  virtual ~SelectionStore() = default;
  // One snapshot of the working copy before the changes.
  virtual void undoSave() = 0;
  // Writes x, y, w, h of the record and clears the drawings that depend on it; false when the
  // record could not be written.
  virtual bool MoveRecByID(SelRecordId id, float x1, float y1, float x2, float y2) = 0;
  // Sets fields by name from "|"-separated "field=value" items; false when it failed.
  virtual bool RecItemChg(SelRecordId id, const QString& items) = 0;
  // Fills the properties window from the record.
  virtual void readrecord(SelRecordId id) = 0;
  // Redraws the current page; that refreshes the boxes of the selection and draws it.
  virtual void printdata() = 0;
};

// Writes the box of every selected record with one undo step and redraws the page. A record
// that cannot be written is skipped and the result is false; true when every box was written,
// also when nothing was selected and nothing was done.
bool ApplySelMove(SelectionSet& selection, SelectionStore& store);

// Applies a property change command ("fb=not", "fn=...") to every selected record with one
// undo step, unless the item-change lock is set or nothing is selected. Same result as above.
bool ApplySelItemChg(SelectionSet& selection, SelectionStore& store, const QString& command);

}  // namespace cantivo::editor
