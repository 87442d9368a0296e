#pragma once

#include <QString>
#include <optional>

#include "document/open/document_host.h"
#include "document/open/open_documents.h"
#include "document/undo/undo_commands.h"
#include "platform/db/database.h"

namespace cantivo::document {

// The loading step until the full loader exists: copies the file over the working copy when
// it is another file, and opens the working copy as the current document's database.
class PlainDocumentLoader : public DocumentLoader {
 public:
  bool loaddata(const QString& path, const QString& workingCopy, QString* error) override;
  // It has no format upgrade: a working copy stays as it was made.
  bool ChangDB(const QString&) override { return true; }

  // The open working copy; null before the first load or after a failed one.
  db::Database* database() { return db_ ? &*db_ : nullptr; }
  // Closes the working copy (before something else copies a whole file over it).
  void release() { db_.reset(); }

 private:
  std::optional<db::Database> db_;
};

// Undo and redo load snapshots into the current document of the list through its loader.
class OpenDocumentsUndoHost : public UndoHost {
 public:
  OpenDocumentsUndoHost(OpenDocuments& docs, DocumentLoader& loader)
      : docs_(docs), loader_(loader) {}

  bool loaddata(const QString& path) override {
    return loader_.loaddata(path, docs_.WorkingCopyPath(), nullptr);
  }
  void clearFontCheckPending() override { docs_.setFontCheckPending(false); }
  // Without a window there is no inline editor to give text back to or to empty.
  bool restoreEditorText() override { return false; }
  void clearEditorText() override {}

 private:
  OpenDocuments& docs_;
  DocumentLoader& loader_;
};

}  // namespace cantivo::document
