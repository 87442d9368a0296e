/*
 * Tests the main window's recent-file list: reading a saved list into the File menu and opening an
 * entry, what is written back, reporting an entry whose file is gone, putting a newly saved
 * document first, and when the startup command line leaves an untitled document. Each case seeds a
 * private program folder in SetUp, writes any list it needs, then builds the window with start()
 * so the window finds that list. document() copies the data template into a writable file that
 * serves as a document.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "core/lang/language_service.h"
#include "render/draw/text_font.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/startup/command_line.h"
#include "shell/startup/command_server.h"
#include "shell/startup/recent_files.h"
#include "shell/mainwindow/program_folder_fixture.h"

namespace cantivo::shell {
namespace {

class RecentCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home = dir.filePath("home");
    seedProgramFolder(home);
    lang.LoadLanguageFile(home + "/language.ini");
  }
  void start() {
    window = std::make_unique<frmmain>(lang);
    window->setMessageSink([this](const QString&, const QString& text) { messages.append(text); });
    // Messages are collected by text, and the properties dialog is answered with false so no case
    // waits on it.
    window->setPropertiesAnswer([] { return false; });
  }
  void TearDown() override {
    window.reset();
    render::draw::TextFont::releaseCachedFonts();
    qunsetenv("CANTIVO_HOME");
  }
  QString document(const QString& name) {
    const QString p = dir.filePath(name);
    QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR) + "/data.dat", p);
    // The copy is made owner read-write, since QFile::copy keeps the source's permissions and the
    // share folder may be read-only.
    QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner);
    return p;
  }
  QTemporaryDir dir;
  QString home;
  lang::LanguageService lang;
  std::unique_ptr<frmmain> window;
  QStringList messages;
};

TEST_F(RecentCommandsTest, MenuShowsTheListAndOpensAnEntry) {
  const QString a = document("a.cvd");
  const QString b = document("b.cvd");
  // After saving b then a, the window lists a before b; mnufilesp(2) is the first entry,
  // mnufilesp(3) the second, and mnufilesp(4) stays hidden.
  SaveRecentFile(home + "/0003.ini", {b, a}, "Untitled");
  start();
  EXPECT_EQ(window->recentFiles(), (QStringList{a, b}));
  QAction* first = window->commands().action("mnufilesp(2)");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(first->text().contains(a));
  EXPECT_FALSE(window->commands().action("mnufilesp(4)")->isVisible());
  ASSERT_TRUE(window->commands().trigger("mnufilesp(3)"));
  EXPECT_EQ(window->documents().DocumentPath(), b);
  // Written at once: the open document first, then the old lines.
  window->waitForRecentFiles();
  EXPECT_EQ(LoadRecentFileList(home + "/0003.ini"), (QStringList{b, a}));
}

TEST_F(RecentCommandsTest, AnUntitledDocumentOpenedLastEndsTheWalkOfTheOpenDocuments) {
  const QString a = document("a.cvd");
  const QString b = document("b.cvd");
  const QString c = document("c.cvd");
  start();
  ASSERT_TRUE(window->openDocumentPath(a));
  ASSERT_TRUE(window->openDocumentPath(b));
  ASSERT_TRUE(window->openUntitled());
  window->waitForRecentFiles();
  // The old list as it stands when the program ends: only C.
  {
    QFile ini(home + "/0003.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(c.toUtf8() + "\r\n");
  }
  // Saving merges with the file as it now stands, and only c remains, so a and b were not put
  // ahead of it.
  ASSERT_TRUE(window->saveRecentFiles());
  EXPECT_EQ(LoadRecentFileList(home + "/0003.ini"), QStringList{c});
}

TEST_F(RecentCommandsTest, AVanishedEntryIsReportedAndNothingOpens) {
  const QString gone = document("gone.cvd");
  SaveRecentFile(home + "/0003.ini", {gone}, "Untitled");
  start();
  // The file is removed after start, so the window still lists it; opening it yields one message
  // starting with Err_FileNotExist's text and no document.
  QFile::remove(gone);
  EXPECT_FALSE(window->openRecentEntry(gone));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith(lang.GetLangText("Err_FileNotExist")));
  EXPECT_EQ(window->documents().count(), 0);
}

TEST_F(RecentCommandsTest, ADocumentSavedUnderANewNameHeadsTheList) {
  const QString old = document("old.cvd");
  SaveRecentFile(home + "/0003.ini", {old}, "Untitled");
  start();
  ASSERT_TRUE(window->openUntitled());
  const QString saved = dir.filePath("saved.cvd");
  // The untitled document gets a path only through saveAsTo, and that path goes ahead of the old
  // entry.
  ASSERT_TRUE(window->documents().saveAsTo(saved));
  EXPECT_EQ(window->recentFiles(), (QStringList{saved, old}));
  // Written at once, so a crash does not lose it.
  EXPECT_EQ(LoadRecentFileList(home + "/0003.ini"), (QStringList{saved, old}));
}

TEST_F(RecentCommandsTest, StartUpAddsAnUntitledDocumentOnlyWhenTheDialogOpenedNone) {
  // An empty answer, CMD4 and CMD0 each end with one document; a path answer, tried last, opens
  // that path as the one document.
  struct Case {
    QString answer;
    int documents;
  } cases[] = {{"", 1}, {"CMD4", 1}, {"CMD0", 1}};
  // New shows the properties dialog of the new document: it is closed unchanged.
  QTimer closer;
  // Every 10 ms any modal dialog is rejected, so New's properties dialog cannot block the loop.
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
  });
  closer.start(10);
  for (const Case& c : cases) {
    start();
    window->setStartDialogAnswer([&] { return c.answer; });
    serveStartupCommandLine(parseCommandLine(""), *window);
    EXPECT_EQ(window->documents().count(), c.documents) << c.answer.toStdString();
    // Each case gets a new window, and this reset destroys the old one before the next start.
    window.reset();
  }
  const QString doc = document("chosen.cvd");
  start();
  window->setStartDialogAnswer([&] { return doc; });
  serveStartupCommandLine(parseCommandLine(""), *window);
  EXPECT_EQ(window->documents().count(), 1);
  EXPECT_EQ(window->documents().DocumentPath(), doc);
}

}  // namespace
}  // namespace cantivo::shell
