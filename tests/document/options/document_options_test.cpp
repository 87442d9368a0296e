/*
 * Tests reading and writing a document's options against a real database file copied from the
 * shared data.dat into a per-process temporary folder. The fixture keeps one database and one
 * recordset on the memory table. Its helpers add memory records, list every record's `draw`, and
 * set or read one field of the header table's current row. The tests check that LoadOptions reads
 * what SaveOpt wrote and that saving empties cached drawings and clears the lock. They also check
 * that null option fields read as defaults and that a missing header row raises error 3021 with
 * nothing written.
 */
#include "document/options/document_options.h"

#include <filesystem>
#include <optional>
#include <unistd.h>

#include <gtest/gtest.h>

#include "document/options/option_codec.h"
#include "document/schema/document_schema.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"

namespace cantivo::document {
namespace {

namespace fs = std::filesystem;

// Field 5 is 1, which LoadOptions reads as a locked document that is not editable.
std::string signWithLock() { return "0|0|0|0|0|1|"; }

class DocumentOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the folder name keeps test runs in separate processes from sharing or
    // deleting each other's folder.
    dir = fs::temp_directory_path() / ("cantivo_options_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path doc = dir / "doc.cvd";
    // CANTIVO_SHARE_DIR comes from the build. Copying the file leaves the shared template
    // unchanged.
    fs::copy_file(fs::path(CANTIVO_SHARE_DIR) / "data.dat", doc);
    file.emplace(db::Database::open(doc.string()));
    cursor.emplace(*file, memTable());
  }
  void TearDown() override {
    // The recordset is dropped before the database it reads from, in the reverse of the order
    // SetUp made them.
    cursor.reset();
    file.reset();
    fs::remove_all(dir);
  }

  void addRecord(int page, const char* draw) {
    cursor->open(memTable(), db::Query().top(1));
    cursor->addNew();
    cursor->set("p", page);
    cursor->set("draw", draw);
    cursor->update();
  }

  // The `draw` of every record, in key order.
  std::vector<std::string> draws() {
    std::vector<std::string> out;
    for (cursor->open(memTable()); !cursor->eof(); cursor->moveNext()) {
      out.push_back(cursor->value("draw").toText());
    }
    return out;
  }

  void setHeader(const char* field, const db::Value& v) {
    // Edits the header table's first row; every test except the last keeps exactly one such row.
    cursor->open(headerTable());
    cursor->edit();
    cursor->set(field, v);
    cursor->update();
  }

  std::string header(const char* field) {
    cursor->open(headerTable());
    return cursor->value(field).toText();
  }

  fs::path dir;
  std::optional<db::Database> file;
  std::optional<db::Recordset> cursor;
};

TEST_F(DocumentOptionsTest, TemplateLoadsAsDefaults) {
  DocumentSettings expected;
  expected.barNumFontName = "SysF";
  applyPageDefaults(11907, 16840, expected);
  EXPECT_EQ(LoadOptions(*cursor, "SysF"), expected);
}

TEST_F(DocumentOptionsTest, SaveOptThenLoadRoundTrip) {
  addRecord(0, "L<p>1");
  addRecord(3, "L<p>2");
  setHeader("picw", 12000);
  setHeader("pich", 9000);

  DocumentSettings s = LoadOptions(*cursor, "SysF");
  s.autoAlign = true;
  s.bracesSpacing = 2;
  s.autoBraces = false;
  s.ctlPointSpacePx = 5;
  s.noteWidth[3] = 40.5f;
  s.ctlLeftCt = 0.2f;
  s.barNumText = "No.%BN%";
  s.barNumFontName = "Liberation Sans";
  s.showsBarCount = true;
  s.arc2Flat = false;
  s.showFrame = false;
  s.PageFrame = {1, 2, 3, 4};
  SaveOpt(*cursor, s);

  EXPECT_EQ(draws(), (std::vector<std::string>{"", ""})) << "every cached drawing is emptied";
  EXPECT_EQ(header("ver"), "5;False;1;2;3;4;False;900;0.5;");

  // Of `ver` only Arc2Flat comes back; ShowFrame and the frame take the page's defaults.
  DocumentSettings expected = s;
  applyPageDefaults(12000, 9000, expected);
  EXPECT_EQ(LoadOptions(*cursor, "Other"), expected);
  // For a 12000 by 9000 page the default frame is 12000/10 = 1200, 9000/20 = 450, 12000 - 1200 =
  // 10800 and 9000 - 450 = 8550.
  EXPECT_EQ(expected.PageFrame, (PageFrameTwips{1200, 450, 10800, 8550}));
  EXPECT_TRUE(expected.showFrame);
}

TEST_F(DocumentOptionsTest, LockedDocumentIsUnlockedBySavingOptions) {
  setHeader("sign", signWithLock());
  DocumentSettings s = LoadOptions(*cursor, "SysF");
  EXPECT_FALSE(s.DocEditable);
  SaveOpt(*cursor, s);
  // The lock field of the stored sign is written empty, so the document loads as editable again.
  EXPECT_EQ(splitPadded(header("sign"), '|', 0)[5], "");
  EXPECT_TRUE(LoadOptions(*cursor, "SysF").DocEditable);
}

TEST_F(DocumentOptionsTest, NullOptionFieldsReadAsDefaults) {
  setHeader("sign", db::Value());
  setHeader("ver", db::Value());
  const DocumentSettings s = LoadOptions(*cursor, "SysF");
  EXPECT_TRUE(s.DocEditable);
  EXPECT_TRUE(s.arc2Flat);
  EXPECT_EQ(s.barNumFontName, "SysF");
}

TEST_F(DocumentOptionsTest, ClearNotePartEmptiesOnePageOrAll) {
  addRecord(0, "a");
  addRecord(1, "b");
  addRecord(2, "c");
  ClearNotePart(*cursor, 2);
  EXPECT_EQ(draws(), (std::vector<std::string>{"a", "b", ""}));
  ClearNotePart(*cursor, 0);
  EXPECT_EQ(draws(), (std::vector<std::string>{"", "", ""}));
  addRecord(1, "d");
  ClearNotePart(*cursor, -1);
  EXPECT_EQ(draws(), (std::vector<std::string>{"", "", "", ""}));
}

TEST_F(DocumentOptionsTest, MissingHeaderRowIsNoCurrentRecord) {
  // Deleting the only header row leaves LoadOptions and SaveOpt no current record to read or
  // write.
  cursor->open(headerTable());
  cursor->remove();
  addRecord(0, "keep");
  // The unary plus turns each capture-less lambda into a plain function pointer, so both share one
  // type in the initializer list.
  for (auto op : {+[](db::Recordset& c) { LoadOptions(c, "SysF"); },
                  +[](db::Recordset& c) { SaveOpt(c, DocumentSettings()); }}) {
    try {
      op(*cursor);
      ADD_FAILURE() << "no error without a header row";
    } catch (const db::DbError& e) {
      EXPECT_EQ(e.number(), 3021);
    }
  }
  EXPECT_EQ(draws(), (std::vector<std::string>{"keep"})) << "a failed SaveOpt writes nothing";
}

}  // namespace
}  // namespace cantivo::document
