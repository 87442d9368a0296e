/*
 * Tests FullDocumentLoader through a host that records its callbacks. The loader copies a document
 * into a working copy, notifies the host in a fixed order, adds one bar-count record per page to
 * the working copy, and reports failures through the host instead of throwing. Other cases cover
 * an upgrade in place of the working copy, the triggers and views kept from the template, and
 * OpenDocuments, which opens through the loader while leaving the user's files byte-for-byte
 * unchanged. The last test maps each LoadFailure to its caption, text and dialog flag.
 */
#include "document/loading/document_loader.h"

#include <QFile>

#include <sqlite3.h>

#include "document/open/open_documents.h"
#include "document/pages/bar_counts.h"
#include "platform/db/connection.h"
#include "loading_fixture.h"
#include "core/lang/language_service.h"

namespace cantivo::document {
namespace {

using testing::DocumentFixture;
using testing::Row;

// Each callback appends its name and a comma to `calls`, so one string comparison checks both
// which callbacks ran and their order.
class RecordingHost : public LoadHost, public PageListHost {
 public:
  void beforeLoad() override { calls += "before,"; }
  // Keeps DocEditable so a test can see what the loader read from the document's sign field.
  void optionsLoaded(const DocumentSettings& s, db::Recordset&) override {
    calls += "options,";
    editable = s.DocEditable;
  }
  void picreset() override { calls += "reset,"; }
  void pageSizeReplaced() override { calls += "a4,"; }
  void CheckFonts(db::Database&, const DocumentSettings&) override { calls += "fonts,"; }
  PageList& pageList() override { return pages; }
  PageListHost& pageListHost() override { return *this; }
  BarNumberSettings& barNumberSettings() override { return bars; }
  void printdata(db::Database&) override { calls += "print,"; }
  void afterLoad() override { calls += "after,"; }
  // Failures are kept in the order they arrive, so `back()` gives the latest one when the same
  // loader fails several times.
  void reportLoadFailure(LoadFailure f, const QString& file, const QString&) override {
    failures.push_back(f);
    failedFile = file;
  }
  // Message keys go into `calls` as well, so a test can see a busy message and the following
  // "hide" in sequence.
  void ShowMsg(const QString& key) override { calls += key.toStdString() + ","; }
  void HideMsg() override { calls += "hide,"; }
  void showPage(int) override {}
  bool DoTxttemp() override { return true; }  // no editor in these tests

  std::string calls;
  bool editable = true;
  PageList pages;
  BarNumberSettings bars;
  std::vector<LoadFailure> failures;
  QString failedFile;
};

class DocumentLoaderTest : public DocumentFixture {
 protected:
  void SetUp() override {
    DocumentFixture::SetUp();
    // The loader works inside the fixture's temporary folder, so nothing outside the test is
    // touched.
    config.programFolder = dir.path();
    config.templatePath = env.templatePath;
    config.sysFont = "Sans";
    config.measurer = &measurer;
  }
  LoaderConfig config;
  RecordingHost host;
};

TEST_F(DocumentLoaderTest, LoadsPagesBarCountsAndDrawsOnce) {
  // The arguments are the version field and the sign field; the sixth entry of the sign, index 5,
  // is 1.
  const QString doc = makeDocument("song.cvd", "5;", "0|0|0|0|0|1|");
  addRecord(doc, {{"t", 1}, {"p", 0}, {"fn", "rododudarodo"}, {"datap", "1 2 3 4 \" 5 6 \""},
                  {"note", true}, {"bak", "JJ"}});
  // Records sit on pages 0 and 2, and the page count of 3 shows that the empty page 1 between them
  // still counts.
  addRecord(doc, {{"t", 0}, {"p", 2}, {"fn", "Arial"}, {"datap", "text"}, {"bak", "JJ"}});
  const QString wc = path("0.tmp");
  FullDocumentLoader loader(config, host);

  ASSERT_TRUE(loader.loaddata(doc, wc, nullptr));
  EXPECT_EQ(host.calls, "before,options,reset,fonts,print,after,");
  EXPECT_FALSE(host.editable);  // `sign` field 5 locks the document
  EXPECT_EQ(host.pages.count(), 3);
  ASSERT_NE(loader.database(), nullptr);
  // One bar-count record per page; the user's file is not written.
  db::Recordset bc(*loader.database(), memTable(),
                   db::Query().where("bak", db::Op::kEq, kBarCountTag).orderBy("p"));
  EXPECT_EQ(bc.recordCount(), 3);
  EXPECT_EQ(BarCountData::parse(bc.value("datap").toText()).count, 2);
  // The user's file still holds only its two records, so the bar counts were written to the
  // working copy alone.
  EXPECT_EQ(records(doc).size(), 2u);
  EXPECT_TRUE(host.failures.empty());
}

TEST_F(DocumentLoaderTest, FailuresAreReportedNotFatal) {
  FullDocumentLoader loader(config, host);
  QString error;
  // A missing source given as its own working copy is reported as kFileNotFound, and the error
  // text is filled when a string is passed.
  EXPECT_FALSE(loader.loaddata(path("gone.tmp"), path("gone.tmp"), &error));
  ASSERT_EQ(host.failures.size(), 1u);
  EXPECT_EQ(host.failures[0], LoadFailure::kFileNotFound);
  EXPECT_EQ(loadFailureKey(host.failures[0]), "Err_SysFileLost");
  EXPECT_FALSE(error.isEmpty());

  EXPECT_FALSE(loader.loaddata(path("nothing.cvd"), path("1.tmp"), nullptr));
  EXPECT_EQ(host.failures.back(), LoadFailure::kFileNotFound);
  // With a missing source no working copy is created under the other name.
  EXPECT_FALSE(QFile::exists(path("1.tmp")));

  const QString junk = path("junk.tmp");
  {
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(2048, 'q'));
  }
  // A file of 2048 'q' bytes is not a database: the failure is kUnknown, no database stays open,
  // and afterLoad is never called.
  EXPECT_FALSE(loader.loaddata(junk, junk, nullptr));
  EXPECT_EQ(host.failures.back(), LoadFailure::kUnknown);
  EXPECT_EQ(loadFailureKey(LoadFailure::kUnknown), "Err_UnkownSeriousErr");
  EXPECT_EQ(loader.database(), nullptr);
  EXPECT_EQ(host.calls.find("after"), std::string::npos);

  // A working copy held open elsewhere cannot be replaced.
  const QString doc = makeDocument("a.cvd", "5;", "");
  const QString busy = makeDocument("busy.tmp", "5;", "");
  // `holder` keeps busy.tmp open until the end of the test, which is what makes the loader fail to
  // replace it.
  db::Database holder = db::Database::open(busy.toStdString());
  EXPECT_FALSE(loader.loaddata(doc, busy, nullptr));
  EXPECT_EQ(host.failures.back(), LoadFailure::kFileInUse);
  EXPECT_EQ(loadFailureKey(LoadFailure::kFileInUse), "Err_FileOpened");
}

TEST_F(DocumentLoaderTest, UpgradeOfTheOpenWorkingCopy) {
  const QString doc = makeDocument("old.cvd", "4.0;", "10");
  addRecord(doc, {{"t", 1}, {"fn", "rododudarodo"}, {"datap", "1f"}});
  const QString wc = path("3.tmp");
  FullDocumentLoader loader(config, host);
  ASSERT_TRUE(loader.loaddata(doc, wc, nullptr));
  const QByteArray userFile = bytes(doc);

  // The upgrade works on the open working copy and wraps the conversion in the Msg_DocConversion
  // message followed by its hide.
  EXPECT_EQ(loader.upgrade(wc), UpgradeResult::kUpgraded);
  EXPECT_NE(host.calls.find("Msg_DocConversion,hide,"), std::string::npos);
  ASSERT_TRUE(loader.loaddata(wc, wc, nullptr));
  db::Recordset m(*loader.database(), memTable(),
                  db::Query().where("bak", db::Op::kNe, kBarCountTag));
  EXPECT_EQ(m.value("datap").toText(), "1\u2558");
  EXPECT_EQ(bytes(doc), userFile);
}

void rawSql(const QString& file, const char* sql) {
  db::Database d = db::Database::open(file.toStdString());
  char* error = nullptr;
  // sqlite3_exec allocates the error text itself, so it is copied into `why` and released with
  // sqlite3_free before the check.
  const int rc = sqlite3_exec(d.connection().handle(), sql, nullptr, nullptr, &error);
  const std::string why = error ? error : "";
  sqlite3_free(error);
  ASSERT_EQ(rc, SQLITE_OK) << why;
}

// The working copy keeps the template's own triggers and views and nothing else: a trigger that
// takes the name of one of the template's but does something else goes too.
TEST_F(DocumentLoaderTest, OnlyTheTemplatesOwnTriggersAndViewsStay) {
  const QString own = path("template.dat");
  ASSERT_TRUE(QFile::copy(env.templatePath, own));
  // Owner read and write are set so rawSql can add objects to the copy, whatever permissions
  // QFile::copy carried over from the template.
  QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner);
  rawSql(own, "CREATE TRIGGER stamp AFTER UPDATE ON header BEGIN SELECT 1; END;"
              "CREATE VIEW pages AS SELECT DISTINCT p FROM mem;");
  config.templatePath = own;

  const QString same = makeDocument("same.cvd", "5;", "1|");
  rawSql(same, "CREATE TRIGGER stamp AFTER UPDATE ON header BEGIN SELECT 1; END;"
               "CREATE VIEW pages AS SELECT DISTINCT p FROM mem;");
  const QString foreign = makeDocument("foreign.cvd", "5;", "1|");
  rawSql(foreign, "CREATE TRIGGER stamp AFTER UPDATE ON header BEGIN DELETE FROM mem; END;"
                  "CREATE VIEW pages AS SELECT * FROM header; CREATE VIEW extra AS SELECT 1;");
  FullDocumentLoader loader(config, host);

  // The document's trigger and view match the template's definitions exactly, so both survive, the
  // trigger first.
  ASSERT_TRUE(loader.loaddata(same, path("0.tmp"), nullptr));
  std::vector<db::SchemaObject> kept = loader.database()->triggersAndViews();
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].name, "stamp");
  EXPECT_EQ(kept[1].name, "pages");

  ASSERT_TRUE(loader.loaddata(foreign, path("1.tmp"), nullptr));
  // Here the trigger and view share the template's names but differ in body, and "extra" is
  // unknown to the template, so none of them survive.
  EXPECT_TRUE(loader.database()->triggersAndViews().empty());
}

// Opening through the open-document list upgrades the working copy only.
class NoView : public DocumentView {
 public:
  int pageIndex() const override { return 0; }
  int pageCount() const override { return 1; }
  void showPage(int) override {}
  void statuchg() override {}
  void tabsChanged() override {}
  bool DoTxttemp() override { return true; }
  void commitEditor() override {}
  QString proposedFileName() const override { return {}; }
  void savedAs(const QString&) override {}
};
// Never asks to save or overwrite and records each reported error key, so the test can check which
// document was refused.
class NoQuestions : public DocumentQuestions {
 public:
  SaveAnswer askNeedToSave() override { return SaveAnswer::kNo; }
  QString askSaveAsPath(const QString&) override { return {}; }
  bool confirmOverwrite(const QString&) override { return false; }
  bool confirmSaveOverChanged(const QString&) override { return false; }
  void reportError(const QString& key, const QString&, const QString&) override {
    keys.push_back(key);
  }
  QStringList keys;
};

TEST_F(DocumentLoaderTest, OpeningKeepsTheUsersFile) {
  const QString v5 = makeDocument("v5.cvd", "5;", "1|");
  addRecord(v5, {{"t", 1}, {"fn", "rododudarodo"}, {"datap", "1d2f"}, {"note", true}});
  const QString v4 = makeDocument("v4.cvd", "4.0;", "1");
  addRecord(v4, {{"t", 1}, {"fn", "rododudarodo"}, {"datap", "1d2f"}});
  const QString v6 = makeDocument("v6.cvd", "6;", "1|");
  const QByteArray v5Bytes = bytes(v5), v4Bytes = bytes(v4), v6Bytes = bytes(v6);

  QDir(dir.path()).mkdir("doc");
  // The working copies go into the "doc" folder made above.
  WorkFolders folders{path("doc"), env.templatePath, path("temp.tmp")};
  FullDocumentLoader loader(config, host);
  NoView view;
  NoQuestions questions;
  OpenDocuments docs(QStringLiteral("Untitled"), folders, loader, view, questions);

  ASSERT_TRUE(docs.openDocument(v5));
  // Opening the same file again succeeds without adding a second entry.
  ASSERT_TRUE(docs.openDocument(v5));  // shows the tab it is open in
  ASSERT_EQ(docs.count(), 1);
  ASSERT_TRUE(docs.openDocument(v4));
  docs.openDocument(v6);
  // Only the version-6 document is refused, and the only key reported is Err_FileVerTooNew.
  EXPECT_EQ(questions.keys, QStringList{"Err_FileVerTooNew"});
  EXPECT_EQ(bytes(v5), v5Bytes);
  EXPECT_EQ(bytes(v4), v4Bytes);
  EXPECT_EQ(bytes(v6), v6Bytes);

  // release closes the loader's database, so the working copies can be opened directly below.
  loader.release();
  const auto text = [&](const QString& file) {
    // Bar-count records are skipped, so the lambda returns the text of the document's own record.
    for (const Row& r : records(file))
      if (r.at("bak").toText() != kBarCountTag) return r.at("datap").toText();
    return std::string();
  };
  EXPECT_EQ(text(docs.entries()[0].lstOpenFileTmp), "1d2f");
  EXPECT_EQ(text(docs.entries()[1].lstOpenFileTmp), "1\u25572\u2558");
}

}  // namespace
}  // namespace cantivo::document

namespace cantivo::document {
namespace {

TEST(LoadFailureMessages, KeysTitlesAndFile) {
  lang::LanguageService lang;
  lang.LoadItems({"Err_SysFileLost=A file is missing.", "Err_FileOpened=File in use: ",
                  "Err_UnkownSeriousErr=Serious error.", "Msg_Tips=Tips", "Msg_OprTips=Notice"});
  const struct {
    LoadFailure failure;
    bool dialog;
    const char* caption;
    const char* text;
  } cases[] = {
      {LoadFailure::kFileNotFound, false, "Tips", "A file is missing."},
      {LoadFailure::kFileInUse, false, "Tips", "File in use: doc/2.tmp"},
      {LoadFailure::kUnknown, true, "Notice", "Serious error."},
  };
  for (const auto& c : cases) {
    // The file path is appended only for kFileInUse. Only kUnknown asks for a message dialog, and
    // it takes its caption from Msg_OprTips instead of Msg_Tips.
    const LoadFailureMessage m = loadFailureMessage(lang, c.failure, "doc/2.tmp");
    EXPECT_EQ(m.messageDialog, c.dialog);
    EXPECT_EQ(m.caption, c.caption);
    EXPECT_EQ(m.text, c.text);
  }
}

}  // namespace
}  // namespace cantivo::document
