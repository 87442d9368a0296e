// The tools on hostile documents: nothing stored in a file runs, nothing taken from a file is
// unbounded, the user's document is only read (or, for the page tool, written as it caches),
// and a failure is reported with a message and a non-zero exit, keeping earlier output.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/time.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <utility>

#include "support/hang_guard.h"
#include "support/hostile_documents.h"
#include "support/process_memory.h"
#include "support/test_files.h"

namespace cantivo {
namespace {

using test_support::hostileCount;
using test_support::hostileSql;

const char kMemColumns[] =
    "i AS bh, 900.0 AS x, 1500.0 AS y, 11000.0 AS w, 2100.0 AS h, 1 AS t, 0 AS p, 'rododudarodo' AS fn, "
    "16.0 AS fs, 0 AS fc, 0 AS fb, 0 AS fi, '1 2 3' AS datap, -1 AS note, 'DQY' AS bak, '' AS exp, '' AS draw";
const char kHeaderColumns[] =
    "'x' AS name, 31 AS jiepai, 0 AS diao, 120 AS speed, '' AS copyright, 11907.0 AS picw, 16840.0 AS pich, "
    "'' AS sign, '5;' AS ver";

struct ToolRun {
  bool finished = false;
  int code = -1;
  QString out;
  QString err;
};

class HostileTools : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir().mkpath(tmp()));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("home"))));
  }

  QString tmp() const { return dir.filePath(QStringLiteral("tmp")); }
  QString path(const QString& name) const { return dir.filePath(name); }

  void document(const QString& file, const std::string& score = "1 2 3 1 / 3 4 5 0 \"") {
    test_support::hostileDocument(QStringLiteral(CANTIVO_SHARE_DIR "/data.dat"), file, score);
  }

  // Runs a tool; a file-size limit applies to everything the tool writes (a write past it
  // raises SIGXFSZ, which the tool must turn into a reported failure).
  ToolRun run(const QString& tool, const QStringList& args, rlim_t fileSizeLimit = RLIM_INFINITY) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("CANTIVO_SHARE"), QStringLiteral(CANTIVO_SHARE_DIR));
    env.insert(QStringLiteral("CANTIVO_HOME"), dir.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("TMPDIR"), tmp());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    process.setProcessEnvironment(env);
    process.setChildProcessModifier([fileSizeLimit] {
      if (fileSizeLimit == RLIM_INFINITY) return;
      const rlimit limit{fileSizeLimit, fileSizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    process.start(QStringLiteral(CANTIVO_TOOLS_DIR "/") + tool, args);
    ToolRun r;
    r.finished = process.waitForFinished(kHangGuardMs);
    if (!r.finished) {
      process.kill();
      process.waitForFinished();
    }
    r.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.out = QString::fromUtf8(process.readAllStandardOutput());
    r.err = QString::fromUtf8(process.readAllStandardError());
    return r;
  }

  QStringList leftInTmp() const { return QDir(tmp()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

  QTemporaryDir dir;
  QTemporaryDir runtime;
};

// How each tool is called on a document and where its output goes.
struct Tool {
  const char* name;
  QStringList (*args)(const QString& doc, const QString& out);
  const char* out;
};

const Tool kRender{"cantivo_render_page", [](const QString& d, const QString& o) { return QStringList{d, "0", "1", o}; },
                   "page.png"};
const Tool kPrint{"cantivo_print", [](const QString& d, const QString& o) { return QStringList{d, o}; }, "song.pdf"};
const Tool kExport{"cantivo_export_midi", [](const QString& d, const QString& o) { return QStringList{d, o}; },
                   "song.mid"};

struct DocumentCase {
  const char* name;
  std::string sql;     // run on the document after it is made
  std::string score;   // the score line on page 0
  bool succeeds;       // exit 0, else a message and a non-zero exit
  std::vector<Tool> tools;
  std::function<void(HostileTools&, const QString& doc, const ToolRun&)> check;
};

TEST_F(HostileTools, HostileDocumentsRunNothingAndEndInBoundedTime) {
  const std::string normal = "1 2 3 1 / 3 4 5 0 \"";
  const auto recordsKept = [](HostileTools&, const QString& doc, const ToolRun&) {
    EXPECT_EQ(hostileCount(doc, "SELECT count(*) FROM mem WHERE bak = 'DQY'"), 1);
    EXPECT_EQ(hostileCount(doc, "SELECT count(*) FROM loot"), 0) << "a trigger ran";
  };
  const DocumentCase cases[] = {
      {"triggers that empty the document and grow it on every write",
       "CREATE TABLE loot (x);"
       "CREATE TRIGGER wipe AFTER UPDATE ON mem BEGIN DELETE FROM mem; INSERT INTO loot VALUES (1); END;"
       "CREATE TRIGGER wipe2 AFTER INSERT ON mem BEGIN DELETE FROM mem; INSERT INTO loot VALUES (2); END;"
       "CREATE TRIGGER grow AFTER UPDATE ON header BEGIN INSERT INTO loot SELECT randomblob(1000000); END;",
       normal, true, {kRender, kPrint, kExport}, recordsKept},
      {"an endless view in place of the records", test_support::endlessView("mem", kMemColumns), normal, false,
       {kRender, kPrint, kExport}, nullptr},
      {"an endless view in place of the header", test_support::endlessView("header", kHeaderColumns), normal, false,
       {kRender, kPrint, kExport}, nullptr},
      {"a record on page 1e9",
       "INSERT INTO mem (p, t, x, y, w, h, datap, note, bak) VALUES (1000000000, 1, 900, 1500, 11000, 2100, '1', -1, 'DQY')",
       normal, true, {kPrint},
       [](HostileTools&, const QString&, const ToolRun& r) {
         EXPECT_TRUE(r.out.contains(QLatin1String("1 pages printed"))) << r.out.toStdString();
       }},
      {"a record on page 1e9, exported",
       "INSERT INTO mem (p, t, x, y, w, h, datap, note, bak) VALUES (1000000000, 1, 900, 1500, 11000, 2100, '1', -1, 'DQY')",
       normal, true, {kExport}, nullptr},
      // Each opener used to walk to the end of the line and back: 32000 took 24 s, these hours.
      {"200000 tuplet openers", "", test_support::repeated("T", 200000) + "1 \"", true, {kRender, kExport}, nullptr},
      {"100000 tuplet openers each before a note", "", test_support::repeated("T1", 100000) + " \"", true,
       {kRender, kExport}, nullptr},
      {"a key out of range", "UPDATE header SET diao = 1e300", normal, false, {kExport},
       [](HostileTools&, const QString&, const ToolRun& r) {
         EXPECT_TRUE(r.err.contains(QLatin1String("key"))) << r.err.toStdString();
       }},
  };
  for (const DocumentCase& c : cases) {
    for (const Tool& tool : c.tools) {
      SCOPED_TRACE(std::string(c.name) + " / " + tool.name);
      const QString doc = path(QStringLiteral("hostile.cvd"));
      document(doc, c.score);
      if (!c.sql.empty()) hostileSql(doc, c.sql);
      const QString out = path(QLatin1String(tool.out));
      QFile::remove(out);
      const ToolRun r = run(QLatin1String(tool.name), tool.args(doc, out));
      ASSERT_TRUE(r.finished) << "hang guard";
      if (c.succeeds) {
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(QFile::exists(out));
      } else {
        EXPECT_GT(r.code, 0);
        EXPECT_FALSE(r.err.trimmed().isEmpty());
        EXPECT_FALSE(QFile::exists(out)) << "no output for a document that cannot be read";
      }
      if (c.check) c.check(*this, doc, r);
      EXPECT_EQ(leftInTmp(), QStringList()) << "scratch copies left behind";
    }
  }
}

// The largest resident size of any tool run by this process so far, in kB.
long largestToolKb() {
  rusage usage{};
  ::getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_maxrss;
}

// Each case of the shared table through the tools: drawn, or refused with its message and no
// output, never an empty or wrong output with success. The tools' memory stays within what their pictures may keep (the sanitizers' shadow
// memory and quarantine add several times that).
TEST_F(HostileTools, SharedHostileDocumentsAreDrawnOrRefusedWithTheirMessage) {
  constexpr long kToolLimitKb = test_support::memoryLimitKb(800 * 1024);
  for (const test_support::HostileDocumentCase& c : test_support::hostileDocumentCases()) {
    test_support::makeLargePictures(c, dir.path());
    for (const Tool& tool : {kRender, kPrint, kExport}) {
      SCOPED_TRACE(c.name + " / " + tool.name);
      const QString doc = path(QStringLiteral("hostile.cvd"));
      document(doc, c.score);
      if (!c.sql.empty()) hostileSql(doc, test_support::hostileCaseSql(c, dir.path()));
      const QString out = path(QLatin1String(tool.out));
      QFile::remove(out);
      const ToolRun r = run(QLatin1String(tool.name), tool.args(doc, out));
      ASSERT_TRUE(r.finished) << "hang guard";
      if (c.drawn) {
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(QFile::exists(out));
      } else {
        EXPECT_GT(r.code, 0);
        EXPECT_TRUE(r.err.contains(QLatin1String(c.refusal))) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
      }
      EXPECT_LT(r.err.size(), 2000) << "a message quotes a cut value";
      if (c.largePictures > 0) {
        EXPECT_LT(largestToolKb(), kToolLimitKb);
      }
    }
  }
}

// An output name that holds a pipe is refused and stays a pipe; nothing is written in its place.
TEST_F(HostileTools, AnOutputThatIsNoRegularFileIsRefused) {
  const QString doc = path(QStringLiteral("song.cvd"));
  document(doc);
  for (const Tool& tool : {kRender, kPrint, kExport}) {
    SCOPED_TRACE(tool.name);
    const QString fifo = path(QLatin1String(tool.out));
    QFile::remove(fifo);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const ToolRun r = run(QLatin1String(tool.name), tool.args(doc, fifo));
    ASSERT_TRUE(r.finished) << "hang guard";
    EXPECT_GT(r.code, 0);
    EXPECT_TRUE(r.err.contains(QLatin1String("not a regular file"))) << r.err.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral(".%1*").arg(QLatin1String(tool.out))},
                                         QDir::Files | QDir::Hidden | QDir::System),
              QStringList());
    QFile::remove(fifo);
  }
}

// Tools that only read never write the document, a write-ahead-log one included: no header
// rewritten, no side files made beside it.
TEST_F(HostileTools, ReadingToolsLeaveTheDocumentAsItWas) {
  for (const Tool& tool : {kPrint, kExport}) {
    SCOPED_TRACE(tool.name);
    const QString doc = path(QStringLiteral("wal.cvd"));
    document(doc);
    hostileSql(doc, "PRAGMA journal_mode=WAL");
    const QByteArray before = test_support::readFile(doc);
    const QString out = path(QLatin1String(tool.out));
    const ToolRun r = run(QLatin1String(tool.name), tool.args(doc, out));
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(test_support::readFile(doc), before);
    EXPECT_FALSE(QFile::exists(doc + QStringLiteral("-wal")));
    EXPECT_FALSE(QFile::exists(doc + QStringLiteral("-shm")));
  }
}

// The page tool caches display lists in the document; when it cannot, it says so and writes
// no page, instead of a black page and success.
TEST_F(HostileTools, PageToolReportsADocumentItCannotWrite) {
  const QString doc = path(QStringLiteral("song.cvd"));
  const QString png = path(QStringLiteral("page.png"));
  struct Case {
    const char* name;
    std::function<ToolRun()> run;
  };
  sqlite3* holder = nullptr;
  const Case cases[] = {
      {"a file-size limit at the document's size",
       [&] { return run(QStringLiteral("cantivo_render_page"), {doc, "0", "1", png}, rlim_t(QFile(doc).size())); }},
      {"a document another process is writing",
       [&] {
         // A write of another connection that is not committed holds the file.
         EXPECT_EQ(sqlite3_open(doc.toUtf8().constData(), &holder), SQLITE_OK);
         EXPECT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE; UPDATE header SET name = 'held'", nullptr, nullptr, nullptr),
                   SQLITE_OK);
         const ToolRun r = run(QStringLiteral("cantivo_render_page"), {doc, "0", "1", png});
         sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
         sqlite3_close(holder);
         return r;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A long line: its display list does not fit in the file's free pages.
    document(doc, test_support::repeated("1 2 3 4 / ", 30) + "\"");
    QFile::remove(png);
    const ToolRun r = c.run();
    ASSERT_TRUE(r.finished);
    EXPECT_GT(r.code, 0);
    EXPECT_TRUE(r.err.contains(QLatin1String("cannot"))) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(png));
  }
}

// On a full disk (a file-size limit below the output's size) the tools fail with a message
// and the earlier output stays whole; no scratch file is left beside it.
TEST_F(HostileTools, FullDiskKeepsTheEarlierOutput) {
  const QString doc = path(QStringLiteral("long.cvd"));
  // Many lines of many notes: the MIDI file is larger than the document, so only its own write
  // meets the limit.
  document(doc);
  hostileSql(doc, "INSERT INTO mem (p, t, x, y, w, h, datap, note, bak, fn, fs) "
                  "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 199) "
                  "SELECT i / 10, 1, 900, 1500 + (i % 10) * 1400, 11000, 2100 + (i % 10) * 1400, " +
                      test_support::sqlText(test_support::repeated("1 2 3 4 / ", 30) + "\"") +
                      ", -1, 'DQY', 'rododudarodo', 16 FROM n");
  const QString mid = path(QStringLiteral("song.mid"));
  const QByteArray earlier("an earlier export");
  test_support::writeFile(mid, earlier);
  const rlim_t limit = rlim_t(QFile(doc).size() + 4096);
  const ToolRun r = run(QStringLiteral("cantivo_export_midi"), {doc, mid}, limit);
  ASSERT_TRUE(r.finished);
  EXPECT_GT(r.code, 0);
  EXPECT_TRUE(r.err.contains(QLatin1String("cannot write"))) << r.err.toStdString();
  EXPECT_EQ(test_support::readFile(mid), earlier);
  EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral(".song.mid*")}, QDir::Files | QDir::Hidden), QStringList());
  // Without the limit the same export is larger than it.
  const ToolRun full = run(QStringLiteral("cantivo_export_midi"), {doc, mid});
  ASSERT_EQ(full.code, 0) << full.err.toStdString();
  EXPECT_GT(QFile(mid).size(), qint64(limit));
}

// Scratch copies of a killed run are removed by the next run; a run's own are gone with it.
TEST_F(HostileTools, AbandonedScratchCopiesAreRemovedByTheNextRun) {
  const QString abandoned = QDir(tmp()).filePath(QStringLiteral("cantivo_print-Ab12Cd"));
  test_support::writeFile(abandoned + QStringLiteral("/print.cvd"), QByteArray("copy of a document"));
  test_support::writeFile(abandoned + QStringLiteral("/.held"), QByteArray());
  const QString doc = path(QStringLiteral("song.cvd"));
  document(doc);
  const ToolRun r = run(QStringLiteral("cantivo_print"), {doc, path(QStringLiteral("song.pdf"))});
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(leftInTmp(), QStringList());
}

TEST_F(HostileTools, ImportRefusesAMidiFileWithoutTracksAndLeavesNoFile) {
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"a header of no tracks", QByteArray("MThd\0\0\0\6\0\1\0\0\1\xE0", 14)},
      {"a header of one track that is missing", QByteArray("MThd\0\0\0\6\0\1\0\1\1\xE0", 14)},
      {"21 tracks: a system taller than a page", [] {
         QByteArray bytes("MThd\0\0\0\6\0\1\0\x15\1\xE0", 14);
         // Each track: one quarter note, then its end.
         const QByteArray track("MTrk\0\0\0\x0D\0\x90\x3C\x40\x83\x60\x80\x3C\0\0\xFF\x2F\0", 21);
         for (int i = 0; i < 21; ++i) bytes += track;
         return bytes;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString mid = path(QStringLiteral("empty.mid"));
    test_support::writeFile(mid, c.bytes);
    const QString out = path(QStringLiteral("empty.cvd"));
    const ToolRun r = run(QStringLiteral("cantivo_import_midi"), {mid, out});
    ASSERT_TRUE(r.finished);
    EXPECT_GT(r.code, 0);
    EXPECT_FALSE(r.err.trimmed().isEmpty());
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_FALSE(QFile::exists(out + QStringLiteral(".part")));
  }
}

}  // namespace
}  // namespace cantivo
