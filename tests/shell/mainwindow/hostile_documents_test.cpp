// Damaged and hostile documents opened as a user opens them: each one opens (rebuilt where it
// can be) or fails with its message, quickly and within bounded memory, and the user's own
// file is left as it was.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <functional>
#include <string>

#include "core/lang/language_service.h"
#include "document/schema/document_schema.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "render/draw/text_font.h"
#include "render/fonts/notation_fonts.h"
#include "shell/mainwindow/compositor_renderer.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/program_folder_fixture.h"
#include "support/hang_guard.h"
#include "support/hostile_documents.h"
#include "support/process_memory.h"

namespace cantivo::shell {
namespace {

// A document may take 200 MB to open; the address sanitizer's shadow memory and quarantine
// add several times that.
constexpr long kPeakMemoryLimitKb = test_support::memoryLimitKb(200 * 1024);

using test_support::resetPeakMemory;
using test_support::statusKb;
using test_support::hostileSql;

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A metafile of nothing but pen create records (no deletes), about `bytes` long.
QByteArray createRecordsWmf(qint64 bytes) {
  QByteArray out;
  QDataStream s(&out, QIODevice::WriteOnly);
  s.setByteOrder(QDataStream::LittleEndian);
  const quint32 records = quint32(bytes / 16);
  s << quint16(1) << quint16(9) << quint16(0x0300) << quint32(9 + records * 8 + 5 + 3)
    << quint16(65535) << quint32(8) << quint16(0);
  s << quint32(5) << quint16(0x020C) << qint16(100) << qint16(100);  // window extent
  for (quint32 i = 0; i < records; ++i)  // CreatePenIndirect: style, width, colour
    s << quint32(8) << quint16(0x02FA) << quint16(0) << qint16(1) << qint16(0) << quint32(0x0000FF);
  s << quint32(3) << quint16(0);  // end
  return out;
}

class HostileDocumentTest : public ::testing::Test {
 public:
  void SetUp() override {
    home = dir.filePath("home");
    seedProgramFolder(home);
    ASSERT_TRUE(render::registerNotationFonts(render::notationFontDir()).ok());
    lang.LoadLanguageFile(home + "/language.ini");
    window = std::make_unique<frmmain>(lang);
    window->setMessageSink([this](const QString&, const QString& text) { messages.append(text); });
    window->show();
  }
  void TearDown() override {
    window.reset();
    render::draw::TextFont::releaseCachedFonts();
    qunsetenv("CANTIVO_HOME");
  }

  // An open from the window: whether it opened, how long it took and how far the resident memory
  // grew past what it was before.
  struct OpenMeasure {
    bool opened = false;
    qint64 ms = 0;
    long grownKb = 0;
  };
  void openMeasured(const QString& file, OpenMeasure& out) {
    const long baseKb = statusKb("VmRSS");
    ASSERT_TRUE(resetPeakMemory());
    QElapsedTimer clock;
    clock.start();
    out.opened = window->openDocumentPath(file);
    out.ms = clock.elapsed();
    out.grownKb = statusKb("VmHWM") - baseKb;
  }

  // A document of the current format with one score line on the first page.
  QString document(const QString& name) {
    const QString p = dir.filePath(name);
    document::createEmptyDocument(p.toStdString());
    db::Database d = db::Database::open(p.toStdString());
    db::Recordset mem(d, document::memTable());
    mem.addNew();
    mem.set("p", 0);
    mem.set("t", 1);
    mem.set("x", 900.0);
    mem.set("y", 1500.0);
    mem.set("w", 11000.0);
    mem.set("h", 2100.0);
    mem.set("datap", std::string("1 2 3 1 / 3 4 5 0 \""));
    mem.set("note", true);
    mem.set("bak", std::string("DQY"));
    mem.set("fn", std::string("rododudarodo"));
    mem.set("fs", 16);
    mem.update();
    return p;
  }

  // Rows of a table of the current working copy, read through the program's own store.
  int workingCopyRows(const std::string& where) {
    const QString copy = window->documents().WorkingCopyPath();
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(copy.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    const std::string sql = "SELECT count(*) FROM " + where;
    int n = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
  }

  QTemporaryDir dir;
  QString home;
  lang::LanguageService lang;
  std::unique_ptr<frmmain> window;
  QStringList messages;
};

struct HostileCase {
  const char* name;
  std::function<void(HostileDocumentTest&, const QString& file)> damage;
  bool opens;
  const char* messageKey;  // the message shown, or nullptr for none
  std::function<void(HostileDocumentTest&)> check;
};

TEST_F(HostileDocumentTest, EachOpensOrFailsWithItsMessageQuicklyAndLeavesTheFileAsItWas) {
  const QString wmf = dir.filePath("create-records.wmf");
  {
    QFile f(wmf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(createRecordsWmf(12LL * 1024 * 1024));
  }
  const auto sql = [](const std::string& text) {
    return [text](HostileDocumentTest&, const QString& file) { hostileSql(file, text); };
  };
  const HostileCase cases[] = {
      {"page number past the 16-bit range", sql("UPDATE mem SET p = 2000000000"), true, nullptr,
       [](HostileDocumentTest& t) {
         EXPECT_EQ(t.window->pageCount(), 1);
         EXPECT_EQ(t.workingCopyRows("mem WHERE p = 0 AND bak = 'DQY'"), 1) << "the record is kept";
       }},
      {"negative page number past the range", sql("UPDATE mem SET p = -2000000000"), true, nullptr,
       [](HostileDocumentTest& t) { EXPECT_EQ(t.window->pageCount(), 1); }},
      {"negative page number", sql("UPDATE mem SET p = -3"), true, nullptr,
       [](HostileDocumentTest& t) { EXPECT_EQ(t.window->pageCount(), 1); }},
      {"one bad row among good ones",
       sql("INSERT INTO mem (x, y, w, h, t, p, fn, fs, datap, note) "
           "VALUES ('left', 0, 0, 0, 0, 99999999, 'Liberation Sans', 'big', 'text', 0)"),
       true, nullptr,
       [](HostileDocumentTest& t) { EXPECT_EQ(t.workingCopyRows("mem WHERE bak <> 'BC'"), 2); }},
      {"page width of 450000 twips", sql("UPDATE header SET picw = 450000, pich = 450000"), true,
       "Msg_PageSizeReset",
       [](HostileDocumentTest& t) {
         const QImage& page = t.window->canvas()->Piczoom();
         EXPECT_LE(page.width(), 11907 / 15 + 1);
         EXPECT_LE(page.height(), 16840 / 15 + 1);
       }},
      {"page size of zero", sql("UPDATE header SET picw = 0, pich = -5"), true, "Msg_PageSizeReset",
       nullptr},
      {"trigger and view in a current document",
       sql("CREATE TABLE loot (x); CREATE VIEW everything AS SELECT * FROM mem;"
           "CREATE TRIGGER wipe AFTER INSERT ON mem BEGIN DELETE FROM mem; INSERT INTO loot VALUES (1); END;"
           "CREATE TRIGGER stamp AFTER UPDATE ON header BEGIN INSERT INTO loot VALUES (2); END;"),
       true, nullptr,
       [](HostileDocumentTest& t) {
         EXPECT_EQ(t.workingCopyRows("sqlite_schema WHERE type IN ('trigger', 'view')"), 0);
         EXPECT_EQ(t.workingCopyRows("mem WHERE bak = 'DQY'"), 1);
       }},
      {"trigger and view in a document of a newer version, opened unconverted",
       sql("UPDATE header SET ver = '6;'; CREATE TABLE loot (x);"
           "CREATE VIEW everything AS SELECT * FROM mem;"
           "CREATE TRIGGER wipe AFTER INSERT ON mem BEGIN DELETE FROM mem; INSERT INTO loot VALUES (1); END;"),
       true, "Err_FileVerTooNew",
       [](HostileDocumentTest& t) {
         // The path stands on a line of its own after the sentence.
         EXPECT_EQ(t.messages.value(0),
                   t.lang.GetLangText("Err_FileVerTooNew") + "\n" + t.window->documents().DocumentPath());
         EXPECT_EQ(t.workingCopyRows("sqlite_schema WHERE type IN ('trigger', 'view')"), 0);
         EXPECT_EQ(t.workingCopyRows("mem WHERE bak = 'DQY'"), 1) << "nothing stored in the file ran";
         EXPECT_GE(t.workingCopyRows("mem WHERE bak = 'BC'"), 1);
         EXPECT_EQ(t.workingCopyRows("loot"), 0);
       }},
      {"200000 tuplet openers",
       sql("UPDATE mem SET datap = '" + test_support::repeated("T", 200000) + "1 \"'"), true, nullptr,
       [](HostileDocumentTest& t) { EXPECT_EQ(t.window->pageCount(), 1); }},
      // Every word of the line used to be drawn and kept, far past the page: 350 MB here.
      {"a text record of two million characters on one line",
       sql("INSERT INTO mem (x, y, w, h, t, p, fn, fs, datap, note, bak, exp) VALUES "
           "(900, 5000, 11000, 8000, 0, 0, 'Liberation Serif', 12, '" +
           test_support::repeated("lorem ipsum dolor sit amet ", 80000) + "', 0, 'JJ', '0,')"),
       true, nullptr, nullptr},
      {"a 12 MB metafile of create records",
       [wmf](HostileDocumentTest&, const QString& file) {
         hostileSql(file, "INSERT INTO mem (x, y, w, h, t, p, fn, fs, datap, note, bak, exp) VALUES "
                      "(900, 5000, 3000, 8000, 3, 0, 'Liberation Sans', 11, '>img1" + wmf.toStdString() +
                      "', 0, 'JJ', '0,')");
       },
       true, nullptr, nullptr},
      {"a text record of font size 1e9",
       sql("INSERT INTO mem (x, y, w, h, t, p, fn, fs, datap, note, bak, exp) VALUES "
           "(900, 5000, 3000, 8000, 0, 0, 'Liberation Serif', 1e9, 'Title', 0, 'JJ', '0,')"),
       true, nullptr, nullptr},
      {"no database at all",
       [](HostileDocumentTest&, const QString& file) {
         QFile f(file);
         ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
         f.write(QByteArray(8192, 'x'));
       },
       false, "Err_FileDamaged", nullptr},
  };
  ASSERT_TRUE(window->openUntitled());
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = document(QString::fromUtf8(c.name).replace(' ', '_') + ".cvd");
    c.damage(*this, file);
    const QByteArray before = fileBytes(file);
    messages.clear();
    const int tabs = window->documents().count();

    OpenMeasure measure;
    ASSERT_NO_FATAL_FAILURE(openMeasured(file, measure));
    const auto [opened, ms, grownKb] = measure;

    EXPECT_EQ(opened, c.opens);
    // A guard against a hang, not a speed goal: the open's speed is measured by the loading benchmark.
    EXPECT_LT(ms, kHangGuardMs);
    std::fprintf(stderr, "%s: %lld ms, %ld kB\n", c.name, static_cast<long long>(ms), grownKb);
    EXPECT_LT(grownKb, kPeakMemoryLimitKb);
    if (c.messageKey) {
      ASSERT_EQ(messages.size(), 1) << qPrintable(messages.join("|"));
      EXPECT_TRUE(messages[0].startsWith(lang.GetLangText(c.messageKey))) << qPrintable(messages[0]);
    } else {
      EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join("|"));
    }
    EXPECT_EQ(window->documents().count(), tabs + (c.opens ? 1 : 0)) << "no broken tab";
    if (c.opens) {
      EXPECT_EQ(window->documents().DocumentPath(), file);
    }
    if (c.check) c.check(*this);
    EXPECT_EQ(fileBytes(file), before) << "the user's file changed";
  }
}

// The shared table of hostile documents opened as a user opens them: each opens within bounded
// time and memory and its page is drawn, or it is refused with a message naming what it lacks
// and leaves no tab; no message quotes a value whole.
TEST_F(HostileDocumentTest, SharedHostileDocumentsOpenWithinBoundedMemory) {
  // What the picture cache and one picture being drawn may take, over the window's own.
  constexpr long kPicturesLimitKb = test_support::memoryLimitKb(600 * 1024);
  ASSERT_TRUE(window->openUntitled());
  int index = 0;
  for (const test_support::HostileDocumentCase& c : test_support::hostileDocumentCases()) {
    SCOPED_TRACE(c.name);
    const QString folder = dir.filePath(QStringLiteral("case%1").arg(index++));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/hostile.cvd");
    test_support::hostileDocument(QStringLiteral(CANTIVO_SHARE_DIR "/data.dat"), file, c.score);
    if (!c.sql.empty()) hostileSql(file, test_support::hostileCaseSql(c, folder));
    test_support::makeLargePictures(c, folder);
    messages.clear();
    const int tabs = window->documents().count();

    OpenMeasure measure;
    ASSERT_NO_FATAL_FAILURE(openMeasured(file, measure));
    const auto [opened, ms, grownKb] = measure;
    std::fprintf(stderr, "%s: %lld ms, %ld kB, %lld messages\n", c.name.c_str(), static_cast<long long>(ms),
                 grownKb, static_cast<long long>(messages.size()));

    EXPECT_LT(ms, kHangGuardMs);  // a guard against a hang, not a speed goal
    EXPECT_LT(grownKb, c.largePictures > 0 ? kPicturesLimitKb : kPeakMemoryLimitKb);
    for (const QString& m : messages) EXPECT_LT(m.size(), 2000) << "a message quotes a cut value";
    if (c.windowRefusal) {
      EXPECT_FALSE(opened);
      EXPECT_EQ(window->documents().count(), tabs) << "no broken tab";
      EXPECT_TRUE(messages.join("\n").contains(QLatin1String(c.windowRefusal))) << qPrintable(messages.join("|"));
      continue;
    }
    EXPECT_TRUE(opened);
    // Values the tools refuse are mended as the working copy is made; every page is drawn.
    const auto* renderer = dynamic_cast<CompositorPageRenderer*>(window->pageRenderer());
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->lastResult().error, "");
    if (c.windowEmpty)
      EXPECT_EQ(renderer->lastResult().laidOut, 0);
    else
      EXPECT_GT(renderer->lastResult().laidOut, 0);
    if (opened) window->documents().RemoveFileFromList();
  }
}

// The highest page a record can name gives a page list of 32,768 pages, each with its bar-count
// record: long work, but bounded, and the document opens.
TEST_F(HostileDocumentTest, TheHighestPageNumberOpensInBoundedTime) {
  const QString file = document("far.cvd");
  hostileSql(file, "UPDATE mem SET p = 32767");
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(window->openDocumentPath(file));
  EXPECT_LT(clock.elapsed(), kHangGuardMs);  // a guard against a hang, as above
  EXPECT_EQ(window->pageCount(), 32768);
  EXPECT_TRUE(messages.isEmpty());
}

}  // namespace
}  // namespace cantivo::shell
