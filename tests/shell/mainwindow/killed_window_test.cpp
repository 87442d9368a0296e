// The program killed (SIGKILL) while the user edits: its working copy opens whole and holds
// every edit committed before the kill. The editing process is this test program run again,
// its child test below editing in a shown main window until it is killed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include "core/lang/language_service.h"
#include "document/schema/document_schema.h"
#include "editor/inline_editor_ui/txt_temp.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/recordset.h"
#include "render/fonts/notation_fonts.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/program_folder_fixture.h"
#include "three_page_document.h"

namespace cantivo::shell {
namespace {

constexpr char kChildFolder[] = "CANTIVO_KILLED_WINDOW_FOLDER";
constexpr int kCommitsBeforeKill = 8;
constexpr char kTyped[] = " 1 2 3";

// The child: types a few notes into one new record and commits them with Ctrl+Enter, again
// and again, reporting the working copy and each commit on stdout.
TEST(KilledWindowChild, EditsUntilKilled) {
  const QString folder = qEnvironmentVariable(kChildFolder);
  if (folder.isEmpty()) GTEST_SKIP() << "run by KilledWindow";
  const QString home = folder + "/home";
  seedProgramFolder(home);
  ASSERT_TRUE(render::registerNotationFonts(render::notationFontDir()).ok());
  lang::LanguageService lang;
  lang.LoadLanguageFile(home + "/language.ini");
  frmmain window(lang);
  window.setMessageSink([](const QString&, const QString& text) {
    std::fprintf(stdout, "message %s\n", qPrintable(text));
  });
  window.show();
  const QString path = folder + "/song.cvd";
  render::output::testing::makeThreePageDocument(path, home);
  ASSERT_TRUE(window.openDocumentPath(path));
  std::fprintf(stdout, "copy %s\n", qPrintable(window.documents().WorkingCopyPath()));
  std::fflush(stdout);
  for (int commit = 1;; ++commit) {
    window.editing().openRecordAt(QPointF(9000, 15000));
    auto& box = window.editing().TxtTemp();
    ASSERT_TRUE(box.isVisible());
    QTest::keyClick(&box, Qt::Key_End);
    QTest::keyClicks(&box, kTyped);
    QTest::keyClick(&box, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_FALSE(box.isVisible());
    std::fprintf(stdout, "committed %d\n", commit);
    std::fflush(stdout);
  }
}

TEST(KilledWindow, AWorkingCopyKilledWhileEditedOpensWholeWithEveryCommit) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(kChildFolder, dir.path());
  // Run as one shard of a whole test program, the child would look for its test in that shard only.
  env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
  env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=KilledWindowChild.EditsUntilKilled"});
  ASSERT_TRUE(child.waitForStarted(120000));

  QString workingCopy;
  int commits = 0;
  QByteArray seen;
  while (commits < kCommitsBeforeKill) {
    if (!child.canReadLine() && !child.waitForReadyRead(300000)) break;  // hang guard
    while (child.canReadLine()) {
      const QByteArray line = child.readLine().trimmed();
      seen += line + '\n';
      if (line.startsWith("copy ")) workingCopy = QString::fromLocal8Bit(line.mid(5));
      if (line.startsWith("committed ")) commits = line.mid(10).toInt();
    }
  }
  // Killed at once, wherever it is in its next edit.
  child.kill();
  child.waitForFinished(120000);
  ASSERT_GE(commits, kCommitsBeforeKill) << seen.constData();
  EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
  EXPECT_FALSE(seen.contains("message")) << seen.constData();
  ASSERT_FALSE(workingCopy.isEmpty());

  try {
    db::Database copy = db::Database::open(workingCopy.toStdString());
    int longest = 0;
    int rows = 0;
    db::Recordset mem(copy, document::memTable());
    for (; !mem.eof(); mem.moveNext(), ++rows) {
      const QString text = QString::fromStdString(mem.value("datap").toText());
      mem.value("draw");
      longest = std::max(longest, int(text.count(QLatin1String(kTyped))));
    }
    EXPECT_GT(rows, 0);
    EXPECT_GE(longest, commits) << "every commit before the kill is in the working copy";
    db::Recordset header(copy, document::headerTable());
    EXPECT_FALSE(header.eof());
  } catch (const db::DbError& e) {
    FAIL() << "the working copy does not open whole: " << e.what();
  }
}

}  // namespace
}  // namespace cantivo::shell
