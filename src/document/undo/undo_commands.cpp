#include "document/undo/undo_commands.h"

#include <QFile>

namespace cantivo::document {

bool UndoCommands::undoSave(OpenDocument& doc) const {
  const bool copied =
      store_.store(doc.WorkingCopyPath, doc.workingCopyNumber, doc.undo.UndoPosition);
  undo_rules::afterSnapshot(doc.undo, copied);
  doc.DocModified = true;
  return copied;
}

UndoOutcome UndoCommands::load(OpenDocument& doc, UndoHost& host, const QString& path) const {
  host.clearFontCheckPending();
  const bool loaded = host.loaddata(path);
  // The reload clears the flag, but the working copy now differs from the saved file.
  doc.DocModified = true;
  host.clearEditorText();
  return loaded ? UndoOutcome::kLoaded : UndoOutcome::kLoadFailed;
}

UndoOutcome UndoCommands::Undo(OpenDocument& doc, UndoHost& host) const {
  // The open editor enables Undo for its own text, with or without a snapshot of the document.
  if (host.restoreEditorText()) return UndoOutcome::kEditorRestored;
  if (!doc.undo.undoEnabled) return UndoOutcome::kNothing;
  UndoStep step;
  if (!undo_rules::planUndo(doc.undo, step)) return UndoOutcome::kNothing;
  UndoState undone = doc.undo;
  undo_rules::applyUndo(undone, step);
  const QString snapshot = store_.path(doc.workingCopyNumber, undone.UndoPosition);
  if (!QFile::exists(snapshot)) return UndoOutcome::kLoadFailed;
  // Without a copy of the current state Redo could not bring it back, so nothing is undone.
  if (step.storeCurrent &&
      !store_.store(doc.WorkingCopyPath, doc.workingCopyNumber, step.storeNumber)) {
    return UndoOutcome::kStoreFailed;
  }
  doc.undo = undone;
  return load(doc, host, snapshot);
}

UndoOutcome UndoCommands::Redo(OpenDocument& doc, UndoHost& host) const {
  UndoState redone = doc.undo;
  const int number = undo_rules::applyRedo(redone);
  if (number < 0) {
    doc.undo = redone;
    return UndoOutcome::kNothing;
  }
  const QString snapshot = store_.path(doc.workingCopyNumber, number);
  if (!QFile::exists(snapshot)) return UndoOutcome::kLoadFailed;
  doc.undo = redone;
  return load(doc, host, snapshot);
}

UndoOutcome UndoCommands::loadHistoryFile(OpenDocument& doc, UndoHost& host,
                                          const QString& fileName) const {
  const QString path = store_.fileInFolder(fileName);
  if (path.isEmpty()) return UndoOutcome::kLoadFailed;
  return load(doc, host, path);
}

}  // namespace cantivo::document
