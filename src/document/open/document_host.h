#pragma once

#include <QString>

namespace cantivo::document {

enum class UpgradeResult {
  kUpgraded,    // the file now holds the document in the current format
  kTooNew,      // its version is newer than this program's; the file is untouched
  kUnreadable,  // no version that can be read; the file is untouched
  kDamaged,     // no document at all: empty, no database, or no header; the file is untouched
  kFailed,      // the rebuild or the copy back failed (or the file is no database); untouched
};

// The loading step of a document: putting a file into the current working copy and applying
// it (options, page list, first redraw), and the format upgrade of a freshly made working copy.
class DocumentLoader {
 public:
  virtual ~DocumentLoader() = default;
  // Loads path as the current document, copying it over workingCopy first unless it is that
  // file. False (with a reason) when the document could not be loaded.
  virtual bool loaddata(const QString& path, const QString& workingCopy, QString* error) = 0;
  // Rewrites a new working copy in the current format; false when its format is newer than
  // this program's (the working copy is then unchanged).
  virtual bool ChangDB(const QString& workingCopy) = 0;
  // The same with the reason it was not rewritten. Right for every loader as it stands: a
  // loader that knows more reasons (a damaged file) says so here.
  virtual UpgradeResult upgrade(const QString& workingCopy, QString* error) {
    return ChangDB(workingCopy) ? UpgradeResult::kUpgraded : UpgradeResult::kTooNew;
  }
};

// What the main window shows around the open documents.
class DocumentView {
 public:
  virtual ~DocumentView() = default;
  // The page list: index of the page shown, number of pages of the loaded document, and
  // showing the page of an index (already limited to the page count).
  virtual int pageIndex() const = 0;
  virtual int pageCount() const = 0;
  virtual void showPage(int index) = 0;
  // Status bar and window caption.
  virtual void statuchg() = 0;
  // The tab strip is to be drawn again (`OpenMutilFile`).
  virtual void tabsChanged() = 0;
  // The inline editor's gate: commits or discards its text, or refuses (false).
  virtual bool DoTxttemp() = 0;
  // Writes the inline editor's text into its record before a save.
  virtual void commitEditor() = 0;
  // The file name that Save As proposes (the title without the characters names may not hold).
  virtual QString proposedFileName() const = 0;
  // The current document was saved under a new path, which it now goes by.
  virtual void savedAs(const QString& /*path*/) = 0;
};

enum class SaveAnswer { kYes, kNo, kCancel };

// Questions and notices for the user.
class DocumentQuestions {
 public:
  virtual ~DocumentQuestions() = default;
  // "Msg_NeedToSave" with Yes, No and Cancel, asked while that document is shown.
  virtual SaveAnswer askNeedToSave() = 0;
  // The Save As file dialog for documents; empty when cancelled.
  virtual QString askSaveAsPath(const QString& proposedName) = 0;
  // "Msg_OverwriteFiles" + path, Yes and No.
  virtual bool confirmOverwrite(const QString& path) = 0;
  // "Msg_FileChangedOnDisk" + path, Yes and No: the file changed on disk since it was opened.
  virtual bool confirmSaveOverChanged(const QString& path) = 0;
  // A failure the user has to know about: the message of key followed by the file, with the
  // system's reason.
  virtual void reportError(const QString& key, const QString& file, const QString& reason) = 0;
};

}  // namespace cantivo::document
