/*
 * Checks the main window and the single-instance hand-over between program starts. The in-process
 * tests build one frmmain per test over a private program folder named by CANTIVO_HOME and drive
 * it directly: closing with modified documents, paths handed over through its receiver, plain-text
 * display of file names and the engraved first page. The TwoProcesses tests start the real
 * executable with a private home and runtime folder on the offscreen platform; the socket file
 * showing up means an instance serves hand-overs, and a document at the top of the recent list in
 * 0003.ini means that instance opened it. A global gtest environment creates the one QApplication
 * before any test and deletes it after the last, once cached fonts are released.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTest>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTextDocument>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

#include "document/schema/document_schema.h"
#include "document/tabstrip/tab_strip.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "render/draw/text_font.h"
#include "render/fonts/notation_fonts.h"
#include "core/lang/language_service.h"
#include "shell/mainwindow/fixture_document.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/startup/recent_files.h"
#include "skin/base64/base64.h"
#include "skin/packages/skin_packages.h"
#include "support/hang_guard.h"
#include "support/picture_bytes.h"

namespace cantivo::shell {
namespace {

// The application lives in a test environment, so it goes away before exit handlers run.
class GuiEnvironment : public ::testing::Environment {
 public:
  // argc and argv are static because QApplication keeps referring to them for its whole life,
  // which lasts until TearDown.
  void SetUp() override {
    static int argc = 1;
    static char arg0[] = "mainwindow_test";
    static char* argv[] = {arg0, nullptr};
    app_ = new QApplication(argc, argv);
  }
  void TearDown() override {
    // Runs once after all tests, so fonts cached by any of them are dropped here, while app_ still
    // exists.
    render::draw::TextFont::releaseCachedFonts();
    delete app_;
    app_ = nullptr;
  }

 private:
  QApplication* app_ = nullptr;
};
// Registering during static initialisation makes gtest run SetUp before the first test; gtest owns
// the environment, and the pointer is kept only so the call happens.
const auto* const kGui = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

// A private program folder with the seed and the English language file.
struct ProgramFolder {
  // home receives the empty document template as data.dat and the English language file. runtime
  // becomes XDG_RUNTIME_DIR for started instances, where their lock and socket appear, and gets
  // owner-only rights.
  ProgramFolder() {
    home = dir.filePath("home");
    QDir().mkpath(home + "/doc");
    QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR) + "/data.dat", home + "/data.dat");
    QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR) + "/lang/English/language.ini",
                home + "/language.ini");
    runtime = dir.filePath("run");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  // A document to open: an empty one of the current format.
  QString document(const QString& name) const {
    // QFile::copy does not overwrite, so a name used twice keeps its first file; the copy may
    // carry read-only rights from the shared folder, hence the owner is given write.
    const QString p = dir.filePath(name);
    QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR) + "/data.dat", p);
    QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner);
    return p;
  }
  QTemporaryDir dir;
  QString home;
  QString runtime;
};

class FrmMainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the window is built, so the window reads and writes the private folder and never
    // the user's.
    qputenv("CANTIVO_HOME", folder.home.toUtf8());
    lang.LoadLanguageFile(folder.home + "/language.ini");
    window = std::make_unique<frmmain>(lang);
    window->setMessageSink([this](const QString&, const QString& text) { messages.append(text); });
    // Each close question is counted, and the test chooses the reply through answer.
    window->setSaveAnswer([this] {
      ++asked;
      return answer;
    });
    window->show();
  }
  void TearDown() override {
    window.reset();
    // Cached fonts must go before the application object does.
    render::draw::TextFont::releaseCachedFonts();
    qunsetenv("CANTIVO_HOME");
  }

  ProgramFolder folder;
  lang::LanguageService lang;
  std::unique_ptr<frmmain> window;
  QStringList messages;
  // kCancel by default, so a test that never sets it sees every close refused.
  document::SaveAnswer answer = document::SaveAnswer::kCancel;
  int asked = 0;
};

// Cancel stops the close: close() returns false, the one question was asked, and the document and
// its modified flag stay.
TEST_F(FrmMainTest, ModifiedDocumentAndCancelKeepsTheWindowOpen) {
  ASSERT_TRUE(window->openUntitled());
  window->documents().current().DocModified = true;
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(window->documents().count(), 1);
  EXPECT_TRUE(window->documents().current().DocModified);
}

// Of three documents only the two modified ones are asked about; kNo lets the close go through.
TEST_F(FrmMainTest, EveryModifiedDocumentIsAskedAbout) {
  ASSERT_TRUE(window->openUntitled());
  window->documents().current().DocModified = true;
  ASSERT_TRUE(window->openUntitled());
  window->documents().current().DocModified = true;
  ASSERT_TRUE(window->openUntitled());  // unmodified: no question
  answer = document::SaveAnswer::kNo;
  EXPECT_TRUE(window->close());
  EXPECT_EQ(asked, 2);
}

TEST_F(FrmMainTest, UnmodifiedDocumentClosesWithoutQuestion) {
  ASSERT_TRUE(window->openUntitled());
  EXPECT_TRUE(window->close());
  EXPECT_EQ(asked, 0);
}

// startupDone comes first because until then a hand-over only waits in the queue, as the start-up
// test below shows.
TEST_F(FrmMainTest, MissingHandOverPathIsReportedAndDocumentsStay) {
  const QString doc = folder.document("kept.cvd");
  ASSERT_TRUE(window->openDocumentPath(doc));
  window->startupDone();
  window->receiver().receive(folder.dir.filePath("gone.cvd"));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("gone.cvd"));
  EXPECT_EQ(window->documents().count(), 1);
  EXPECT_EQ(window->documents().DocumentPath(), doc);
}

// A file name that looks like markup is shown as it is in the tab, its tool tip and the status bar.
TEST_F(FrmMainTest, PathsAreShownAsPlainText) {
  const QString doc = folder.document("<b>song.cvd");
  ASSERT_TRUE(window->openDocumentPath(doc));
  // The tab text is only checked to end with the name, so any prefix the strip adds to it does not
  // matter.
  document::TabLabel* tab = window->tabStrip()->labTab(0);
  EXPECT_EQ(tab->textFormat(), Qt::PlainText);
  EXPECT_TRUE(tab->text().endsWith("b>song.cvd"));
  // Tool tips have no text format: the path goes in escaped inside a paragraph of its own.
  EXPECT_TRUE(tab->toolTip().contains(doc.toHtmlEscaped())) << qPrintable(tab->toolTip());
  EXPECT_EQ(window->statusText()->textFormat(), Qt::PlainText);
  EXPECT_TRUE(window->statusText()->text().contains("<b>song.cvd"));
}

// Whether the window was minimised or normal, any hand-over, even one that opens nothing, brings
// it up maximised.
TEST_F(FrmMainTest, AHandOverShowsTheWindowMaximised) {
  ASSERT_TRUE(window->openUntitled());
  window->startupDone();
  for (const bool minimised : {true, false}) {
    if (minimised) {
      window->showMinimized();
    } else {
      window->showNormal();
    }
    window->receiver().receive(QStringLiteral("ab"));  // too short to open anything
    EXPECT_TRUE(window->windowState().testFlag(Qt::WindowMaximized)) << minimised;
    EXPECT_FALSE(window->isMinimized()) << minimised;
  }
  EXPECT_EQ(window->documents().count(), 1);
}

// The opened path goes into a second tab and becomes current, so the new index is 1.
TEST_F(FrmMainTest, HandedOverPathOpensInANewTabAndIsRemembered) {
  ASSERT_TRUE(window->openUntitled());
  window->startupDone();
  const QString doc = folder.document("song.cvd");
  window->receiver().receive(doc);
  EXPECT_EQ(window->documents().count(), 2);
  EXPECT_EQ(window->documents().CurrentDocIndex(), 1);
  EXPECT_TRUE(window->tabStrip()->labTab(1)->text().endsWith("song.cvd"));
  // The recent list is read from the file only after this wait, so the check does not race the
  // window's own writing of it.
  window->waitForRecentFiles();
  EXPECT_EQ(LoadRecentFileList(folder.home + "/0003.ini"), QStringList{doc});
  EXPECT_EQ(window->windowTitle(), doc + " - " + window->BaseCaption());
  // A non-null Piczoom shows the new tab's page was rendered.
  EXPECT_FALSE(window->canvas()->Piczoom().isNull());
}

// Counts dark pixels in a band of the page image.
int darkPixels(const QImage& image, int top, int bottom) {
  // The band is clamped to the image: top -5 and bottom 1000 on a 200-row image scan rows 0 to
  // 199; a pixel counts when its grey value is below 128.
  int n = 0;
  for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y) {
    for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, y)) < 128;
  }
  return n;
}

TEST_F(FrmMainTest, OpenedDocumentShowsItsFirstPageEngraved) {
  // Notation fonts must be registered before the open, or the score line has nothing to be
  // engraved with.
  ASSERT_TRUE(render::registerNotationFonts(render::notationFontDir()).ok());
  const QString doc = folder.document("song.cvd");
  {
    auto db = db::Database::open(doc.toStdString());
    db::Recordset mem(db, document::memTable());
    testing::addRecord(mem, {.text = testing::kFixtureScoreLine, .note = true, .font = "rododudarodo"});
  }
  ASSERT_TRUE(window->openDocumentPath(doc));
  const QImage& page = window->canvas()->Piczoom();
  ASSERT_FALSE(page.isNull());
  // The score line sits 1500 to 2100 twips down (100 to 140 pixels); above it the page is empty.
  EXPECT_GT(darkPixels(page, 95, 145), 50);
  EXPECT_EQ(darkPixels(page, 0, 60), 0);
}

TEST_F(FrmMainTest, HandOverDuringStartUpOrAModalDialogWaitsAndIsServedAfter) {
  ASSERT_TRUE(window->openUntitled());
  const QString early = folder.document("early.cvd");
  // Before startupDone the path is only queued; startupDone then serves it, making two documents.
  window->handOverArrived(early);  // start-up not done yet
  EXPECT_EQ(window->documents().count(), 1);
  window->startupDone();
  EXPECT_EQ(window->documents().count(), 2);

  QDialog dialog(window.get());
  dialog.setModal(true);
  dialog.show();
  ASSERT_TRUE(QApplication::activeModalWidget());
  const QString later = folder.document("later.cvd");
  window->handOverArrived(later);
  // While the dialog is up the hand-over waits in the queue, however long that takes.
  EXPECT_EQ(window->receiver().queued(), QStringList{later});
  QCoreApplication::processEvents();
  EXPECT_EQ(window->documents().count(), 2);
  dialog.close();
  // qWaitFor runs the event loop, so the serving that follows the dialog's close can happen while
  // it waits.
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->documents().count() == 3; }, kHangGuardMs));
  EXPECT_EQ(window->documents().DocumentPath(), later);
}

template <typename Pred>
bool waitFor(Pred pred, int ms) {
  // Polls by sleeping 50 ms without running the event loop, so it suits only conditions changed by
  // other processes. The last call to pred is made after the deadline too, so a condition met just
  // at the end still counts.
  QElapsedTimer t;
  t.start();
  while (!pred() && t.elapsed() < ms) QThread::msleep(50);
  return pred();
}

// Two real processes: the second start hands its path to the first and ends.
TEST(TwoProcesses, SecondStartDeliversItsPathAndExits) {
  ProgramFolder folder;
  // Private home, a private runtime folder for the lock and socket, no display, and
  // CANTIVO_HANDOVER_MS bounding the hand-over wait by the test's own guard.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("CANTIVO_HOME", folder.home);
  env.insert("XDG_RUNTIME_DIR", folder.runtime);
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("CANTIVO_HANDOVER_MS", QString::number(kHangGuardMs));
  QProcess first;
  first.setProcessEnvironment(env);
  // The first instance's error output goes to the test's, where it helps explain a failure.
  first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  first.start(QStringLiteral(CANTIVO_EXECUTABLE), {});
  ASSERT_TRUE(first.waitForStarted(kHangGuardMs));
  // A second start made before the socket exists could find no server to hand over to.
  ASSERT_TRUE(waitFor([&] { return QFile::exists(folder.runtime + "/cantivo.socket"); }, kHangGuardMs))
      << "the first instance did not start its hand-over server";

  // Each second start must exit normally with code 0 once its path is delivered, while the first
  // instance keeps running.
  for (const QString& name : {QStringLiteral("one.cvd"), QStringLiteral("two.cvd")}) {
    const QString doc = folder.document(name);
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(CANTIVO_EXECUTABLE), {doc});
    ASSERT_TRUE(second.waitForFinished(kHangGuardMs));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // The first instance opens it and puts it at the top of the recent list.
    EXPECT_TRUE(waitFor(
        [&] {
          const QStringList recent = LoadRecentFileList(folder.home + "/0003.ini");
          return !recent.isEmpty() && recent.first() == doc;
        },
        kHangGuardMs))
        << qPrintable(name);
  }
  EXPECT_EQ(first.state(), QProcess::Running);
  // Two different documents were handed over, so the list holds two entries.
  EXPECT_EQ(LoadRecentFileList(folder.home + "/0003.ini").size(), 2);
  // Killed because nothing in the test closes the window; the wait reaps the process.
  first.kill();
  first.waitForFinished(kHangGuardMs);
}

// A crashed instance leaves its lock and socket behind; the next start takes over.
TEST(TwoProcesses, StartAfterACrashedInstanceBecomesTheRunningOne) {
  ProgramFolder folder;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("CANTIVO_HOME", folder.home);
  env.insert("XDG_RUNTIME_DIR", folder.runtime);
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("CANTIVO_HANDOVER_MS", QString::number(kHangGuardMs));
  const QString socket = folder.runtime + "/cantivo.socket";
  QProcess crashed;
  crashed.setProcessEnvironment(env);
  crashed.start(QStringLiteral(CANTIVO_EXECUTABLE), {});
  ASSERT_TRUE(waitFor([&] { return QFile::exists(socket); }, kHangGuardMs));
  // A kill gives no chance to clean up, so the lock and socket stay, as the next assertion checks.
  crashed.kill();
  crashed.waitForFinished(kHangGuardMs);
  ASSERT_TRUE(QFile::exists(folder.runtime + "/cantivo.lock"));

  QProcess next;
  next.setProcessEnvironment(env);
  next.start(QStringLiteral(CANTIVO_EXECUTABLE), {});
  ASSERT_TRUE(next.waitForStarted(kHangGuardMs));
  // The new start holds the lock itself: it took over instead of handing over to no one.
  EXPECT_TRUE(waitFor(
      [&] {
        qint64 pid = 0;
        QString host, app;
        return QLockFile(folder.runtime + "/cantivo.lock").getLockInfo(&pid, &host, &app) &&
               pid == next.processId();
      },
      kHangGuardMs))
      << "the lock is not held by the new start";
  EXPECT_EQ(next.state(), QProcess::Running);
  // A hand-over to next, seen in the recent list, proves it also serves the socket.
  const QString doc = folder.document("after.cvd");
  QProcess handing;
  handing.setProcessEnvironment(env);
  handing.start(QStringLiteral(CANTIVO_EXECUTABLE), {doc});
  ASSERT_TRUE(handing.waitForFinished(kHangGuardMs));
  EXPECT_EQ(handing.exitCode(), 0);
  EXPECT_TRUE(waitFor(
      [&] { return LoadRecentFileList(folder.home + "/0003.ini").value(0) == doc; }, kHangGuardMs));
  next.kill();
  next.waitForFinished(kHangGuardMs);
}

// The environment the first two TwoProcesses tests build inline, shared by the later ones.
QProcessEnvironment instanceEnvironment(const ProgramFolder& folder) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("CANTIVO_HOME", folder.home);
  env.insert("XDG_RUNTIME_DIR", folder.runtime);
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("CANTIVO_HANDOVER_MS", QString::number(kHangGuardMs));
  return env;
}

// A second start in another working folder names its document relative to that folder.
TEST(TwoProcesses, RelativePathFromAnotherWorkingFolderOpensThatFile) {
  ProgramFolder folder;
  const QProcessEnvironment env = instanceEnvironment(folder);
  const QString firstFolder = folder.dir.filePath("first");
  const QString secondFolder = folder.dir.filePath("second");
  QDir().mkpath(firstFolder);
  QDir().mkpath(secondFolder);
  // A file of the same name where the first instance runs must not be the one opened.
  QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR) + "/data.dat", firstFolder + "/song.cvd");
  QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR) + "/data.dat", secondFolder + "/song.cvd");
  QProcess first;
  first.setProcessEnvironment(env);
  first.setWorkingDirectory(firstFolder);
  first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  first.start(QStringLiteral(CANTIVO_EXECUTABLE), {});
  ASSERT_TRUE(first.waitForStarted(kHangGuardMs));
  ASSERT_TRUE(waitFor([&] { return QFile::exists(folder.runtime + "/cantivo.socket"); }, kHangGuardMs));

  QProcess second;
  second.setProcessEnvironment(env);
  second.setWorkingDirectory(secondFolder);
  // The relative name must be resolved against the second start's folder, giving secondFolder +
  // "/song.cvd" in the list, not the first instance's copy.
  second.start(QStringLiteral(CANTIVO_EXECUTABLE), {QStringLiteral("song.cvd")});
  ASSERT_TRUE(second.waitForFinished(kHangGuardMs));
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_TRUE(waitFor(
      [&] { return LoadRecentFileList(folder.home + "/0003.ini").value(0) == secondFolder + "/song.cvd"; },
      kHangGuardMs))
      << qPrintable(LoadRecentFileList(folder.home + "/0003.ini").join("|"));
  first.kill();
  first.waitForFinished(kHangGuardMs);
}

// The lock is held but no one serves the socket: the second start says so and fails.
TEST(TwoProcesses, FailedHandOverIsReportedAndExitsNonZero) {
  ProgramFolder folder;
  QProcessEnvironment env = instanceEnvironment(folder);
  QProcess first;
  first.setProcessEnvironment(env);
  first.start(QStringLiteral(CANTIVO_EXECUTABLE), {});
  ASSERT_TRUE(first.waitForStarted(kHangGuardMs));
  const QString socket = folder.runtime + "/cantivo.socket";
  ASSERT_TRUE(waitFor([&] { return QFile::exists(socket); }, kHangGuardMs));
  // The first instance still holds the lock but its socket is gone, so the second start takes the
  // hand-over path and cannot connect.
  ASSERT_TRUE(QFile::remove(socket));

  QProcess second;
  env.insert("CANTIVO_HANDOVER_MS", "1000");  // no one serves: the wait can only run out
  second.setProcessEnvironment(env);
  second.start(QStringLiteral(CANTIVO_EXECUTABLE), {folder.document("lost.cvd")});
  ASSERT_TRUE(second.waitForFinished(kHangGuardMs));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_NE(second.exitCode(), 0);
  // With the channel not forwarded, the second start's error output can be read here.
  EXPECT_TRUE(second.readAllStandardError().contains("hand-over to the running instance failed"));
  first.kill();
  first.waitForFinished(kHangGuardMs);
}

// A first run shows the language chooser; a second start meanwhile hands over and ends
// instead of becoming a second instance with a chooser of its own.
TEST(TwoProcesses, SecondStartDuringTheLanguageChooserHandsOver) {
  ProgramFolder folder;
  // Without language.ini the first start shows the language chooser; the socket already exists
  // while the chooser is up.
  QFile::remove(folder.home + "/language.ini");
  const QProcessEnvironment env = instanceEnvironment(folder);
  QProcess first;
  first.setProcessEnvironment(env);
  first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  first.start(QStringLiteral(CANTIVO_EXECUTABLE), {});
  ASSERT_TRUE(first.waitForStarted(kHangGuardMs));
  ASSERT_TRUE(waitFor([&] { return QFile::exists(folder.runtime + "/cantivo.socket"); }, kHangGuardMs));
  QProcess second;
  second.setProcessEnvironment(env);
  second.start(QStringLiteral(CANTIVO_EXECUTABLE), {folder.document("early.cvd")});
  ASSERT_TRUE(second.waitForFinished(kHangGuardMs)) << "the second start became an instance of its own";
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(first.state(), QProcess::Running);
  first.kill();
  first.waitForFinished(kHangGuardMs);
}

// Without a runtime folder the guard's folder under the temporary folder must be the user's
// own and closed to others; one that is not is never used.
TEST(TwoProcesses, ForeignOrOpenTemporaryFolderIsRefused) {
  // Giving a folder to another user needs chown, which needs root.
  if (::getuid() != 0) GTEST_SKIP() << "making a folder of another user needs root";
  struct Case {
    const char* name;
    uid_t owner;
    QFile::Permissions rights;
    const char* reason;
  } cases[] = {
      {"another user's folder", 65534, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner,
       "belongs to another user"},
      {"a folder open to others", ::getuid(),
       QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::WriteOther |
           QFile::ExeOther,
       "is open to other users"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder folder;
    const QString tmp = folder.dir.filePath("tmp");
    // The folder under TMPDIR that the program falls back to without XDG_RUNTIME_DIR; it is built
    // here with the case's owner and rights.
    const QString guard = tmp + "/cantivo-" + QString::number(::getuid());
    ASSERT_TRUE(QDir().mkpath(guard));
    ASSERT_TRUE(QFile::setPermissions(guard, c.rights));
    ASSERT_EQ(::chown(QFile::encodeName(guard).constData(), c.owner, ::getgid()), 0);
    QProcessEnvironment env = instanceEnvironment(folder);
    // Without XDG_RUNTIME_DIR the program has to take the TMPDIR fallback.
    env.remove("XDG_RUNTIME_DIR");
    env.insert("TMPDIR", tmp);
    QProcess lone;
    lone.setProcessEnvironment(env);
    lone.start(QStringLiteral(CANTIVO_EXECUTABLE), {});
    ASSERT_TRUE(lone.waitForStarted(kHangGuardMs));
    QByteArray err;
    // Error output is collected in 50 ms reads until the case's reason appears.
    EXPECT_TRUE(waitFor(
        [&] {
          lone.waitForReadyRead(50);
          err += lone.readAllStandardError();
          return err.contains(c.reason);
        },
        kHangGuardMs))
        << err.constData();
    // A refused folder gets neither a socket nor a lock, yet the program keeps running as a lone
    // instance.
    EXPECT_FALSE(QFile::exists(guard + "/cantivo.socket"));
    EXPECT_FALSE(QFile::exists(guard + "/cantivo.lock"));
    EXPECT_EQ(lone.state(), QProcess::Running) << "the program still starts, on its own";
    lone.kill();
    lone.waitForFinished(kHangGuardMs);
  }
}

// A damaged "Default.skn" at start loads up to its bad line and says nothing: the pictures before
// the line are in place, its own is gone, the later ones stay, and the start goes on to serve a
// hand-over (a message box would hold it).
TEST(TwoProcesses, ADamagedSkinPackageLoadsUpToItsBadLineWithoutAMessage) {
  ProgramFolder folder;
  const QString pictures = folder.home + "/skins/default/pic/";
  ASSERT_TRUE(QDir().mkpath(pictures));
  const auto write = [](const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
  };
  const QByteArray before = test_support::pictureBytes(qRgb(1, 1, 1));
  const QByteArray packed = test_support::pictureBytes(qRgb(2, 2, 2));
  // Every skin picture starts out holding the before colour, so each file shows whether the
  // package replaced it.
  for (const char* name : skin::kSkinImageNames) ASSERT_TRUE(write(pictures + name, before)) << name;
  QByteArray package;
  // Lines are CRLF-ended Base64 of the packed picture, except line index 3, which holds "A!AA";
  // the "!" is not a Base64 character.
  for (int line = 0; line < 19; ++line)
    package += (line == 3 ? QByteArray("A!AA") : skin::StringToBytes(skin::Base64Encode(packed))) + "\r\n";
  ASSERT_TRUE(write(folder.home + "/Default.skn", package));

  const QProcessEnvironment env = instanceEnvironment(folder);
  QProcess first;
  first.setProcessEnvironment(env);
  first.start(QStringLiteral(CANTIVO_EXECUTABLE), {});
  ASSERT_TRUE(first.waitForStarted(kHangGuardMs));
  ASSERT_TRUE(waitFor([&] { return QFile::exists(folder.runtime + "/cantivo.socket"); }, kHangGuardMs));
  const QString doc = folder.document("song.cvd");
  QProcess second;
  second.setProcessEnvironment(env);
  second.start(QStringLiteral(CANTIVO_EXECUTABLE), {doc});
  ASSERT_TRUE(second.waitForFinished(kHangGuardMs));
  // The hand-over being served shows the damaged package held up the start with no message box.
  EXPECT_TRUE(waitFor([&] { return LoadRecentFileList(folder.home + "/0003.ini").value(0) == doc; }, kHangGuardMs))
      << "the start did not come to serve the hand-over";
  first.kill();
  first.waitForFinished(kHangGuardMs);

  const auto read = [](const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  // Index 0 to 2 carry the packed picture, index 3's file is removed, and 4 to 18 keep the before
  // picture, since loading stops at the bad line.
  for (int line = 0; line < 19; ++line) {
    const QString path = pictures + skin::kSkinImageNames[size_t(line)];
    if (line == 3) {
      EXPECT_FALSE(QFile::exists(path));
    } else {
      EXPECT_EQ(read(path), line < 3 ? packed : before) << line;
    }
  }
  // Read after the kill; output the process wrote is still buffered in the QProcess.
  const QByteArray said = first.readAllStandardError();
  EXPECT_TRUE(said.contains("skin package: line 4 (bottombox.gif)")) << said.toStdString();
}

}  // namespace
}  // namespace cantivo::shell
