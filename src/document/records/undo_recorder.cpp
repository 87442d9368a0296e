/*
 * Forwards each snapshot request to the undo commands, for the document this recorder was built
 * with.
 */
#include "document/records/undo_recorder.h"

#include "document/undo/undo_commands.h"

namespace cantivo::document {

bool DocumentUndoRecorder::undoSave() { return commands_.undoSave(document_); }

}  // namespace cantivo::document
