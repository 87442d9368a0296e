// The tools killed (SIGKILL) at random moments of their writes: every output is the earlier file
// or a complete new one, the next run leaves no scratch file behind, and files of others that
// merely look like scratch files stay.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <random>

#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/recordset.h"
#include "document/schema/document_schema.h"
#include "support/hang_guard.h"
#include "support/hostile_documents.h"
#include "support/test_files.h"

namespace cantivo {
namespace {

constexpr int kKillsPerTool = 12;

// Each test gets fresh temporary directories. Outputs and stranger files sit at the top of `dir`,
// the tools' home is its `home` subdirectory, and `runtime` is a separate directory so no run
// state leaks in from the real session.
class KilledTools : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // The home directory must exist before any tool starts, since every run is pointed at it
    // through CANTIVO_HOME.
    ASSERT_TRUE(QDir().mkpath(home()));
  }
  QString home() const { return dir.filePath(QStringLiteral("home")); }
  QString path(const QString& name) const { return dir.filePath(name); }

  void start(QProcess& process, const QString& tool, const QStringList& args) {
    // The tools run with the offscreen platform, so they need no display. Home and runtime
    // directory are the test's own, so any scratch file a tool leaves lands where the test can
    // list it. The start does not block; callers do the waiting.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("CANTIVO_SHARE"), QStringLiteral(CANTIVO_SHARE_DIR));
    env.insert(QStringLiteral("CANTIVO_HOME"), home());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(CANTIVO_TOOLS_DIR "/") + tool, args);
  }
  // A whole run; its time in milliseconds, -1 when it failed.
  qint64 runWhole(const QString& tool, const QStringList& args) {
    // The clock starts before the process is launched, so the measured time includes start-up and
    // is a safe upper bound for the kill moment.
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    start(process, tool, args);
    // A timeout and a nonzero exit code both count as failure; the tool's stderr is attached to
    // the failure message.
    if (!process.waitForFinished(kHangGuardMs) || process.exitCode() != 0) {
      ADD_FAILURE() << tool.toStdString() << ": " << process.readAllStandardError().toStdString();
      return -1;
    }
    return clock.elapsed();
  }
  // A run killed after `ms` (or ended before).
  void runKilled(const QString& tool, const QStringList& args, int ms) {
    QProcess process;
    start(process, tool, args);
    // A process that never started is neither killed nor reported; the check that follows still
    // runs on whatever output is there.
    if (!process.waitForStarted(kHangGuardMs)) return;
    // `waitForFinished(ms)` returns false while the tool is still running; with ms = 0 it is
    // killed right after starting. The second wait reaps the killed process so runs never overlap.
    if (!process.waitForFinished(ms)) {
      process.kill();
      process.waitForFinished(kHangGuardMs);
    }
  }
  // Lists only dot-named files at the top of the temporary directory, where the outputs are
  // written. QDir::Hidden is needed for them to be listed at all, and the filter drops any other
  // names.
  QStringList hiddenBesideOutputs() const {
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).filter(QRegularExpression("^\\."));
  }

  QTemporaryDir dir;
  QTemporaryDir runtime;
};

// True only when the file opens as a database, both the header and the mem table can be opened,
// and the header holds at least one row. Any DbError along the way yields false.
bool opensAsDocument(const QString& file) {
  try {
    db::Database db = db::Database::open(file.toStdString());
    db::Recordset header(db, document::headerTable());
    db::Recordset mem(db, document::memTable());
    return !header.eof();
  } catch (const db::DbError&) {
    return false;
  }
}

// A PDF counts as whole when it begins with "%PDF" and its last 16 bytes, trimmed, end in "%%EOF".
// A file cut off mid-write fails the second test; oldPdf ends "%%EOF\n" and passes.
bool wholePdf(const QByteArray& pdf) { return pdf.startsWith("%PDF") && pdf.right(16).trimmed().endsWith("%%EOF"); }

// Each tool gets a fixed number of kill runs. Each run is cut at a random moment between 0 and
// that tool's measured whole-run time, so some kills land mid-write and some after the run has
// ended.
TEST_F(KilledTools, KilledAtRandomMomentsEveryOutputIsTheOldOrTheNewAndNothingIsLeft) {
  const QString doc = path(QStringLiteral("song.cvd"));
  test_support::hostileDocument(QStringLiteral(CANTIVO_SHARE_DIR "/data.dat"), doc, "1 2 3 1 / 3 4 5 0 / 5 6 5 4 \"");
  // Files of others whose names look like scratch files: never removed.
  const QStringList strangers{QStringLiteral(".out.cvd.Ab12Cd"), QStringLiteral("out.cvd.part")};
  // Two names that resemble scratch files: a dot-prefixed one and a ".part" one. Both must survive
  // the cleanup.
  for (const QString& name : strangers) test_support::writeFile(path(name), "someone else's");

  // The earlier outputs, and the new ones as a whole run writes them.
  const QString mid = path(QStringLiteral("song.mid"));
  const QString pdf = path(QStringLiteral("song.pdf"));
  const QString imported = path(QStringLiteral("out.cvd"));
  const QByteArray oldMid = "an earlier export";
  const QByteArray oldPdf = "%PDF-1.4 an earlier print\n%%EOF\n";
  const QString oldDoc = path(QStringLiteral("old.cvd"));
  test_support::hostileDocument(QStringLiteral(CANTIVO_SHARE_DIR "/data.dat"), oldDoc, "5 5 5 \"");
  // The earlier import output is a different but valid document, so a check that it opens passes
  // for both the old file and the new one.
  const QByteArray oldImported = test_support::readFile(oldDoc);

  // Each whole run yields both the new output and the time range that later kill moments are drawn
  // from.
  const qint64 exportMs = runWhole(QStringLiteral("cantivo_export_midi"), {doc, mid});
  const QByteArray newMid = test_support::readFile(mid);
  const qint64 printMs = runWhole(QStringLiteral("cantivo_print"), {doc, pdf});
  const QString midIn = path(QStringLiteral("in.mid"));
  // Import reads a copy because the export cases below overwrite song.mid with non-MIDI bytes
  // before each kill; in.mid stays the whole-run MIDI.
  ASSERT_TRUE(QFile::copy(mid, midIn));
  const qint64 importMs = runWhole(QStringLiteral("cantivo_import_midi"), {midIn, imported});
  // A failed run returns -1, so these checks also guard the distribution ranges below.
  ASSERT_GT(exportMs, 0);
  ASSERT_GT(printMs, 0);
  ASSERT_GT(importMs, 0);

  // One tool under test: its arguments and measured duration, `before` restoring the earlier
  // output, and `check` judging the output after a kill.
  struct Kind {
    const char* tool;
    QStringList args;
    qint64 wholeMs;
    std::function<void()> before;
    std::function<void()> check;
  };
  const Kind kinds[] = {
      {"cantivo_export_midi", {doc, mid}, exportMs, [&] { test_support::writeFile(mid, oldMid); },
       [&] {
         const QByteArray now = test_support::readFile(mid);
         // The MIDI export must be byte-for-byte the earlier file or the whole-run output, never a
         // mix.
         EXPECT_TRUE(now == oldMid || now == newMid) << now.size();
       }},
      {"cantivo_print", {doc, pdf}, printMs, [&] { test_support::writeFile(pdf, oldPdf); },
       [&] {
         const QByteArray now = test_support::readFile(pdf);
         // A printed PDF need not match the whole run exactly. It must be the earlier file, or a
         // whole PDF larger than it.
         EXPECT_TRUE(now == oldPdf || (wholePdf(now) && now.size() > oldPdf.size())) << now.size();
       }},
      {"cantivo_import_midi", {midIn, imported}, importMs, [&] { test_support::writeFile(imported, oldImported); },
       [&] {
         EXPECT_TRUE(opensAsDocument(imported));
         EXPECT_TRUE(QFile::exists(imported));
       }},
  };
  // A fixed seed makes the kill moments the same on every run of the test.
  std::mt19937 random(20261217);
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.tool);
    std::uniform_int_distribution<int> moment(0, int(kind.wholeMs));
    for (int kill = 0; kill < kKillsPerTool; ++kill) {
      // The output is reset to the earlier version before every kill, so `check` sees what this
      // run alone did to it.
      kind.before();
      runKilled(QString::fromLatin1(kind.tool), kind.args, moment(random));
      kind.check();
    }
  }
  // The next run of a tool removes what the killed ones left, and only that.
  ASSERT_GT(runWhole(QStringLiteral("cantivo_export_midi"), {doc, mid}), 0);
  // After one further whole run, only the dot-named stranger is left among hidden files beside the
  // outputs.
  EXPECT_EQ(hiddenBesideOutputs(), QStringList{strangers[0]});
  // The ".part" stranger is not dot-named, so it is checked separately.
  EXPECT_TRUE(QFile::exists(path(strangers[1])));
  // The home directory must hold no ".scratch-*" files after the cleanup run.
  EXPECT_EQ(QDir(home()).entryList({QStringLiteral(".scratch-*")}, QDir::Files | QDir::Hidden), QStringList());
}

}  // namespace
}  // namespace cantivo
