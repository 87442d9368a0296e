#include "document/open/open_documents.h"

#include <QFile>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/open/img_note.h"
#include "document/open/open_documents_fixture.h"
#include "document/open/tab_state.h"
#include "document/undo/file_copy.h"

namespace cantivo::document {
namespace {

using testing::Desk;
using testing::readAll;
using Strings = std::vector<std::string>;

class OpenDocumentsTest : public ::testing::Test {
 protected:
  // Opens the three fixture documents A (1 page), B (3 pages), C (2 pages); C is current.
  void openThree() {
    a = desk.makeDocument("a.cvd", "A", 1);
    b = desk.makeDocument("b.cvd", "B", 3);
    c = desk.makeDocument("c.cvd", "C", 2);
    for (const QString& f : {a, b, c}) ASSERT_TRUE(desk.docs.openDocument(f));
    ASSERT_EQ(desk.docs.count(), 3);
    ASSERT_EQ(desk.docs.CurrentDocIndex(), 2);
  }

  Desk desk;
  QString a, b, c;
};

TEST_F(OpenDocumentsTest, EachDocumentKeepsItsRecordsPageAndUndoHistory) {
  openThree();
  OpenDocuments& docs = desk.docs;

  // Edit C twice on page 1, then B once on page 2; A stays as it was.
  desk.window.showPage(1);
  desk.edit("C1");
  desk.edit("C2");
  ASSERT_TRUE(docs.LoadMutilFile(1));
  EXPECT_EQ(desk.title(), "B");
  desk.window.showPage(2);
  desk.edit("B1");

  // Tab clicks: each document comes back with its page and undo numbers.
  ASSERT_TRUE(docs.LoadMutilFile(2));
  EXPECT_EQ(desk.title(), "C");
  EXPECT_EQ(desk.records(), (Strings{"C page 0", "C1", "C2", "C page 1"}));
  EXPECT_EQ(desk.window.page, 1);
  EXPECT_EQ(docs.current().undo.UndoPosition, 2);
  EXPECT_TRUE(docs.current().DocModified);
  EXPECT_TRUE(docs.current().undo.undoEnabled);

  ASSERT_TRUE(docs.LoadMutilFile(0));
  EXPECT_EQ(desk.records(), (Strings{"A page 0"}));
  EXPECT_EQ(docs.current().undo.UndoPosition, 0);
  EXPECT_FALSE(docs.current().DocModified);
  EXPECT_FALSE(docs.current().undo.undoEnabled);
  EXPECT_EQ(desk.window.page, 0);  // A has one page: the carried page 1 is limited to it

  // Close the middle document B; C moves to index 1 and is shown next.
  ASSERT_TRUE(docs.LoadMutilFile(1));
  EXPECT_EQ(desk.window.page, 2);
  desk.window.answers = {SaveAnswer::kNo};
  ASSERT_TRUE(docs.RemoveFileFromList());
  ASSERT_EQ(docs.count(), 2);
  EXPECT_EQ(docs.lstOpenFile(), (QStringList{a, c}));
  EXPECT_EQ(docs.CurrentDocIndex(), 1);
  EXPECT_EQ(desk.title(), "C");
  EXPECT_EQ(docs.current().undo.UndoPosition, 2);
  EXPECT_TRUE(docs.current().DocModified);

  // C's history is still its own: two undos bring back its state before the first edit.
  EXPECT_EQ(desk.undo.Undo(docs.current(), desk.undoHost), UndoOutcome::kLoaded);
  EXPECT_EQ(desk.records(), (Strings{"C page 0", "C1", "C page 1"}));
  EXPECT_EQ(desk.undo.Undo(docs.current(), desk.undoHost), UndoOutcome::kLoaded);
  EXPECT_EQ(desk.records(), (Strings{"C page 0", "C page 1"}));
  EXPECT_EQ(desk.undo.Redo(docs.current(), desk.undoHost), UndoOutcome::kLoaded);
  EXPECT_EQ(desk.records(), (Strings{"C page 0", "C1", "C page 1"}));

  // A never changed, and no document file changed before a save.
  ASSERT_TRUE(docs.LoadMutilFile(0));
  EXPECT_EQ(desk.records(), (Strings{"A page 0"}));
  desk.loader.release();
  for (const QString& f : {b, c}) {
    db::Database file = db::Database::open(f.toStdString());
    db::Recordset rs(file, memTable());
    EXPECT_EQ(rs.recordCount(), f == b ? 3 : 2) << f.toStdString();
  }
}

TEST_F(OpenDocumentsTest, StateOfTheLeftDocumentIsKeptInItsEntry) {
  openThree();
  desk.window.showPage(1);
  desk.edit("C1");
  ASSERT_TRUE(desk.docs.LoadMutilFile(0));
  const TabState kept = HuanYuanCanShu(desk.docs.entries()[2].lstOpenFileSign);
  EXPECT_EQ(kept.undo.UndoPosition, 1);
  EXPECT_EQ(kept.undo.UndoTop, 1);
  EXPECT_EQ(kept.undo.highestWritten, 0);
  EXPECT_EQ(kept.DocModified, 1);
  EXPECT_EQ(kept.pageIndex, 1);
  // Switching without a tab click stores no page.
  ASSERT_TRUE(desk.docs.LoadMutilFile2(1));
  EXPECT_FALSE(HuanYuanCanShu(desk.docs.entries()[0].lstOpenFileSign).pageIndex.has_value());
}

TEST_F(OpenDocumentsTest, OpeningCarriesPageZeroAndClosingCarriesThePageLimited) {
  openThree();
  EXPECT_EQ(desk.window.page, 0);
  // Switching without a tab click stores no page for C, so it takes the page shown.
  ASSERT_TRUE(desk.docs.LoadMutilFile2(1));  // B, 3 pages
  desk.window.showPage(2);
  desk.window.answers = {};
  // Closing B shows C (2 pages): page 2 carries over as its last page.
  ASSERT_TRUE(desk.docs.RemoveFileFromList());
  EXPECT_EQ(desk.title(), "C");
  EXPECT_EQ(desk.window.page, 1);
}

TEST_F(OpenDocumentsTest, ClosingTheLastTabShowsTheOneBeforeWithItsOwnState) {
  openThree();
  ASSERT_TRUE(desk.docs.LoadMutilFile(1));
  desk.edit("B1");
  ASSERT_TRUE(desk.docs.LoadMutilFile(2));
  desk.window.answers = {};
  ASSERT_TRUE(desk.docs.RemoveFileFromList());
  EXPECT_EQ(desk.docs.CurrentDocIndex(), 1);
  EXPECT_EQ(desk.title(), "B");
  EXPECT_EQ(desk.docs.current().undo.UndoPosition, 1);
  EXPECT_TRUE(desk.docs.current().DocModified);
  EXPECT_EQ(desk.docs.DocumentPath(), b);
}

TEST_F(OpenDocumentsTest, TheOnlyTabIsNeverClosed) {
  ASSERT_TRUE(desk.docs.newDocument());
  desk.edit("x");
  desk.window.answers = {SaveAnswer::kNo};
  EXPECT_FALSE(desk.docs.mnufileclose(0));
  EXPECT_EQ(desk.window.saveQuestions, 1);
  EXPECT_EQ(desk.docs.count(), 1);
  EXPECT_EQ(desk.records(), (Strings{"x"}));
}

TEST_F(OpenDocumentsTest, CancelOrAFailedSaveKeepsTheDocumentOpen) {
  openThree();
  desk.edit("C1");
  desk.window.answers = {SaveAnswer::kCancel};
  EXPECT_FALSE(desk.docs.RemoveFileFromList());
  EXPECT_EQ(desk.docs.count(), 3);

  // Yes, but the file cannot be replaced (a folder stands where the document was).
  QFile::remove(c);
  ASSERT_TRUE(QDir().mkdir(c));
  desk.window.answers = {SaveAnswer::kYes};
  desk.window.overwriteChanged = true;  // it changed on disk; the user still wants it saved
  EXPECT_FALSE(desk.docs.RemoveFileFromList());
  EXPECT_EQ(desk.docs.count(), 3);
  EXPECT_TRUE(desk.docs.current().DocModified);
  ASSERT_EQ(desk.window.errors.size(), 1u);
  EXPECT_EQ(desk.window.errors[0], "Err_FileOpened " + c);
}

TEST_F(OpenDocumentsTest, YesSavesThenCloses) {
  openThree();
  desk.edit("C1");
  desk.window.answers = {SaveAnswer::kYes};
  ASSERT_TRUE(desk.docs.RemoveFileFromList());
  EXPECT_EQ(desk.docs.count(), 2);
  db::Database saved = db::Database::open(c.toStdString());
  db::Recordset rs(saved, memTable(), db::Query().where("datap", db::Op::kEq, "C1"));
  EXPECT_FALSE(rs.eof());
}

TEST_F(OpenDocumentsTest, CloseAllAsksForEveryModifiedDocument) {
  openThree();
  desk.edit("C1");
  ASSERT_TRUE(desk.docs.LoadMutilFile(0));
  desk.edit("A1");
  ASSERT_TRUE(desk.docs.LoadMutilFile(1));  // B, unmodified, is current
  const int counter = desk.docs.WorkingCopyCounter();

  desk.window.answers = {SaveAnswer::kNo, SaveAnswer::kNo};
  ASSERT_TRUE(desk.docs.ClearFileList());
  EXPECT_EQ(desk.window.saveQuestions, 2);
  ASSERT_EQ(desk.docs.count(), 1);
  EXPECT_TRUE(desk.docs.entries()[0].untitled);
  EXPECT_EQ(desk.docs.lstOpenFile(), QStringList{"Untitled"});
  EXPECT_EQ(desk.docs.CurrentDocIndex(), 0);
  EXPECT_EQ(desk.docs.TabGroup(), 0);
  EXPECT_TRUE(desk.docs.FontCheckPending());
  EXPECT_TRUE(desk.docs.DocumentPath().isEmpty());
  EXPECT_FALSE(desk.docs.current().DocModified);
  EXPECT_EQ(desk.docs.WorkingCopyPath(),
            QStringLiteral("%1/%2.tmp").arg(desk.folders.docFolder).arg(counter));
  EXPECT_TRUE(desk.records().empty());
}

TEST_F(OpenDocumentsTest, CloseAllKeepsEverythingWhenAnUntitledSaveAsIsCancelled) {
  openThree();
  ASSERT_TRUE(desk.docs.newDocument());
  desk.edit("new");
  ASSERT_TRUE(desk.docs.LoadMutilFile(0));
  desk.edit("A1");

  desk.window.answers = {SaveAnswer::kNo, SaveAnswer::kYes};  // A: No; the untitled one: Yes
  desk.window.saveAsPath.clear();                             // ... and its Save As cancelled
  EXPECT_FALSE(desk.docs.ClearFileList());
  EXPECT_EQ(desk.window.saveAsDialogs, 1);
  ASSERT_EQ(desk.docs.count(), 4);
  EXPECT_EQ(desk.docs.CurrentDocIndex(), 3);
  EXPECT_TRUE(desk.docs.entries()[3].untitled);
  EXPECT_TRUE(desk.docs.current().DocModified);
  EXPECT_EQ(desk.records(), (Strings{"new"}));
}

TEST_F(OpenDocumentsTest, SaveAsNamesTheTabAndAsksAboutTheFileItWrites) {
  ASSERT_TRUE(desk.docs.newDocument());
  desk.edit("n1");
  const QString existing = desk.path("song.cvd");
  QFile f(existing);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("old");
  f.close();

  desk.window.saveAsPath = desk.path("song");  // no extension: ".cvd" is added
  desk.window.overwrite = false;
  EXPECT_FALSE(desk.docs.Save());
  ASSERT_EQ(desk.window.overwriteAsked.size(), 1u);
  EXPECT_EQ(desk.window.overwriteAsked[0], existing);
  EXPECT_EQ(readAll(existing), "old");
  EXPECT_TRUE(desk.docs.entries()[0].untitled);

  desk.window.overwrite = true;
  ASSERT_TRUE(desk.docs.Save());
  EXPECT_EQ(desk.docs.lstOpenFile(), QStringList{existing});
  EXPECT_EQ(desk.docs.DocumentPath(), existing);
  EXPECT_FALSE(desk.docs.current().DocModified);
  EXPECT_EQ(desk.docs.tabStrip().labels[0].caption, ".." + existing.right(10));
  EXPECT_EQ(readAll(existing), readAll(desk.docs.WorkingCopyPath()));

  // Now titled: Save writes without a dialog, and a name in any case of ".cvd" is kept.
  desk.edit("n2");
  ASSERT_TRUE(desk.docs.Save());
  EXPECT_EQ(desk.window.saveAsDialogs, 2);
  desk.window.saveAsPath = desk.path("Other.CVD");
  ASSERT_TRUE(desk.docs.SaveAs());
  EXPECT_TRUE(QFile::exists(desk.path("Other.CVD")));
}

TEST_F(OpenDocumentsTest, AnInterruptedSaveKeepsTheFileAndTheModifiedFlag) {
  openThree();
  desk.edit("C1");
  const QByteArray before = readAll(c);
  desk.docs.setBeforeReplace([](const QString&) { return false; });
  EXPECT_FALSE(desk.docs.Save());
  EXPECT_EQ(readAll(c), before);
  EXPECT_TRUE(desk.docs.current().DocModified);
  ASSERT_EQ(desk.window.errors.size(), 1u);
  EXPECT_EQ(desk.window.errors[0], "Err_FileOpened " + c);

  desk.docs.setBeforeReplace({});
  ASSERT_TRUE(desk.docs.Save());
  EXPECT_EQ(readAll(c), readAll(desk.docs.WorkingCopyPath()));
  EXPECT_FALSE(desk.docs.current().DocModified);
}

TEST_F(OpenDocumentsTest, AnEditorThatRefusesStopsSave) {
  openThree();
  desk.edit("C1");
  desk.window.editorLetsGo = false;
  EXPECT_FALSE(desk.docs.Save());
  EXPECT_TRUE(desk.docs.current().DocModified);
  EXPECT_EQ(desk.window.editorCommits, 0);
}

// A working copy that cannot be made must never leave a tab on an older file of that name.
TEST_F(OpenDocumentsTest, ACopyFailureAddsNoTab) {
  // A working copy 0 left by an earlier run.
  const QString stale = desk.makeDocument("stale.cvd", "stale", 1);
  ASSERT_TRUE(QDir().mkpath(desk.folders.docFolder));
  ASSERT_TRUE(CopyFile(stale, desk.folders.docFolder + "/0.tmp"));

  EXPECT_FALSE(desk.docs.openDocument(desk.path("missing.cvd")));
  // A document whose last write never finished is not copied either.
  const QString half = desk.makeDocument("half.cvd", "half", 1);
  QFile journal(journalPathOf(half));
  ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
  journal.close();
  EXPECT_FALSE(desk.docs.openDocument(half));

  EXPECT_EQ(desk.docs.count(), 0);
  EXPECT_EQ(desk.docs.CurrentDocIndex(), -1);
  EXPECT_EQ(desk.loader.database(), nullptr);
  ASSERT_EQ(desk.window.errors.size(), 2u);
  EXPECT_EQ(desk.window.errors[0], "Err_FileNotExist " + desk.path("missing.cvd"));
  EXPECT_TRUE(desk.window.errors[1].startsWith("Err_FileOpened "));

  // The next document that can be copied takes the next free number and its own content; the
  // copy of the earlier run is left as it was.
  const QByteArray staleBytes = [&] {
    QFile f(desk.folders.docFolder + "/0.tmp");
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  ASSERT_TRUE(desk.docs.openDocument(desk.makeDocument("good.cvd", "good", 1)));
  EXPECT_EQ(desk.docs.current().workingCopyNumber, 1);
  EXPECT_EQ(desk.title(), "good");
  QFile f(desk.folders.docFolder + "/0.tmp");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), staleBytes);
}

// Two running instances on one program folder: each takes numbers the other does not hold,
// and closing a document removes only its own copy.
TEST_F(OpenDocumentsTest, WorkingCopiesOfAnotherRunningInstanceAreNeverTouched) {
  testing::FakeWindow otherWindow(desk.loader);
  auto other = std::make_unique<OpenDocuments>("Untitled", desk.folders, desk.loader, otherWindow, otherWindow);
  ASSERT_TRUE(other->AddFileToList("Untitled"));
  const QString held = other->entries()[0].lstOpenFileTmp;
  ASSERT_TRUE(desk.docs.AddFileToList("Untitled"));
  ASSERT_TRUE(desk.docs.AddFileToList("Untitled"));
  EXPECT_EQ(desk.docs.entries()[0].workingCopyNumber, 1);
  EXPECT_EQ(desk.docs.entries()[1].workingCopyNumber, 2);
  ASSERT_TRUE(desk.docs.LoadMutilFile2(1));
  desk.window.answers = {};
  ASSERT_TRUE(desk.docs.RemoveFileFromList());
  EXPECT_FALSE(QFile::exists(desk.folders.docFolder + "/2.tmp")) << "a closed document's copy goes";
  EXPECT_TRUE(QFile::exists(held));
  other.reset();
  EXPECT_FALSE(QFile::exists(held));
  EXPECT_TRUE(QFile::exists(desk.folders.docFolder + "/1.tmp"));
}

TEST_F(OpenDocumentsTest, ATemplateThatCannotBeCopiedAddsNoUntitledTab) {
  ASSERT_TRUE(QFile::remove(desk.folders.templatePath));
  EXPECT_FALSE(desk.docs.newDocument());
  EXPECT_EQ(desk.docs.count(), 0);
}

TEST_F(OpenDocumentsTest, CloseAllKeepsTheDocumentsWhenNoUntitledOneCanBeMade) {
  openThree();
  ASSERT_TRUE(QFile::remove(desk.folders.templatePath));
  EXPECT_FALSE(desk.docs.ClearFileList());
  EXPECT_EQ(desk.docs.count(), 3);
  EXPECT_EQ(desk.title(), "C");
}

TEST_F(OpenDocumentsTest, TabGroupsOfFive) {
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(desk.docs.openDocument(
        desk.makeDocument(QStringLiteral("d%1.cvd").arg(i), "d" + std::to_string(i), 1)));
  }
  OpenDocuments& docs = desk.docs;
  EXPECT_EQ(docs.TabGroup(), 1);
  TabStripView strip = docs.tabStrip();
  EXPECT_TRUE(strip.labels[0].visible);
  EXPECT_FALSE(strip.labels[1].visible);
  EXPECT_EQ(strip.currentSlot, 0);
  EXPECT_FALSE(docs.nextTabGroup());

  ASSERT_TRUE(imgnoteTabAction(docs, 13));  // back to the first group
  EXPECT_EQ(docs.TabGroup(), 0);
  strip = docs.tabStrip();
  EXPECT_EQ(strip.currentSlot, -1);  // the current document is in the other group
  EXPECT_FALSE(docs.previousTabGroup());

  // A tab click in the first group shows that group's document.
  ASSERT_TRUE(docs.LoadMutilFile(3));
  EXPECT_EQ(docs.CurrentDocIndex(), 3);
  EXPECT_EQ(desk.title(), "d3");
  EXPECT_EQ(docs.tabStrip().currentSlot, 3);
  EXPECT_FALSE(docs.LoadMutilFile(5));
  ASSERT_TRUE(imgnoteTabAction(docs, 14));
  EXPECT_FALSE(docs.LoadMutilFile(1));  // no document behind that label
  EXPECT_EQ(docs.CurrentDocIndex(), 3);

  // Closing the current document through its image button.
  ASSERT_TRUE(imgnoteTabAction(docs, 15));
  EXPECT_EQ(docs.count(), 5);
  EXPECT_EQ(desk.title(), "d4");
  EXPECT_EQ(docs.TabGroup(), 0);
  EXPECT_FALSE(imgnoteTabAction(docs, 16));
}

TEST_F(OpenDocumentsTest, WorkingCopiesAreNumberedAndNeverReused) {
  openThree();
  desk.window.answers = {};
  ASSERT_TRUE(desk.docs.RemoveFileFromList());
  ASSERT_TRUE(desk.docs.newDocument());
  std::vector<int> numbers;
  for (const OpenEntry& e : desk.docs.entries()) numbers.push_back(e.workingCopyNumber);
  EXPECT_EQ(numbers, (std::vector<int>{0, 1, 3}));
  EXPECT_EQ(desk.docs.entries()[2].lstOpenFileTmp, desk.folders.docFolder + "/3.tmp");
  EXPECT_EQ(desk.docs.entries()[2].lstOpenFileSign, kNewTabState);
}

class FailingUpgrade : public PlainDocumentLoader {
 public:
  bool ChangDB(const QString&) override { return false; }
};

TEST(OpenDocumentsUpgradeTest, ANewerFormatIsReportedAndOpenedUnconverted) {
  Desk desk;
  FailingUpgrade loader;
  testing::FakeWindow window(loader);
  OpenDocuments docs("Untitled", desk.folders, loader, window, window);
  const QString file = desk.makeDocument("new.cvd", "N", 1);
  ASSERT_TRUE(docs.openDocument(file));
  ASSERT_EQ(window.errors.size(), 1u);
  EXPECT_EQ(window.errors[0], "Err_FileVerTooNew " + file);
  EXPECT_EQ(docs.count(), 1);
  EXPECT_NE(loader.database(), nullptr);
}

TEST(ImgNoteTest, ButtonsAndTheirActions) {
  EXPECT_EQ(imgnoteAction(5), ImgNoteAction::kNone);
  EXPECT_EQ(imgnoteAction(28), ImgNoteAction::kNone);
  EXPECT_EQ(imgnoteAction(-1), ImgNoteAction::kNone);
  EXPECT_EQ(imgnoteAction(15), ImgNoteAction::kCloseDocument);
  EXPECT_EQ(imgnoteAction(26), ImgNoteAction::kAddPageAfter);
  for (int i : {3, 6, 7, 9, 10, 11, 12, 20, 24}) {
    EXPECT_EQ(imgnoteAction(i), ImgNoteAction::kCloseToolWindow) << i;
    EXPECT_NE(toolWindowOf(i), ToolWindow::kNone) << i;
  }
  EXPECT_EQ(toolWindowOf(24), ToolWindow::kMouseInput);
  EXPECT_EQ(toolWindowOf(4), ToolWindow::kNone);
}

}  // namespace
}  // namespace cantivo::document
