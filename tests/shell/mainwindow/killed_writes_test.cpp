// The program killed (SIGKILL) at random moments of File > Save, Save As and Print to PDF:
// every file is the earlier one or a complete new one, and the next start leaves nothing of the
// killed runs in the program folder or beside the files. The writing process is this test
// program run again, its child test below saving in a shown main window until it is killed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <random>

#include "core/lang/language_service.h"
#include "document/schema/document_schema.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/recordset.h"
#include "render/fonts/notation_fonts.h"
#include "render/print_ui/frm_prn_setup.h"
#include "shell/mainwindow/file_commands.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/program_folder_fixture.h"
#include "shell/startup/work_folder_tidy.h"
#include "support/hang_guard.h"
#include "support/test_files.h"
#include "three_page_document.h"

namespace cantivo::shell {
namespace {

constexpr char kWritesChildFolder[] = "CANTIVO_KILLED_WRITES_FOLDER";
constexpr int kKills = 14;

void clickNextQuestionOf(QMessageBox::StandardButton button) {
  QTimer::singleShot(0, [button] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->button(button)->click();
  });
}

// The child: starts as the program does, then saves, saves as and prints again and again,
// reporting each write on stdout.
TEST(KilledWritesChild, WritesUntilKilled) {
  const QString folder = qEnvironmentVariable(kWritesChildFolder);
  if (folder.isEmpty()) GTEST_SKIP() << "run by KilledWrites";
  const QString home = folder + "/home";
  seedProgramFolder(home);
  tidyProgramFolder(true);
  ASSERT_TRUE(render::registerNotationFonts(render::notationFontDir()).ok());
  lang::LanguageService lang;
  lang.LoadLanguageFile(home + "/language.ini");
  frmmain window(lang);
  window.setMessageSink([](const QString&, const QString& text) { std::fprintf(stdout, "message %s\n", qPrintable(text)); });
  QString saveAsPath;
  FileDialogs dialogs;
  dialogs.save = [&](const QString&, const QStringList&, int* filter, const QString&) {
    *filter = 1;
    return saveAsPath;
  };
  setFileDialogs(window, dialogs);
  window.show();
  ASSERT_TRUE(window.openDocumentPath(folder + "/song.cvd"));
  for (int write = 1;; ++write) {
    {
      db::Recordset header(*window.workingCopy(), document::headerTable());
      header.edit();
      header.set("name", "save " + std::to_string(write));
      header.update();
      window.documents().current().DocModified = true;
    }
    switch (write % 3) {
      case 0: ASSERT_TRUE(window.commands().trigger(QStringLiteral("mnufilesavejp"))); break;
      case 1:
        saveAsPath = folder + (write % 2 ? "/copy.cvd" : "/song.cvd");
        clickNextQuestionOf(QMessageBox::Yes);  // the file exists: replace it
        ASSERT_TRUE(window.commands().trigger(QStringLiteral("mnufilesaveasjp")));
        break;
      case 2:
        QTimer::singleShot(0, [&] {
          auto* dialog = qobject_cast<render::print_ui::frmPrnSetup*>(QApplication::activeModalWidget());
          if (!dialog) return;
          dialog->setPdfPathChooser([&](QWidget*, const QString&) { return folder + "/song.pdf"; });
          QTest::mouseClick(dialog->Command1, Qt::LeftButton);
          if (dialog->isVisible()) dialog->reject();
        });
        ASSERT_TRUE(window.commands().trigger(QStringLiteral("mnuprintcurPage")));
        break;
    }
    std::fprintf(stdout, "wrote %d\n", write);
    std::fflush(stdout);
  }
}

bool opensWhole(const QString& file) {
  try {
    db::Database db = db::Database::open(file.toStdString());
    db::Recordset header(db, document::headerTable());
    db::Recordset mem(db, document::memTable());
    return !header.eof() && !mem.eof();
  } catch (const db::DbError&) {
    return false;
  }
}

TEST(KilledWrites, KilledWhileSavingOrPrintingEveryFileIsWholeAndTheNextStartLeavesNothing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString home = dir.filePath("home");
  seedProgramFolder(home);
  const QString song = dir.filePath("song.cvd");
  render::output::testing::makeThreePageDocument(song, home);
  // A file of someone else's beside the documents that looks like a scratch name.
  const QString stranger = dir.filePath(".song.cvd.Xy12Zw");
  test_support::writeFile(stranger, "someone else's");

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(kWritesChildFolder, dir.path());
  env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
  env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
  std::mt19937 random(17052026);
  std::uniform_int_distribution<int> moment(0, 400);
  int writes = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=KilledWritesChild.WritesUntilKilled"});
    ASSERT_TRUE(child.waitForStarted(kHangGuardMs));
    // Killed a random moment after its first write, wherever it is in a later one.
    QByteArray seen;
    while (!seen.contains("wrote ") && child.state() == QProcess::Running) {
      if (!child.waitForReadyRead(kHangGuardMs)) break;
      seen += child.readAll();
    }
    ASSERT_TRUE(seen.contains("wrote ")) << seen.constData();
    child.waitForFinished(moment(random));
    child.kill();
    child.waitForFinished(kHangGuardMs);
    seen += child.readAll();
    EXPECT_FALSE(seen.contains("message")) << seen.constData();
    writes += int(seen.count("wrote "));

    EXPECT_TRUE(opensWhole(song)) << "after kill " << kill;
    if (QFile::exists(dir.filePath("copy.cvd"))) {
      EXPECT_TRUE(opensWhole(dir.filePath("copy.cvd")));
    }
    if (QFile::exists(dir.filePath("song.pdf"))) {
      const QByteArray pdf = test_support::readFile(dir.filePath("song.pdf"));
      EXPECT_TRUE(pdf.startsWith("%PDF") && pdf.right(16).trimmed().endsWith("%%EOF")) << "after kill " << kill;
    }
  }
  EXPECT_GT(writes, kKills);

  // The next start.
  tidyProgramFolder(true);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression("^\\.")),
            QStringList{QFileInfo(stranger).fileName()});
  EXPECT_EQ(QDir(home).entryList({".scratch-*"}, QDir::Files | QDir::Hidden).size(), 1)  // this process's own
      << QDir(home).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();
  EXPECT_EQ(QDir(home + "/doc").entryList(QDir::Files | QDir::Hidden), QStringList());
  qunsetenv("CANTIVO_HOME");
}

}  // namespace
}  // namespace cantivo::shell
