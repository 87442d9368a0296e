#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

#include "document/open/document_host.h"
#include "document/open/document_save.h"
#include "document/open/tab_strip_model.h"
#include "document/undo/open_document.h"
#include "platform/files/file_stamp.h"
#include "platform/files/process_lock.h"

namespace cantivo::document {

// One entry of the open-document list.
struct OpenEntry {
  QString lstOpenFile;      // the document path, or the untitled text
  QString lstOpenFileTmp;   // its working copy
  QString lstOpenFileSign;  // its tab state while it is not the current document
  int workingCopyNumber = 0;
  bool untitled = false;
  // The document file as this entry last read or wrote it; a save over a file that changed
  // since asks first.
  platform::FileStamp stamp;
  // Holds the working copy's number against other running instances while the entry lives.
  std::shared_ptr<platform::ProcessLock> claim;
};

// Where the working copies come from and go.
struct WorkFolders {
  QString docFolder;     // working copies "<n>.tmp" (the "doc" folder of the program folder)
  QString templatePath;  // "data.dat", the source of an untitled document
  QString startWorkingCopy;  // the working copy before any document is open ("temp.tmp")

  static WorkFolders programDefaults();
};

// The open documents, each edited in its own working copy, with the state of the current
// one live in current() and that of the others in their tab state strings. The list is
// never empty once the first document was added: closing the last tab is refused and
// closing all starts a new untitled document.
class OpenDocuments {
 public:
  OpenDocuments(QString untitledText, WorkFolders folders, DocumentLoader& loader,
                DocumentView& view, DocumentQuestions& questions);
  // The working copies of the documents still open go with them.
  ~OpenDocuments();
  OpenDocuments(const OpenDocuments&) = delete;
  OpenDocuments& operator=(const OpenDocuments&) = delete;

  // Appends a document and makes its working copy; the new entry is not yet shown. When the
  // working copy cannot be made the user is told and no entry is added. A working copy takes
  // the next number that is free on disk: a copy left by a run that crashed is never
  // overwritten, and one that another running instance holds is never touched. The copy of a
  // closed document is removed with its entry.
  bool AddFileToList(const QString& path);
  bool addUntitled();

  // Switches to a document after opening or closing (the page index carries over).
  bool LoadMutilFile2(int index);
  // Switches to the document of a tab label 0..4 (tab click: each document keeps its page).
  bool LoadMutilFile(int tab);

  // Opens a document file in a new tab and shows it; false when nothing was opened. A
  // document of a newer format is reported and opened unconverted. A file that is open
  // already is not opened twice: its tab is shown.
  bool openDocument(const QString& path);
  // The entry that holds the file at path (links resolved, names compared as the file
  // system does), or -1.
  int indexOfFile(const QString& path) const;
  // A new untitled document in a new tab, shown.
  bool newDocument();
  // An untitled document in a new tab whose working copy starts as a copy of source (a
  // document made from text), shown; a newer format is reported only with reportTooNew.
  bool openUntitledFrom(const QString& source, bool reportTooNew = true);

  // Closes the current document after the save question; false when it stays open.
  bool RemoveFileFromList();
  // Asks about every modified document, then closes them all and starts one untitled
  // document; false (with every document still open) when the user cancelled or a save failed.
  bool ClearFileList();
  // File > Close: 0 the current document, 1 all.
  bool mnufileclose(int index);

  // File > Save and Save As for documents; false when nothing was saved.
  bool Save();
  bool SaveAs();
  // The document half of Save As once the path is chosen: the extension settled, the
  // overwrite question, the editor committed, the copy written, the tab renamed. A file
  // that another tab holds is refused, so no tab writes over another's document. The inline
  // editor's gate has been passed by the caller.
  bool saveAsTo(QString path);
  // Copies the working copy over path and clears the modified flag.
  bool savedata(const QString& path, QString* error = nullptr);

  // The tab group buttons.
  bool previousTabGroup();
  bool nextTabGroup();

  int count() const { return static_cast<int>(entries_.size()); }
  int CurrentDocIndex() const { return current_index_; }
  int TabGroup() const { return tab_group_; }
  int WorkingCopyCounter() const { return working_copy_counter_; }
  const std::vector<OpenEntry>& entries() const { return entries_; }
  QStringList lstOpenFile() const;
  const QString& untitledText() const { return untitled_text_; }

  // The current document; undo commands and record edits work on it.
  OpenDocument& current() { return current_; }
  const OpenDocument& current() const { return current_; }
  const QString& WorkingCopyPath() const { return current_.WorkingCopyPath; }
  const QString& DocumentPath() const { return current_.DocumentPath; }

  bool FontCheckPending() const { return font_check_pending_; }
  void setFontCheckPending(bool on) { font_check_pending_ = on; }

  TabStripView tabStrip() const;

  // Lets a test stop a save between its temporary file and the replacement.
  void setBeforeReplace(BeforeReplace hook) { before_replace_ = std::move(hook); }

 private:
  enum class Store { kNothing, kState, kStateAndPage };
  bool add(const QString& path, bool untitled, const QString& from = QString());
  // Upgrades and shows the entry just added; without success the entry goes again.
  bool showAdded(const QString& path, int previous, int previousPage, bool reportTooNew);
  // Drops the entry just added and shows the document shown before.
  void dropAdded(int previous, int previousPage);
  // Removes the working copies of entries [first, last) and the entries.
  void dropEntries(std::vector<OpenEntry>::iterator first, std::vector<OpenEntry>::iterator last);
  bool switchTo(int index, Store store, bool followGroup, std::optional<int> carryPage = {});
  QString currentStateText(bool withPage) const;
  bool modified(int index) const;
  // The save question for the current document: true to go on closing it.
  bool askToSave();
  bool saveAsChecked();
  // Writes the current document to path, telling the user why when it cannot.
  bool saveReported(const QString& path);
  void tabsChanged() { view_.tabsChanged(); }

  QString untitled_text_;
  WorkFolders folders_;
  DocumentLoader& loader_;
  DocumentView& view_;
  DocumentQuestions& questions_;
  BeforeReplace before_replace_;

  std::vector<OpenEntry> entries_;
  OpenDocument current_;
  int current_index_ = -1;
  int tab_group_ = 0;
  int working_copy_counter_ = 0;
  bool font_check_pending_ = false;
};

}  // namespace cantivo::document
