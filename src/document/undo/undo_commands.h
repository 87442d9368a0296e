#pragma once

#include <QString>

#include "document/undo/open_document.h"
#include "document/undo/snapshot_store.h"

namespace cantivo::document {

// What Undo, Redo and the history need from the rest of the program.
class UndoHost {
 public:
  virtual ~UndoHost() = default;
  // True when the inline editor held changed text and has been given back the text it was
  // opened with; Undo then stops there.
  virtual bool restoreEditorText() = 0;
  // Puts the file over the current document's working copy and reloads the document.
  // False when it could not.
  virtual bool loaddata(const QString& path) = 0;
  virtual void clearEditorText() = 0;
  virtual void clearFontCheckPending() = 0;
};

enum class UndoOutcome {
  kLoaded,          // a snapshot was loaded over the working copy
  kEditorRestored,  // only the editor text went back
  kNothing,         // the command is disabled, or Redo only disabled itself
  kStoreFailed,     // the current state could not be kept, so nothing was undone
  kLoadFailed,      // the snapshot could not be loaded
};

// Undo and redo over whole-file snapshots of the working copy.
class UndoCommands {
 public:
  explicit UndoCommands(SnapshotStore store = SnapshotStore()) : store_(std::move(store)) {}

  const SnapshotStore& store() const { return store_; }

  // Snapshot before an edit. The document is marked modified whether or not the copy worked.
  bool undoSave(OpenDocument& doc) const;

  // A snapshot that is gone (its folder removed) is not loaded: kLoadFailed, and the document
  // and its undo state stay as they were.
  UndoOutcome Undo(OpenDocument& doc, UndoHost& host) const;
  UndoOutcome Redo(OpenDocument& doc, UndoHost& host) const;

  // Loads a snapshot file chosen in the history over the working copy; the undo numbers stay.
  UndoOutcome loadHistoryFile(OpenDocument& doc, UndoHost& host, const QString& fileName) const;

 private:
  UndoOutcome load(OpenDocument& doc, UndoHost& host, const QString& path) const;
  SnapshotStore store_;
};

}  // namespace cantivo::document
