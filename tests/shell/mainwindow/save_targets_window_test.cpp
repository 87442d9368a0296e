// File > Save and File > Print on files that are not plain, through the window's menus.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "document/schema/document_schema.h"
#include "platform/db/recordset.h"
#include "platform/files/atomic_file.h"
#include "editor/inline_editor_ui/txt_temp.h"
#include "render/print_ui/frm_prn_setup.h"
#include "shell/mainwindow/fixture_document.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/window_fixture.h"
#include "support/test_files.h"
#include "three_page_document.h"

namespace cantivo::shell {
namespace {

// A file-size limit for as long as it lives: writes past it fail as on a full disk.
class FullDiskLimit {
 public:
  // Calls platform::reportFileSizeLimitAsError() before lowering the limit, so it is in place by
  // the first write that could cross it. The old limits are read first so the destructor can put
  // them back.
  explicit FullDiskLimit(rlim_t bytes) {
    platform::reportFileSizeLimitAsError();
    ::getrlimit(RLIMIT_FSIZE, &old_);
    // Only the soft limit (rlim_cur) is lowered. The hard limit is copied from the old values,
    // which lets the destructor raise the soft limit again.
    rlimit small = old_;
    small.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  // Restores the limits read in the constructor, also when an ASSERT inside the limited scope
  // leaves the test early.
  ~FullDiskLimit() { ::setrlimit(RLIMIT_FSIZE, &old_); }

 private:
  rlimit old_ {};
};

class SaveTargetsWindowTest : public testing::ProgramFolderWindowTest {
 protected:
  // Stops if the base SetUp failed fatally, so no window is shown over a broken fixture. The
  // callback keeps only the text of each message the window shows, and tests check messages_ for
  // nothing said or for one expected message.
  void SetUp() override {
    ProgramFolderWindowTest::SetUp();
    if (HasFatalFailure()) return;
    showWindow([this](const QString&, const QString& text) { messages_ << text; });
  }
  // Builds the three-page document at real. When opened differs, opened is made a symbolic link to
  // it, and the window opens that link path. For example, link.cvd is linked to real.cvd and
  // link.cvd is opened.
  QString openFixture(const QString& opened, const QString& real) {
    render::output::testing::makeThreePageDocument(real, home_);
    if (opened != real) {
      EXPECT_TRUE(QFile::link(real, opened));
    }
    EXPECT_TRUE(window_->openDocumentPath(opened));
    return opened;
  }
  // Writes name into the header record of the working copy and marks the current document
  // modified, so the next Save has a change to write. savedName reads it back from the file on
  // disk.
  void rename(const std::string& name) {
    db::Recordset header(*window_->workingCopy(), document::headerTable());
    header.edit();
    header.set("name", name);
    header.update();
    window_->documents().current().DocModified = true;
  }
  // Opens the file at path as its own database and returns its header name, or an empty string
  // when the header table has no record.
  std::string savedName(const QString& path) {
    auto saved = db::Database::open(path.toStdString());
    db::Recordset header(saved, document::headerTable());
    return header.eof() ? std::string() : header.value("name").toText();
  }
  // Clicks `button` of the question that opens next and notes its text.
  void answerNextQuestion(QMessageBox::StandardButton button) {
    // A zero-delay single shot runs once an event loop turns, which happens inside the question's
    // own modal loop after it opens. If no message box is modal then, it returns without clicking
    // anything.
    QTimer::singleShot(0, [this, button] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      questions_ << box->text();
      box->button(button)->click();
    });
  }
  bool save() { return window_->commands().trigger(QStringLiteral("mnufilesavejp")); }
  bool trigger(const char* id) { return window_->commands().trigger(QLatin1String(id)); }
  editor::inline_editor_ui::TxtTemp& box() { return window_->editing().TxtTemp(); }
  // Opens an empty editor below the fixture's records and types text into it.
  void typeNewRecord(const QString& text) {
    // The point lies below the fixture's records, so the editor opens for a new record. The
    // assertion stops the test if it did not open.
    window_->editing().openRecordAt(QPointF(9000, 15000));
    ASSERT_TRUE(box().isVisible());
    QTest::keyClicks(&box(), text);
  }
  // Ctrl+Return commits the editor's text to the working copy and closes the editor.
  void commitEditor() { QTest::keyClick(&box(), Qt::Key_Return, Qt::ControlModifier); }
  // Records of the file whose text holds text.
  static int recordsWith(db::Database& file, const char* text) {
    // The pattern wraps text in asterisks, so any record whose datap contains it counts. For
    // example, "5 6 7" becomes *5 6 7*.
    db::Recordset mem(file, document::memTable(), db::Query().where("datap", db::Op::kLike, "*" + std::string(text) + "*"));
    return mem.recordCount();
  }
  int workingRecordsWith(const char* text) {
    // Returns -1 when the window has no working copy, a value no expected count equals.
    return window_->workingCopy() ? recordsWith(*window_->workingCopy(), text) : -1;
  }
  int savedRecordsWith(const QString& path, const char* text) {
    auto saved = db::Database::open(path.toStdString());
    return recordsWith(saved, text);
  }
  // home_/doc is the folder these tests call the working folder; removing it lets the tests check
  // saving, editing and undo while it is gone.
  void removeWorkingFolder() { ASSERT_TRUE(QDir(home_ + "/doc").removeRecursively()); }
  // Lists dot-files in folder. After a failed save or print the tests expect none, so no hidden
  // file is left behind.
  QStringList hidden(const QString& folder) const {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).filter(QRegularExpression("^\\."));
  }
  QStringList questions_;
};

TEST_F(SaveTargetsWindowTest, SaveThroughALinkWritesItsFileAndKeepsTheLink) {
  // link.cvd points at real.cvd. The save must write real.cvd and leave link.cvd a symbolic link.
  const QString link = openFixture(dir_.filePath("link.cvd"), dir_.filePath("real.cvd"));
  rename("Through the link");
  ASSERT_TRUE(save());
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join('\n').toStdString();
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(savedName(dir_.filePath("real.cvd")), "Through the link");
}

TEST_F(SaveTargetsWindowTest, AReadOnlyDocumentIsNotReplacedAndTheMessageSaysWhy) {
  const QString path = openFixture(dir_.filePath("song.cvd"), dir_.filePath("song.cvd"));
  const QByteArray before = test_support::readFile(path);
  // Only read bits remain, so the save cannot write the file. The bytes must stay as before, with
  // exactly one Err_FileReadOnly message and the document still modified.
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
  rename("Changed");
  ASSERT_TRUE(save());
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].startsWith(lang_.GetLangText(QStringLiteral("Err_FileReadOnly")))) << messages_[0].toStdString();
  EXPECT_EQ(test_support::readFile(path), before);
  EXPECT_TRUE(window_->documents().current().DocModified);
}

TEST_F(SaveTargetsWindowTest, ADocumentChangedOnDiskIsReplacedOnlyAfterTheQuestion) {
  const QString path = openFixture(dir_.filePath("song.cvd"), dir_.filePath("song.cvd"));
  rename("Mine");
  // Another program writes the file meanwhile.
  const QString other = dir_.filePath("other.cvd");
  render::output::testing::makeThreePageDocument(other, home_);
  const QByteArray theirs = test_support::readFile(other);
  // Replaces song.cvd with another document's bytes after it was opened, so the file on disk no
  // longer matches what the window loaded.
  test_support::writeFile(path, theirs);
  // No is queued before the save so that it answers the question. The file keeps the other bytes
  // and the document stays modified. The second save is answered Yes and writes the name Mine.
  answerNextQuestion(QMessageBox::No);
  ASSERT_TRUE(save());
  ASSERT_EQ(questions_.size(), 1);
  EXPECT_TRUE(questions_[0].startsWith(lang_.GetLangText(QStringLiteral("Msg_FileChangedOnDisk"))));
  EXPECT_EQ(test_support::readFile(path), theirs);
  EXPECT_TRUE(window_->documents().current().DocModified);
  answerNextQuestion(QMessageBox::Yes);
  ASSERT_TRUE(save());
  EXPECT_EQ(savedName(path), "Mine");
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join('\n').toStdString();
}

TEST_F(SaveTargetsWindowTest, SaveOnAFullDiskSaysTheDiskIsFull) {
  const QString path = openFixture(dir_.filePath("song.cvd"), dir_.filePath("song.cvd"));
  const QByteArray before = test_support::readFile(path);
  rename("Changed");
  {
    // The limit is set low enough that this save fails, and it is lifted when the block ends,
    // before the file is read back and compared.
    const FullDiskLimit full(4096);
    ASSERT_TRUE(save());
  }
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].startsWith(lang_.GetLangText(QStringLiteral("Err_DiskFull")))) << messages_[0].toStdString();
  EXPECT_EQ(test_support::readFile(path), before);
  // The failed save must leave neither the old bytes changed nor a hidden file in the folder.
  EXPECT_EQ(hidden(dir_.path()), QStringList());
}

TEST_F(SaveTargetsWindowTest, SaveAndSaveAsStillWorkAfterTheWorkingFolderWasRemoved) {
  const QString path = openFixture(dir_.filePath("song.cvd"), dir_.filePath("song.cvd"));
  rename("Before");
  // The folder is removed after the document is open. Both saves must still write the file and
  // show no message.
  ASSERT_TRUE(QDir(home_ + "/doc").removeRecursively());
  ASSERT_TRUE(save());
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join('\n').toStdString();
  EXPECT_EQ(savedName(path), "Before");
  rename("After");  // commits again
  ASSERT_TRUE(save());
  EXPECT_EQ(savedName(path), "After");
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join('\n').toStdString();
}

TEST_F(SaveTargetsWindowTest, AnEditAfterTheWorkingFolderWasRemovedIsWrittenUndoneRedoneAndSaved) {
  const QString path = openFixture(dir_.filePath("song.cvd"), dir_.filePath("song.cvd"));
  testing::MessageKeys ui;
  window_->editing().setRecordUi(&ui);
  // The folder goes before any typing. The new record, its undo and its redo must all reach the
  // working copy without it, and the record UI must receive no message keys.
  removeWorkingFolder();
  typeNewRecord("5 6 7");
  commitEditor();
  ASSERT_FALSE(box().isVisible());
  EXPECT_EQ(ui.keys, QStringList());
  EXPECT_EQ(workingRecordsWith("5 6 7"), 1);
  ASSERT_TRUE(trigger("mnudeitundo"));
  EXPECT_EQ(workingRecordsWith("5 6 7"), 0);
  ASSERT_TRUE(trigger("mnueditredo"));
  EXPECT_EQ(workingRecordsWith("5 6 7"), 1);
  ASSERT_TRUE(save());
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join('\n').toStdString();
  EXPECT_EQ(savedRecordsWith(path, "5 6 7"), 1);
}

TEST_F(SaveTargetsWindowTest, TypingWhileTheWorkingFolderIsRemovedIsCommittedAndSaved) {
  const QString path = openFixture(dir_.filePath("song.cvd"), dir_.filePath("song.cvd"));
  testing::MessageKeys ui;
  window_->editing().setRecordUi(&ui);
  typeNewRecord("5 6");
  // Removed between the first keys and the last, so the commit happens with the folder gone.
  removeWorkingFolder();
  QTest::keyClicks(&box(), " 7");
  commitEditor();
  ASSERT_FALSE(box().isVisible());
  EXPECT_EQ(ui.keys, QStringList());
  EXPECT_EQ(workingRecordsWith("5 6 7"), 1);
  ASSERT_TRUE(save());
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join('\n').toStdString();
  EXPECT_EQ(savedRecordsWith(path, "5 6 7"), 1);
}

TEST_F(SaveTargetsWindowTest, UndoToASnapshotTheRemovedFolderTookSaysSoAndKeepsTheDocument) {
  const QString path = openFixture(dir_.filePath("song.cvd"), dir_.filePath("song.cvd"));
  testing::MessageKeys ui;
  window_->editing().setRecordUi(&ui);
  typeNewRecord("5 6 7");
  commitEditor();
  ASSERT_FALSE(box().isVisible());
  // Removed after the commit. Undo then reports Err_UndoFail and keeps the record, which the save
  // still writes.
  removeWorkingFolder();
  ASSERT_TRUE(trigger("mnudeitundo"));
  EXPECT_EQ(messages_, QStringList{lang_.GetLangText(QStringLiteral("Err_UndoFail"))});
  EXPECT_EQ(workingRecordsWith("5 6 7"), 1);
  // Cleared so that the check after saving sees only the save's own messages.
  messages_.clear();
  ASSERT_TRUE(save());
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join('\n').toStdString();
  EXPECT_EQ(savedRecordsWith(path, "5 6 7"), 1);
}

TEST_F(SaveTargetsWindowTest, PrintToAnExistingPdfOnAFullDiskKeepsItAndSaysSo) {
  openFixture(dir_.filePath("song.cvd"), dir_.filePath("song.cvd"));
  const QString pdf = dir_.filePath("song.pdf");
  // A small existing PDF whose bytes must survive a print that fails on the full disk.
  const QByteArray earlier = "%PDF-1.4 an earlier print\n%%EOF\n";
  test_support::writeFile(pdf, earlier);
  // Runs inside the print setup dialog's modal loop. The path chooser is replaced to return the
  // existing PDF and Command1 is clicked. The dialog is rejected if still shown, so that trigger
  // returns.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<render::print_ui::frmPrnSetup*>(QApplication::activeModalWidget());
    if (!dialog) return;
    dialog->setPdfPathChooser([&](QWidget*, const QString&) { return pdf; });
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    if (dialog->isVisible()) dialog->reject();
  });
  {
    // The limit holds only while the print command runs; the PDF and folder are checked after it
    // is lifted.
    const FullDiskLimit full(2048);
    EXPECT_TRUE(window_->commands().trigger(QStringLiteral("mnuprintcurPage")));
  }
  EXPECT_EQ(test_support::readFile(pdf), earlier);
  EXPECT_EQ(hidden(dir_.path()), QStringList());
  ASSERT_EQ(messages_.size(), 1) << messages_.join('\n').toStdString();
  EXPECT_TRUE(messages_[0].startsWith(lang_.GetLangText(QStringLiteral("Err_DiskFull")))) << messages_[0].toStdString();
}

}  // namespace
}  // namespace cantivo::shell
