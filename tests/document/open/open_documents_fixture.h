/*
 * Test doubles for the open-documents list. FakeWindow stands in for the main window: it reports a
 * page count read from the loaded working copy, records every redraw, dialog, overwrite question
 * and error, and answers questions from fields the test sets in advance. Desk builds a temporary
 * program folder holding a copy of the built template, and wires a loader, a FakeWindow, an
 * OpenDocuments list, undo commands storing snapshots in the same doc folder, and the undo host.
 * Desk's edit() takes an undo snapshot of the current document before adding its record, as a real
 * command would, so undo and redo tests have a history to walk.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/open/open_documents.h"
#include "document/open/plain_loader.h"
#include "document/schema/document_schema.h"
#include "document/undo/undo_commands.h"
#include "platform/db/recordset.h"

// Readable failure output for texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace cantivo::document::testing {

// An unreadable file gives an empty array.
inline QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The main window as the list sees it: a page list over the loaded working copy, the undo
// menus, and scripted answers to the questions.
class FakeWindow : public DocumentView, public DocumentQuestions {
 public:
  // Only a reference is kept, so the loader must outlive the window.
  explicit FakeWindow(PlainDocumentLoader& loader) : loader_(loader) {}

  int pageIndex() const override { return page; }
  int pageCount() const override {
    db::Database* db = loader_.database();
    if (!db) return 0;
    // The flag asks for the order that puts the largest p first, so top(1) gives the last page:
    // pages 0, 1, 2 give a count of 3.
    db::Recordset rs(*db, memTable(), db::Query().orderBy("p", true).top(1));
    // With no database the count is 0; a document with no records still counts as one page.
    return rs.eof() ? 1 : static_cast<int>(rs.value("p").toInt()) + 1;
  }
  void showPage(int index) override { page = index; }
  void tabsChanged() override { ++tabRedraws; }
  void statuchg() override {}
  QString proposedFileName() const override { return proposedName; }
  void savedAs(const QString& path) override { savedUnder.push_back(path); }
  bool DoTxttemp() override { return editorLetsGo; }
  void commitEditor() override { ++editorCommits; }

  SaveAnswer askNeedToSave() override {
    ++saveQuestions;
    // Answers are used front first; a question with none left is counted as a test failure and
    // answered with cancel, so each test must script every question it expects.
    if (answers.empty()) {
      ADD_FAILURE() << "unexpected save question";
      return SaveAnswer::kCancel;
    }
    const SaveAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
  QString askSaveAsPath(const QString&) override {
    ++saveAsDialogs;
    return saveAsPath;
  }
  bool confirmOverwrite(const QString& path) override {
    overwriteAsked.push_back(path);
    return overwrite;
  }
  bool confirmSaveOverChanged(const QString& path) override {
    changedAsked.push_back(path);
    return overwriteChanged;
  }
  void reportError(const QString& key, const QString& file, const QString&) override {
    // Errors are kept as "key file", e.g. "Err_FileOpened <path>"; the third argument is not kept.
    errors.push_back(key + " " + file);
  }

  int page = 0;
  int tabRedraws = 0;
  QString proposedName;
  std::vector<QString> savedUnder;
  bool editorLetsGo = true;
  int editorCommits = 0;
  std::deque<SaveAnswer> answers;
  int saveQuestions = 0;
  QString saveAsPath;  // empty: the dialog is cancelled
  int saveAsDialogs = 0;
  bool overwrite = true;
  std::vector<QString> overwriteAsked;
  // Saving over a file that changed on disk is declined unless a test sets this.
  bool overwriteChanged = false;
  std::vector<QString> changedAsked;
  std::vector<QString> errors;

 private:
  PlainDocumentLoader& loader_;
};

// A program folder in a temporary folder with the built template, the list over it, and
// undo commands whose snapshots go to the same "doc" folder.
struct Desk {
  // The three folders are built from dir's path, so dir must be constructed before them.
  Desk()
      : folders{dir.path() + "/doc", dir.path() + "/data.dat", dir.path() + "/temp.tmp"},
        window(loader),
        docs("Untitled", folders, loader, window, window),
        undo(SnapshotStore(folders.docFolder)),
        undoHost(docs, loader) {
    EXPECT_TRUE(QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR "/data.dat"), folders.templatePath));
    // The copy is made owner-writable so tests can write to it and remove it.
    QFile::setPermissions(folders.templatePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }

  QString path(const QString& name) const { return dir.path() + '/' + name; }

  // A document file whose title holds `title` and whose records lie on `pages` pages.
  QString makeDocument(const QString& name, const std::string& title, int pages) {
    const QString file = path(name);
    createEmptyDocument(file.toStdString());
    db::Database db = db::Database::open(file.toStdString());
    db::Recordset header(db, headerTable());
    header.edit();
    header.set("copyright", title);
    header.update();
    db::Recordset mem(db, memTable());
    // One record per page, with p set to the page index and the text "<title> page <p>".
    for (int p = 0; p < pages; ++p) {
      mem.addNew();
      mem.set("p", p);
      mem.set("t", 0);
      mem.set("datap", title + " page " + std::to_string(p));
      mem.update();
    }
    return file;
  }

  // loader.database() is null while nothing is loaded, so this needs a loaded document.
  db::Database& current() { return *loader.database(); }

  std::string title() {
    db::Recordset rs(current(), headerTable());
    return rs.value("copyright").toText();
  }
  std::vector<std::string> records() {
    std::vector<std::string> texts;
    db::Recordset rs(current(), memTable(), db::Query().orderBy("p"));
    for (; !rs.eof(); rs.moveNext()) texts.push_back(rs.value("datap").toText());
    return texts;
  }
  // One edit as a command makes it: a snapshot first, then the change.
  void edit(const std::string& text) {
    // The snapshot must be taken before the change, or undo would not bring back the earlier
    // state; a failed snapshot returns from edit with no record added.
    ASSERT_TRUE(undo.undoSave(docs.current()));
    db::Recordset rs(current(), memTable());
    rs.addNew();
    // Edits always go on page 0, whatever page is shown.
    rs.set("p", 0);
    rs.set("datap", text);
    rs.update();
  }

  // Members are built in this order: the loader comes before the window and docs that hold it, and
  // docs before the undo host built from it.
  QTemporaryDir dir;
  WorkFolders folders;
  PlainDocumentLoader loader;
  FakeWindow window;
  OpenDocuments docs;
  UndoCommands undo;
  OpenDocumentsUndoHost undoHost;
};

}  // namespace cantivo::document::testing
