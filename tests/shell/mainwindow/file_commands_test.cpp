/*
 * Tests of the main window's file commands, driven through its command registry on a real shown
 * window: the File menu, printing and print-to-PDF, preview, New, Open, Save, Save As in each
 * format, Close, text score files and score downloads. FileCommandsTest starts each test with one
 * untitled document and collects every message the window would show into messages_ as "title:
 * text". It replaces the save and open dialogs with lambdas that return nextPath_ and nextFilter_.
 * Modal dialogs and boxes are answered by zero-delay timers queued before the command runs, so
 * they fire inside that dialog's own event loop. ScoreDownloadTest adds a local HTTP server named
 * as the service base in the ini file, plus download time limits.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QPushButton>
#include <QTest>

#include <QAbstractButton>
#include <QImageReader>
#include <QMessageBox>
#include <QPlainTextEdit>

#include <functional>

#include "core/lang/language_service.h"
#include "core/lang/main_texts.h"
#include "document/schema/document_schema.h"
#include "platform/db/recordset.h"
#include "shell/mainwindow/file_commands.h"
#include "shell/mainwindow/main_toolbar.h"
#include "shell/webpanel/web_panel.h"
#include "shell/mainwindow/message_box_capture.h"
#include "document/file_menu/file_names.h"
#include "shell/mainwindow/online_commands.h"
#include "support/hang_guard.h"
#include "support/hostile_documents.h"
#include "support/local_http_server.h"
#include "support/test_files.h"
#include "three_page_document.h"
#include "document/tabstrip/tab_strip.h"
#include "render/print/pdf_support.h"
#include "render/print_ui/frm_prn_setup.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/window_fixture.h"

namespace cantivo::shell {
namespace {

// A window over a private program folder with the English texts.
class FileCommandsTest : public testing::ProgramFolderWindowTest {
 protected:
  void SetUp() override {
    ProgramFolderWindowTest::SetUp();
    // A fatal failure in the base setup leaves no usable window, so the rest of the setup is
    // skipped.
    if (HasFatalFailure()) return;
    // The sink replaces shown messages with entries in messages_, so tests can count them and
    // match their texts without a box blocking the run.
    showWindow([this](const QString& title, const QString& text) { messages_ << title + ": " + text; });
    // Every test therefore starts with exactly one document, and counts below are relative to that
    // one untitled tab.
    ASSERT_TRUE(window_->openUntitled());
  }
  QAction* action(const char* id) const { return window_->commands().action(QLatin1String(id)); }

  // Answers the save and open dialogs: the next path and the filter chosen.
  void answerDialogs() {
    // Both dialogs read the same nextPath_, so an empty path answers either one as a cancel; the
    // recorded title, filters and proposed name let tests check what was asked.
    FileDialogs dialogs;
    dialogs.save = [this](const QString& title, const QStringList& filters, int* filter, const QString& proposed) {
      saveTitle_ = title;
      saveFilters_ = filters;
      proposed_ = proposed;
      *filter = nextFilter_;
      return nextPath_;
    };
    dialogs.open = [this](const QString&, const QStringList& filters) {
      openFilters_ = filters;
      return nextPath_;
    };
    setFileDialogs(*window_, dialogs);
  }
  // The three-page fixture as a document file, opened.
  QString openFixture(const QString& name = QStringLiteral("song.cvd")) {
    const QString path = dir_.filePath(name);
    // The file is written first and then opened as a second tab. EXPECT rather than ASSERT lets
    // the path still come back when opening fails.
    render::output::testing::makeThreePageDocument(path, home_);
    EXPECT_TRUE(window_->openDocumentPath(path));
    return path;
  }
  // Answers the next message box with a button.
  void answerNextBox(QMessageBox::StandardButton button) {
    // The zero-delay timer runs once the next modal box's event loop starts. If no QMessageBox is
    // modal at that moment, nothing is clicked, so a question that is never asked costs nothing.
    QTimer::singleShot(0, [button] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->button(button)->click();
    });
  }

  QString nextPath_;
  // The Save As filter index; 1 is the document format.
  int nextFilter_ = 1;
  QString saveTitle_;
  QString proposed_;
  QStringList saveFilters_;
  QStringList openFilters_;

};

TEST_F(FileCommandsTest, TheFileMenuHoldsItsCommandsWithExitLast) {
  QMenu* file = window_->commands().menu(QStringLiteral("mnufile"));
  ASSERT_NE(file, nullptr);
  QList<QAction*> items;
  // Separators are dropped so that "last" means the last real command, not a trailing separator.
  for (QAction* a : file->actions())
    if (!a->isSeparator()) items << a;
  ASSERT_FALSE(items.isEmpty());
  EXPECT_EQ(items.last(), action("mnufileexit"));
  EXPECT_TRUE(items.contains(action("mnuprintcurPage")));
  EXPECT_TRUE(items.contains(action("mnufileprintviwe")));
  EXPECT_EQ(action("mnuprintcurPage")->text(), lang_.GetLangText(QStringLiteral("Print...")));
  // The batch conversion's entry is there but hidden.
  ASSERT_NE(action("mnufileecmd(0)"), nullptr);
  // The action exists, so its id resolves, but its visibility is off.
  EXPECT_FALSE(action("mnufileecmd(0)")->isVisible());
}

TEST_F(FileCommandsTest, PrintOpensThePrintDialogOverTheDocumentsPages) {
  // -1 stays if no print dialog was modal when the timer fired, which makes the page-count check
  // fail instead of passing by accident.
  int pages = -1;
  QString title;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<render::print_ui::frmPrnSetup*>(QApplication::activeModalWidget());
    if (!dialog) return;
    // The untitled document has one page, so the dialog's page list should hold one entry.
    pages = dialog->List1->count();
    title = dialog->windowTitle();
    // Rejecting ends the dialog's event loop, so trigger below returns.
    dialog->reject();
  });
  EXPECT_TRUE(window_->commands().trigger(QStringLiteral("mnuprintcurPage")));
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(title, lang_.GetLangText(QStringLiteral("PrintSetting")));
}

TEST_F(FileCommandsTest, APrintThatFailsShowsThePrinterTipsInTheMessageDialog) {
  {
    // A working copy without its records table cannot be printed.
    sqlite3* raw = nullptr;
    // The working copy is opened directly with SQLite, below the program's own database layer, so
    // the record table can be renamed away under the open window.
    ASSERT_EQ(sqlite3_open(window_->workingCopy()->path().c_str(), &raw), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, "ALTER TABLE mem RENAME TO gone", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
  }
  // An empty sink lets the real message dialog come up, which the polling answerer then inspects
  // and closes.
  window_->setMessageSink({});
  testing::ShownMessageDialog shown;
  QTimer answer;
  testing::answerMessageDialogs(answer, shown);
  // The answerer checks every 20 ms while the command runs and notes whether some other dialog,
  // such as the print dialog, appeared instead.
  answer.start(20);
  EXPECT_TRUE(window_->commands().trigger(QStringLiteral("mnuprintcurPage")));
  answer.stop();
  EXPECT_FALSE(shown.otherDialog) << "the print dialog opened";
  EXPECT_EQ(shown.title, lang_.GetLangText(QStringLiteral("Err_PrinterNotReady")));
  EXPECT_EQ(shown.text, lang_.GetLangText(QStringLiteral("Err_PrinterErrTips")));
}

TEST_F(FileCommandsTest, PrintingToAFileProposesTheDocumentsNameBesideItAndCarriesItsTitle) {
  openFixture(QStringLiteral("song.cvd"));
  {
    db::Recordset header(*window_->workingCopy(), document::headerTable());
    header.edit();
    // The name holds two lines joined by CRLF; the PDF title checked below is only the first line.
    header.set("name", std::string("Evening Song\r\nfor two flutes"));
    header.update();
  }
  // Prints the current page to the chosen file; what the dialog proposed comes back.
  const auto printTo = [this](const QString& chosen) {
    // The placeholder shows when the dialog never asked for a path, so a skipped chooser fails the
    // comparison.
    QString proposed = QStringLiteral("(not asked)");
    // Capturing by reference is valid because the timer fires inside trigger, before printTo
    // returns.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<render::print_ui::frmPrnSetup*>(QApplication::activeModalWidget());
      if (!dialog) return;
      dialog->setPdfPathChooser([&](QWidget*, const QString& p) {
        proposed = p;
        return chosen;
      });
      // Command1 starts the print; the chooser returns the chosen path instead of showing a file
      // dialog.
      QTest::mouseClick(dialog->Command1, Qt::LeftButton);
      // If printing failed and the dialog stayed open, rejecting it keeps trigger from blocking.
      if (dialog->isVisible()) dialog->reject();
    });
    EXPECT_TRUE(window_->commands().trigger(QStringLiteral("mnuprintcurPage")));
    return proposed;
  };
  const QString first = dir_.filePath("first.pdf");
  // The proposal is song.pdf beside song.cvd, not the path chosen for this print.
  EXPECT_EQ(printTo(first), dir_.filePath("song.pdf"));
  const auto info = render::print::testing::pdfInfo(first);
  EXPECT_EQ(info.pages, 1);
  EXPECT_EQ(info.title, "Evening Song");
  // The next print asks again instead of writing over the earlier file.
  const QByteArray firstBytes = [&] {
    QFile f(first);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  const QString second = dir_.filePath("second.pdf");
  // Even after first.pdf was written, the proposal is again song.pdf, so no earlier output becomes
  // the default target.
  EXPECT_EQ(printTo(second), dir_.filePath("song.pdf"));
  EXPECT_EQ(render::print::testing::pdfInfo(second).pages, 1);
  QFile f(first);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), firstBytes);
  // A document never saved: its title as the name, in the home folder.
  ASSERT_TRUE(window_->documents().LoadMutilFile2(0));
  {
    db::Recordset header(*window_->workingCopy(), document::headerTable());
    header.edit();
    header.set("name", std::string("Spring: Dance?"));
    header.update();
  }
  // The colon and question mark are dropped from the proposed file name, while the PDF title below
  // keeps them.
  EXPECT_EQ(printTo(dir_.filePath("third.pdf")), QDir::home().filePath("Spring Dance.pdf"));
  EXPECT_EQ(render::print::testing::pdfInfo(dir_.filePath("third.pdf")).title, "Spring: Dance?");
}

TEST_F(FileCommandsTest, PreviewHidesTheBarsAndToolWindowsUntilItEndsAndZooms) {
  auto* bottom = window_->findChild<QWidget*>(QStringLiteral("picBottomBar"));
  ASSERT_NE(bottom, nullptr);
  // The tool box may start either shown or hidden, so its state is saved and compared after the
  // preview ends.
  const bool toolBox = window_->panelVisible(Panel::kToolBox);
  ASSERT_TRUE(window_->panelVisible(Panel::kDocTab));
  ASSERT_TRUE(window_->panelVisible(Panel::kToolBar));
  EXPECT_TRUE(window_->commands().trigger(QStringLiteral("mnufileprintviwe")));
  EXPECT_FALSE(window_->panelVisible(Panel::kDocTab));
  EXPECT_FALSE(window_->panelVisible(Panel::kToolBar));
  EXPECT_FALSE(window_->panelVisible(Panel::kToolBox));
  EXPECT_TRUE(bottom->isHidden());
  auto* bar = window_->findChild<QToolBar*>(QStringLiteral("previewBar"));
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->isHidden());

  // The bar zooms the page in steps of 0.25.
  const float zoom = window_->zoomFactor().x;
  // One step in and one step out must come back to the same zoom, exactly 0.25 each way.
  bar->findChild<QAction*>(QStringLiteral("previewZoomIn"))->trigger();
  EXPECT_FLOAT_EQ(window_->zoomFactor().x, zoom + 0.25f);
  bar->findChild<QAction*>(QStringLiteral("previewZoomOut"))->trigger();
  EXPECT_FLOAT_EQ(window_->zoomFactor().x, zoom);

  // A second start changes nothing; ending brings back what was shown.
  EXPECT_TRUE(window_->commands().trigger(QStringLiteral("mnufileprintviwe")));
  bar->findChild<QAction*>(QStringLiteral("endPreview"))->trigger();
  EXPECT_TRUE(window_->panelVisible(Panel::kDocTab));
  EXPECT_TRUE(window_->panelVisible(Panel::kToolBar));
  EXPECT_EQ(window_->panelVisible(Panel::kToolBox), toolBox);
  EXPECT_FALSE(bottom->isHidden());
  EXPECT_TRUE(bar->isHidden());
}

TEST_F(FileCommandsTest, NewAddsAnUntitledTabWithThePlaceholderTitle) {
  ASSERT_EQ(window_->documents().count(), 1);
  // The properties dialog comes up over the new document; it is closed unchanged.
  QString shown;
  QTimer::singleShot(0, [&] {
    // Any modal dialog is taken as the properties dialog; its object name only has to be
    // non-empty.
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      shown = dialog->objectName();
      dialog->reject();
    }
  });
  EXPECT_TRUE(window_->commands().trigger(QStringLiteral("mnufilenew")));
  EXPECT_FALSE(shown.isEmpty());
  ASSERT_EQ(window_->documents().count(), 2);
  // The new document is appended as tab 1 and becomes current.
  EXPECT_EQ(window_->documents().CurrentDocIndex(), 1);
  EXPECT_TRUE(window_->documents().entries()[1].untitled);
  EXPECT_TRUE(window_->documents().DocumentPath().isEmpty());
  db::Recordset header(*window_->workingCopy(), document::headerTable());
  // The placeholder title comes from the language's title texts.
  EXPECT_EQ(QString::fromStdString(header.value("name").toText()), lang::TitleTextsForLang(lang_).name);
  // The page frame: 10 % and 5 % in from the sides of the page.
  const auto& s = window_->settings();
  // For example, a page 11906 wide gives a left edge of lround(1190.6) = 1191 and a right edge of
  // lround(10715.4) = 10715.
  EXPECT_EQ(s.PageFrame.left, std::lround(s.PageWidth * 0.1));
  EXPECT_EQ(s.PageFrame.top, std::lround(s.PageHeight * 0.05));
  EXPECT_EQ(s.PageFrame.right, std::lround(s.PageWidth * 0.9));
  EXPECT_EQ(s.PageFrame.bottom, std::lround(s.PageHeight * 0.95));
  // The header's ver text must hold the left frame edge as a decimal number, so the frame is
  // stored with the document as well as in the settings.
  EXPECT_NE(header.value("ver").toText().find(std::to_string(std::lround(s.PageWidth * 0.1))), std::string::npos);
}

TEST_F(FileCommandsTest, OpenOpensTheChosenDocumentAndReportsAMissingOne) {
  answerDialogs();
  const QString path = dir_.filePath("song.cvd");
  render::output::testing::makeThreePageDocument(path, home_);
  nextPath_ = path;
  EXPECT_TRUE(window_->commands().trigger(QStringLiteral("mnufileopenjp")));
  // Open offers a single filter: the "all files" text followed by the .cvd pattern.
  EXPECT_EQ(openFilters_, QStringList{lang_.GetLangText("Msg_AllFile") + "(*.cvd)"});
  ASSERT_EQ(window_->documents().count(), 2);
  EXPECT_EQ(window_->documents().DocumentPath(), path);
  EXPECT_EQ(window_->pageCount(), 3);

  // A path that does not exist gives one message naming the file and adds no tab.
  nextPath_ = dir_.filePath("gone.cvd");
  EXPECT_TRUE(window_->commands().trigger(QStringLiteral("mnufileopenjp")));
  EXPECT_EQ(window_->documents().count(), 2);
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].contains(lang_.GetLangText("Err_FileNotExist")));
  EXPECT_TRUE(messages_[0].contains("gone.cvd"));

  // An empty path is a cancelled dialog: no tab and no new message.
  nextPath_.clear();  // cancelled
  EXPECT_TRUE(window_->commands().trigger(QStringLiteral("mnufileopenjp")));
  EXPECT_EQ(window_->documents().count(), 2);
  EXPECT_EQ(messages_.size(), 1);
}

TEST_F(FileCommandsTest, SaveWritesTheWorkingCopyOverTheDocument) {
  const QString path = openFixture();
  {
    db::Recordset header(*window_->workingCopy(), document::headerTable());
    header.edit();
    header.set("name", std::string("Changed"));
    header.update();
  }
  // The flag is set so that Save is expected to write, and the check below shows that a successful
  // save clears it.
  window_->documents().current().DocModified = true;
  EXPECT_TRUE(window_->commands().trigger(QStringLiteral("mnufilesavejp")));
  EXPECT_FALSE(window_->documents().current().DocModified);
  // The saved file is reopened from disk, apart from the working copy, to check that the new name
  // really reached it.
  auto saved = db::Database::open(path.toStdString());
  db::Recordset header(saved, document::headerTable());
  EXPECT_EQ(header.value("name").toText(), "Changed");
  EXPECT_TRUE(messages_.isEmpty());
}

// The header name of a document file as it is on disk.
std::string savedName(const QString& path) {
  // The file is opened as a database of its own; a header table without a row gives an empty name.
  auto saved = db::Database::open(path.toStdString());
  db::Recordset header(saved, document::headerTable());
  return header.eof() ? std::string() : header.value("name").toText();
}

TEST_F(FileCommandsTest, AFileOpenInATabIsShownNotOpenedAgainUnderAnyOfItsNames) {
  answerDialogs();
  const QString path = dir_.filePath("song.cvd");
  render::output::testing::makeThreePageDocument(path, home_);
  // QFile::link creates a symbolic link: one to the document, and one inside sub pointing back at
  // the folder, so sub/up/song.cvd is the same file.
  ASSERT_TRUE(QDir().mkdir(dir_.filePath("sub")));
  ASSERT_TRUE(QFile::link(path, dir_.filePath("link.cvd")));
  ASSERT_TRUE(QFile::link(dir_.path(), dir_.filePath("sub/up")));
  nextPath_ = path;
  ASSERT_TRUE(window_->commands().trigger(QStringLiteral("mnufileopenjp")));
  ASSERT_EQ(window_->documents().count(), 2);
  // Each case names the same file a different way; all must switch to the existing tab instead of
  // adding one.
  const struct {
    const char* how;
    QString name;
    bool recent;
  } cases[] = {
      {"the same path", path, false},
      {"a link to it", dir_.filePath("link.cvd"), false},
      {"through a linked folder", dir_.filePath("sub/up/song.cvd"), false},
      {"with dot-dot", dir_.filePath("sub/../song.cvd"), false},
      {"from the recent list", path, true},
      {"a link from the recent list", dir_.filePath("link.cvd"), true},
  };
  for (const auto& c : cases) {
    // Switching to tab 0 first means a passing case must switch back to tab 1 on its own.
    ASSERT_TRUE(window_->documents().LoadMutilFile2(0));
    if (c.recent) {
      EXPECT_TRUE(window_->openRecentEntry(c.name)) << c.how;
    } else {
      nextPath_ = c.name;
      EXPECT_TRUE(window_->commands().trigger(QStringLiteral("mnufileopenjp"))) << c.how;
    }
    EXPECT_EQ(window_->documents().count(), 2) << c.how;
    EXPECT_EQ(window_->documents().CurrentDocIndex(), 1) << c.how;
    EXPECT_EQ(window_->pageCount(), 3) << c.how;
  }
  // A second start hands its file over the same way.
  ASSERT_TRUE(window_->documents().LoadMutilFile2(0));
  // openDocumentPath is the way a file handed over by another start arrives.
  EXPECT_TRUE(window_->openDocumentPath(dir_.filePath("link.cvd")));
  EXPECT_EQ(window_->documents().count(), 2);
  EXPECT_EQ(window_->documents().CurrentDocIndex(), 1);
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join('\n').toStdString();
}

TEST_F(FileCommandsTest, ASavedDocumentIsNotOverwrittenFromAnotherTab) {
  answerDialogs();
  // Saving once gives the file on disk a known name, EDIT-A, so any overwrite from another tab
  // would show.
  const QString path = openFixture();
  ASSERT_TRUE(QFile::link(path, dir_.filePath("link.cvd")));
  {
    db::Recordset header(*window_->workingCopy(), document::headerTable());
    header.edit();
    header.set("name", std::string("EDIT-A"));
    header.update();
  }
  window_->documents().current().DocModified = true;
  ASSERT_TRUE(window_->commands().trigger(QStringLiteral("mnufilesavejp")));
  ASSERT_EQ(savedName(path), "EDIT-A");
  // The first tab is the untitled document; Save As onto the open file, by either name.
  for (const QString& target : {path, dir_.filePath("link.cvd"), dir_.filePath("song")}) {
    ASSERT_TRUE(window_->documents().LoadMutilFile2(0));
    messages_.clear();
    nextPath_ = target;
    // The document format, so Save As would write a .cvd over the open file.
    nextFilter_ = int(document::SaveAsType::kDocument);
    answerNextBox(QMessageBox::Yes);  // an overwrite question, were one asked, is answered yes
    ASSERT_TRUE(window_->commands().trigger(QStringLiteral("mnufilesaveasjp")));
    ASSERT_EQ(messages_.size(), 1) << target.toStdString();
    EXPECT_TRUE(messages_[0].contains(lang_.GetLangText("Err_FileOpenInTab"))) << messages_[0].toStdString();
    // Named as chosen, with the extension Save As settles.
    const QString named = target.endsWith(".cvd") ? target : target + ".cvd";
    // The message ends with the name as Save As settled it, extension added where it was missing.
    EXPECT_TRUE(messages_[0].endsWith(named)) << messages_[0].toStdString();
    EXPECT_EQ(savedName(path), "EDIT-A") << target.toStdString();
    // The refused save leaves tab 0 untitled, not renamed to the target.
    EXPECT_TRUE(window_->documents().entries()[0].untitled);
  }
  // Save As of the tab that holds the file onto its own name still writes.
  ASSERT_TRUE(window_->documents().LoadMutilFile2(1));
  messages_.clear();
  nextPath_ = path;
  answerNextBox(QMessageBox::Yes);
  ASSERT_TRUE(window_->commands().trigger(QStringLiteral("mnufilesaveasjp")));
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join('\n').toStdString();
  EXPECT_EQ(savedName(path), "EDIT-A");
}

TEST_F(FileCommandsTest, ADamagedOrEmptyDocumentIsReportedOnceByNameAndLeavesNoTab) {
  answerDialogs();
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"empty.cvd", QByteArray()},
      {"text.cvd", QByteArray("this is not a document\n").repeated(40)},
      {"noheader.cvd", QByteArray()},  // a database whose header table has no row, made below
  };
  // A database with an empty header table is created here; because the file then exists, the loop
  // does not overwrite it with the empty bytes of its case.
  db::Database::create(dir_.filePath("noheader.cvd").toStdString()).createTable(document::headerTable());
  for (const auto& c : cases) {
    const QString path = dir_.filePath(c.name);
    if (!QFile::exists(path)) {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.bytes);
    }
    // A snapshot of the bytes before opening shows that a failed open leaves the file as it was.
    const QByteArray before = [&] {
      QFile f(path);
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    messages_.clear();
    nextPath_ = path;
    EXPECT_TRUE(window_->commands().trigger(QStringLiteral("mnufileopenjp")));
    ASSERT_EQ(messages_.size(), 1) << c.name << ": " << messages_.join('\n').toStdString();
    EXPECT_TRUE(messages_[0].contains(lang_.GetLangText("Err_FileDamaged"))) << messages_[0].toStdString();
    EXPECT_TRUE(messages_[0].contains(path)) << messages_[0].toStdString();
    // No tab remains and the untitled tab stays current.
    EXPECT_EQ(window_->documents().count(), 1) << c.name;
    EXPECT_EQ(window_->documents().CurrentDocIndex(), 0) << c.name;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before) << c.name << " was changed";
  }
}

TEST_F(FileCommandsTest, DownloadScoresWithoutALibrarySaysSoAndWhereItIsSet) {
  // Toolbar button 19 is the download button the test clicks.
  ToolButton* download = window_->toolbar().button(19);
  ASSERT_NE(download, nullptr);
  ASSERT_TRUE(download->isVisible());
  QTest::mouseClick(download, Qt::LeftButton);
  webpanel::WebPanel* panel = webPanel(*window_);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(window_->panelVisible(Panel::kResourcesBox));
  const QString shown = panel->browser()->toPlainText();
  EXPECT_TRUE(shown.contains(lang_.GetLangText("Err_NoOnlineLibrary"))) << shown.toStdString();
  // The panel names the ini file under the home folder where the library address is set.
  EXPECT_TRUE(shown.contains(home_ + "/cantivo.ini")) << shown.toStdString();
  EXPECT_FALSE(shown.contains(lang_.GetLangText("Err_NetworkError")));
  // A score link that still reaches the download says the same, not a network failure.
  messages_.clear();
  // Port 9 on the loopback address is only a target; with no library configured the result is the
  // no-library message, not a network error.
  EXPECT_FALSE(DownLoadJP(*window_, QStringLiteral("http://127.0.0.1:9/CVshow.asp?id=1")));
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].contains(lang_.GetLangText("Err_NoOnlineLibrary"))) << messages_[0].toStdString();
  EXPECT_EQ(window_->documents().count(), 1);
}

TEST_F(FileCommandsTest, AFailedSaveIsReportedKeepsTheChangeAndTheWindowOpen) {
  const QString path = openFixture();
  window_->documents().current().DocModified = true;
  // The document's place is taken by a folder: the save cannot replace it.
  ASSERT_TRUE(QFile::remove(path));
  ASSERT_TRUE(QDir().mkdir(path));
  // Save first asks about the changed file on disk; the Yes answer lets the failing write be
  // tried.
  answerNextBox(QMessageBox::Yes);  // it changed on disk: save over it all the same
  EXPECT_TRUE(window_->commands().trigger(QStringLiteral("mnufilesavejp")));
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].contains(path));
  // The document stays marked changed, so the unsaved edit is not taken as saved.
  EXPECT_TRUE(window_->documents().current().DocModified);
  // Closing with "Yes, save" goes only after a save that worked.
  window_->setSaveAnswer([] { return document::SaveAnswer::kYes; });
  answerNextBox(QMessageBox::Yes);
  EXPECT_FALSE(window_->close());
  EXPECT_TRUE(window_->isVisible());
}

TEST_F(FileCommandsTest, SaveAsWritesTheDocumentOrThePageInEveryFormat) {
  answerDialogs();
  openFixture();
  // At zoom 1 the page pictures are 794 by 1123 pixels, the size checked below.
  window_->setZoomFactor({1, 1});
  {
    db::Recordset header(*window_->workingCopy(), document::headerTable());
    header.edit();
    header.set("name", std::string("Spring: Song?\r\nsecond line"));
    header.update();
  }
  struct Case {
    int filter;
    const char* name;
    const char* written;
    QByteArray format;
  };
  // Each case gives the filter, the name typed and the file expected. upper.JPG keeps its own
  // upper-case extension, the other names get one added, and the document copy is last so the tab
  // follows it at the end.
  const Case cases[] = {{2, "page", "page.emf", ""},      {3, "page", "page.bmp", "bmp"},
                        {4, "upper.JPG", "upper.JPG", "jpeg"}, {5, "page", "page.png", "png"},
                        {6, "page", "page.gif", "gif"},     {1, "copy", "copy.cvd", ""}};
  for (const Case& k : cases) {
    nextFilter_ = k.filter;
    nextPath_ = dir_.filePath(QLatin1String(k.name));
    ASSERT_TRUE(window_->commands().trigger(QStringLiteral("mnufilesaveasjp")));
    const QString written = dir_.filePath(QLatin1String(k.written));
    ASSERT_TRUE(QFile::exists(written)) << k.written;
    if (!k.format.isEmpty()) {
      QImageReader reader(written);
      EXPECT_EQ(reader.format(), k.format) << k.written;
      EXPECT_EQ(reader.size(), QSize(794, 1123)) << k.written;
    }
  }
  EXPECT_EQ(saveTitle_, lang_.GetLangText("Msg_Save"));
  EXPECT_EQ(saveFilters_.size(), 6);
  // Only the title's first line is used, with the colon and question mark dropped.
  EXPECT_EQ(proposed_, QStringLiteral("Spring Song"));  // the title's first line, as a file name
  const QByteArray emf = test_support::readFile(dir_.filePath("page.emf"));
  ASSERT_GT(emf.size(), 100);
  // The enhanced-metafile header keeps its signature at byte offset 40.
  EXPECT_EQ(emf.mid(40, 4), QByteArray(" EMF"));
  // The document was saved under the new name, and the tab follows it.
  EXPECT_EQ(window_->documents().DocumentPath(), dir_.filePath("copy.cvd"));
  EXPECT_TRUE(window_->tabStrip()->labTab(1)->text().endsWith("copy.cvd"));
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
}

// A page that cannot be drawn (a record whose place is no number) is neither printed nor
// exported: the user is told, and no file is written.
TEST_F(FileCommandsTest, APageThatCannotBeDrawnIsNeitherPrintedNorExported) {
  answerDialogs();
  openFixture();
  // Setting x to text on page 0's records makes that page fail when drawn.
  test_support::hostileSql(window_->documents().WorkingCopyPath(), "UPDATE mem SET x = 'abc' WHERE p = 0");
  struct Case {
    const char* name;
    const char* file;
    std::function<void(const QString& path)> output;
    const char* told;  // a text of a message shown
  };
  const Case cases[] = {
      {"print to a file", "page.pdf",
       [this](const QString& path) {
         // path belongs to the enclosing lambda and stays valid because the timer fires inside
         // trigger.
         QTimer::singleShot(0, [&] {
           auto* dialog = qobject_cast<render::print_ui::frmPrnSetup*>(QApplication::activeModalWidget());
           if (!dialog) return;
           dialog->setPdfPathChooser([&](QWidget*, const QString&) { return path; });
           QTest::mouseClick(dialog->Command1, Qt::LeftButton);
           if (dialog->isVisible()) dialog->reject();
         });
         EXPECT_TRUE(window_->commands().trigger(QStringLiteral("mnuprintcurPage")));
       },
       "Err_PrinterNotReady"},
      {"save as a metafile", "page.emf",
       [this](const QString& path) {
         nextFilter_ = 2;
         nextPath_ = path;
         EXPECT_TRUE(window_->commands().trigger(QStringLiteral("mnufilesaveasjp")));
       },
       "not a number: abc"},
      {"save as a picture", "page.png",
       [this](const QString& path) {
         nextFilter_ = 5;
         nextPath_ = path;
         EXPECT_TRUE(window_->commands().trigger(QStringLiteral("mnufilesaveasjp")));
       },
       "not a number: abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages_.clear();
    const QString path = dir_.filePath(QLatin1String(c.file));
    c.output(path);
    // A failed output must leave no file behind, not even a partial one.
    EXPECT_FALSE(QFile::exists(path));
    // Messages are joined so the expected text can be in any one of them.
    EXPECT_TRUE(messages_.join("\n").contains(QLatin1String(c.told))) << messages_.join("\n").toStdString();
  }
}

TEST_F(FileCommandsTest, SaveAsAPictureAtTheWindowsZoomAndAFailureIsReported) {
  answerDialogs();
  openFixture();
  // A picture is drawn at the window's zoom; 1.5 gives the 1191 by 1684 size checked below.
  window_->setZoomFactor({1.5, 1.5});
  nextFilter_ = 5;
  nextPath_ = dir_.filePath("zoomed.png");
  ASSERT_TRUE(window_->commands().trigger(QStringLiteral("mnufilesaveasjp")));
  EXPECT_EQ(QImageReader(nextPath_).size(), QSize(1191, 1684));
  // Exporting must not leave the window's zoom changed.
  EXPECT_DOUBLE_EQ(window_->zoomFactor().x, 1.5);

  // The folder does not exist, so the write fails and one message names the path.
  nextPath_ = dir_.filePath("missing/folder/page.png");
  ASSERT_TRUE(window_->commands().trigger(QStringLiteral("mnufilesaveasjp")));
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].contains(nextPath_));
}

TEST_F(FileCommandsTest, SaveAsAsksBeforeReplacingAFileAndNoKeepsIt) {
  answerDialogs();
  openFixture();
  nextFilter_ = 5;
  nextPath_ = dir_.filePath("kept.png");
  // An existing file with known content shows whether it was replaced.
  test_support::writeFile(nextPath_, "old");
  // The first Save As is answered No to the replace question and must keep "old".
  answerNextBox(QMessageBox::No);
  ASSERT_TRUE(window_->commands().trigger(QStringLiteral("mnufilesaveasjp")));
  EXPECT_EQ(test_support::readFile(nextPath_), QByteArray("old"));
  // The second is answered Yes and the file becomes a PNG.
  answerNextBox(QMessageBox::Yes);
  ASSERT_TRUE(window_->commands().trigger(QStringLiteral("mnufilesaveasjp")));
  EXPECT_EQ(QImageReader(nextPath_).format(), QByteArray("png"));
}

TEST_F(FileCommandsTest, SavingAnUntitledDocumentAndCancellingLeavesItUntitled) {
  answerDialogs();
  nextPath_.clear();
  const QString caption = window_->tabStrip()->labTab(0)->text();
  ASSERT_TRUE(window_->commands().trigger(QStringLiteral("mnufilesavejp")));
  // The save dialog's filters were recorded, so Save showed the Save As dialog.
  EXPECT_FALSE(saveFilters_.isEmpty());  // Save of an untitled document is Save As
  EXPECT_TRUE(window_->documents().entries()[0].untitled);
  // Cancelling must leave the tab caption as it was.
  EXPECT_EQ(window_->tabStrip()->labTab(0)->text(), caption);
}

TEST_F(FileCommandsTest, CloseClosesTheCurrentDocumentOrAll) {
  openFixture("a.cvd");
  openFixture("b.cvd");
  ASSERT_EQ(window_->documents().count(), 3);
  // close0 closes only the current document, b.cvd.
  EXPECT_TRUE(window_->commands().trigger(QStringLiteral("mnufileclose0")));
  EXPECT_EQ(window_->documents().count(), 2);
  // close1 closes all; a fresh untitled document is left in their place.
  EXPECT_TRUE(window_->commands().trigger(QStringLiteral("mnufileclose1")));
  ASSERT_EQ(window_->documents().count(), 1);
  EXPECT_TRUE(window_->documents().entries()[0].untitled);
  // The new document has the placeholder title that start-up and New give one.
  db::Recordset header(*window_->workingCopy(), document::headerTable());
  EXPECT_EQ(header.value("name").toText(), "Title\r\nSubtitle");
  EXPECT_EQ(header.value("copyright").toText(), "Words:    Music:");
}

// A text form of one lyric record with a text of `lyric`, as the library sends it.
QByteArray songText(const QByteArray& lyric = "Hao yi duo mei li de mo li hua") {
  // Lines are separated by CRLF; the second line is one record whose DATAP field holds lyric.
  return "NAME(Jasmine)=JIEPAI(24)=DIAO(5)=SPEED(96)=COPYRIGHT()=PICW(11906)=PICH(16838)=\r\n"
         "X(900)=Y(2300)=W(11000)=H(2600)=T(2)=P(0)=FN(Liberation Sans)=FS(12)=FC(0)=FB(0)=FI(0)=BAK(DQY)=EXP()="
         "NOTE(0)=DATAP(" + lyric + ")=\r\n";
}

// The lyric of the first record of the current document.
std::string firstText(frmmain& window) {
  // An empty string when the working copy has no records.
  db::Recordset mem(*window.workingCopy(), document::memTable());
  return mem.eof() ? std::string() : mem.value("datap").toText();
}

TEST_F(FileCommandsTest, ATextScoreFileOf256CharactersOpensAnd255DoesNot) {
  // Whole text forms of 256 and 255 characters as the files hold them, line breaks included.
  const qsizetype room = 256 - songText("").size();
  const QByteArray of256 = songText(QByteArray(room, 'a'));
  const QByteArray of255 = songText(QByteArray(room - 1, 'a'));
  ASSERT_EQ(of256.size(), 256);
  const QString longFile = dir_.filePath("long.txt");
  const QString shortFile = dir_.filePath("short.txt");
  test_support::writeFile(longFile, of256);
  test_support::writeFile(shortFile, of255);
  // One byte below 256 is refused and adds no tab.
  EXPECT_FALSE(OpenTxtScoreFile(*window_, shortFile));
  EXPECT_EQ(window_->documents().count(), 1);
  ASSERT_TRUE(OpenTxtScoreFile(*window_, longFile));
  ASSERT_EQ(window_->documents().count(), 2);
  EXPECT_TRUE(window_->documents().entries()[1].untitled);
  EXPECT_TRUE(window_->documents().DocumentPath().isEmpty());
  // The whole lyric reaches the first record's datap unchanged.
  EXPECT_EQ(firstText(*window_), std::string(size_t(room), 'a'));
  // Junk of any length opens nothing.
  const QString junk = dir_.filePath("junk.txt");
  test_support::writeFile(junk, QByteArray(600, '#'));
  EXPECT_FALSE(OpenTxtScoreFile(*window_, junk));
  // A missing file is refused the same way; neither call adds a tab.
  EXPECT_FALSE(OpenTxtScoreFile(*window_, dir_.filePath("none.txt")));
  EXPECT_EQ(window_->documents().count(), 2);
}

class ScoreDownloadTest : public FileCommandsTest {
 protected:
  void SetUp() override {
    FileCommandsTest::SetUp();
    // The service base points at the local server's /cv/ folder, so only addresses below it count
    // as the library's.
    test_support::writeFile(home_ + "/cantivo.ini", "ServiceBaseUrl=" + server_.url("/cv/").toEncoded() + "\n");
    // Every test starts with the hang-guard limit as its idle timeout too.
    waitAtMost(kHangGuardMs);
  }
  void waitAtMost(int idleMs) {
    platform::net::HttpLimits limits;
    // Only the idle timeout varies; the total timeout is always the hang-guard limit.
    limits.idleTimeoutMs = idleMs;
    limits.totalTimeoutMs = kHangGuardMs;
    setDownloadLimits(*window_, limits);
  }
  cantivo::testing::LocalHttpServer server_;
};

TEST_F(ScoreDownloadTest, AScoreOfTheLibraryOpensAsANewUntitledDocument) {
  server_.on("/cv/CVshow.asp", [] { return cantivo::testing::LocalHttpServer::ok(songText()); });
  // A successful download opens as tab 2 of 2, untitled.
  ASSERT_TRUE(DownLoadJP(*window_, server_.url("/cv/CVshow.asp?id=12").toString()));
  ASSERT_EQ(window_->documents().count(), 2);
  EXPECT_TRUE(window_->documents().entries()[1].untitled);
  EXPECT_EQ(firstText(*window_), "Hao yi duo mei li de mo li hua");
  EXPECT_EQ(window_->pageIndex(), 0);
  // Exactly one request is made, with the id kept and a Ver parameter appended to its query.
  EXPECT_EQ(server_.log(), QStringList{QStringLiteral("/cv/CVshow.asp?id=12&Ver=WL3.1.7.6")});
  EXPECT_TRUE(messages_.isEmpty());

  // A "NOTAX://" link of the command line or a hand-over takes the same way.
  window_->serveLink(server_.url("/cv/CVshow.asp?id=13").toString().mid(7));
  EXPECT_EQ(window_->documents().count(), 3);
  EXPECT_EQ(server_.log().size(), 2);
}

TEST_F(ScoreDownloadTest, AFailedDownloadSaysSoAndOpensNothing) {
  // Each address fails differently: a page that is no score, a score with a bad field, a reply
  // that never comes, and an address with no handler.
  server_.on("/cv/junk.asp", [] { return cantivo::testing::LocalHttpServer::ok("<html>Busy, try later</html>"); });
  server_.on("/cv/broken.asp", [] { return cantivo::testing::LocalHttpServer::ok(songText().replace("FS(12)", "FS(big)")); });
  server_.on("/cv/stall.asp", [] { return QByteArray(); });
  const char* paths[] = {"/cv/junk.asp", "/cv/broken.asp", "/cv/stall.asp", "/cv/missing.asp"};
  for (const char* path : paths) {
    messages_.clear();
    // The stall case gets a 300 ms idle timeout so the test ends quickly instead of waiting out
    // the hang guard.
    waitAtMost(QLatin1String(path) == QLatin1String("/cv/stall.asp") ? 300 : kHangGuardMs);  // a stall only times out
    EXPECT_FALSE(DownLoadJP(*window_, server_.url(QLatin1String(path)).toString())) << path;
    EXPECT_EQ(window_->documents().count(), 1) << path;
    ASSERT_EQ(messages_.size(), 1) << path;
    // Every failure gives one network-error message and opens no tab.
    EXPECT_TRUE(messages_[0].contains(lang_.GetLangText("Err_NetworkError"))) << path;
  }
}

TEST_F(ScoreDownloadTest, OnlyTheLibrarysAddressesAreAskedFor) {
  server_.on("/other/CVshow.asp", [] { return cantivo::testing::LocalHttpServer::ok(songText()); });
  // A path outside /cv/, a dot-dot path escaping it, a file address and another host must all be
  // refused.
  for (const QString& address : {server_.url("/other/CVshow.asp").toString(),
                                 server_.url("/cv/../other/CVshow.asp").toString(),
                                 QStringLiteral("file:///etc/passwd"),
                                 QStringLiteral("http://127.0.0.2:1/cv/CVshow.asp")}) {
    EXPECT_FALSE(DownLoadJP(*window_, address)) << address.toStdString();
  }
  // The empty log shows no refused address got as far as a request.
  EXPECT_TRUE(server_.log().isEmpty());
  EXPECT_EQ(window_->documents().count(), 1);
}

}  // namespace
}  // namespace cantivo::shell
