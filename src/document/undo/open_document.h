#pragma once

#include <QString>

#include "document/undo/undo_state.h"

namespace cantivo::document {

// One open document as far as undo needs it: its working copy, the number that names the
// working copy and its snapshots, its undo state and whether it has unsaved changes.
struct OpenDocument {
  QString DocumentPath;       // empty for a document never saved
  QString WorkingCopyPath;
  int workingCopyNumber = 0;  // the running number of the working copy ("doc/<n>.tmp")
  UndoState undo;
  bool DocModified = false;
};

}  // namespace cantivo::document
