/*
 * Checks the built template data.dat and the document store around it. It tests table and field
 * names in order, the single default header row, keys and defaults of a first record, damaged
 * files failing with DbError and being closed, and createEmptyDocument refusing to overwrite. Each
 * test works on a copy in a per-process temporary folder, so the built file is never written.
 */
#include "document/schema/document_schema.h"

#include <filesystem>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/recordset.h"

namespace cantivo::document {
namespace {

namespace fs = std::filesystem;

class TemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("cantivo_schema_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // A copy of the built template, so the staged seed is never opened for writing.
  std::string builtTemplateCopy() {
    const fs::path built = fs::path(CANTIVO_SHARE_DIR) / "data.dat";
    EXPECT_TRUE(fs::exists(built)) << built;
    const fs::path copy = dir / "data.dat";
    // Overwriting lets a test take a fresh copy more than once.
    fs::copy_file(built, copy, fs::copy_options::overwrite_existing);
    return copy.string();
  }

  fs::path dir;
};

TEST_F(TemplateTest, BuiltTemplateHasExactlyTheFourTablesAndTheirFields) {
  db::Database file = db::Database::open(builtTemplateCopy());
  const std::vector<std::string> tables = file.tableNames();
  // The vector comparison also checks the order of the tables.
  EXPECT_EQ(tables, (std::vector<std::string>{"header", "mem", "tract", "playlist"}));
  const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
      {"header", {"name", "jiepai", "diao", "speed", "copyright", "picw", "pich", "sign", "ver"}},
      {"mem", {"bh", "x", "y", "w", "h", "t", "p", "fn", "fs", "fc", "fb", "fi", "datap", "note",
               "bak", "exp", "draw"}},
      {"tract", {"n", "t", "q", "v"}},
      {"playlist", {"音轨", "音块", "次序"}},
  };
  for (const auto& [table, fields] : expected) EXPECT_EQ(file.fieldNames(table), fields) << table;
}

TEST_F(TemplateTest, BuiltTemplateHoldsOneDefaultHeaderRowAndNoRecords) {
  db::Database file = db::Database::open(builtTemplateCopy());
  db::Recordset header(file, headerTable());
  ASSERT_EQ(header.recordCount(), 1);
  // Expected defaults of the single header row.
  EXPECT_EQ(header.value("jiepai"), db::Value(31));
  EXPECT_EQ(header.value("diao"), db::Value(0));
  EXPECT_EQ(header.value("speed"), db::Value(120));
  EXPECT_EQ(header.value("picw"), db::Value(11907.0));
  EXPECT_EQ(header.value("pich"), db::Value(16840.0));
  EXPECT_EQ(header.value("ver").toText(), "5;");
  EXPECT_EQ(header.value("sign"), db::Value(""));
  EXPECT_EQ(header.value("copyright"), db::Value(""));
  // The name holds five CRLF pairs.
  EXPECT_EQ(header.value("name").toText(), "\r\n\r\n\r\n\r\n\r\n");
  for (const db::TableDef* table : {&memTable(), &tractTable(), &playlistTable()}) {
    EXPECT_EQ(db::Recordset(file, *table).recordCount(), 0) << table->name;
  }
}

// The first key in a new document is 1. Columns left unset take their defaults: note false and fs
// 0.0, while exp and draw stay null.
TEST_F(TemplateTest, FirstRecordOfANewDocumentGetsKeyOneAndColumnDefaults) {
  db::Database file = db::Database::open(builtTemplateCopy());
  db::Recordset mem(file, memTable());
  mem.addNew();
  mem.set("datap", "1 2 3");
  mem.update();
  mem.moveFirst();
  EXPECT_EQ(mem.key(), 1);
  EXPECT_EQ(mem.value("bh"), db::Value(1));
  EXPECT_EQ(mem.value("note"), db::Value(false));
  EXPECT_EQ(mem.value("fs"), db::Value(0.0));
  EXPECT_TRUE(mem.value("exp").isNull());
  EXPECT_TRUE(mem.value("draw").isNull());
}

TEST_F(TemplateTest, DamagedFileRaisesAStoreErrorNotACrash) {
  const std::string good = builtTemplateCopy();
  const auto size = fs::file_size(good);
  // Cuts range from an empty file to half of the good size.
  for (std::uintmax_t keep : {std::uintmax_t{0}, std::uintmax_t{100}, std::uintmax_t{4096}, size / 2}) {
    const std::string bad = (dir / ("cut" + std::to_string(keep) + ".cvd")).string();
    fs::copy_file(good, bad);
    fs::resize_file(bad, keep);
    try {
      db::Database file = db::Database::open(bad);
      for (const db::TableDef* table : documentTables()) {
        db::Recordset rs(file, *table);
        // Reading every row's first field makes damage anywhere in a table show up, not only
        // damage in the opening pages.
        for (; !rs.eof(); rs.moveNext()) rs.value(table->fields[0].name);
      }
      // Reached only if every table read through without an error.
      ADD_FAILURE() << "a file cut to " << keep << " bytes read as a whole document";
    } catch (const db::DbError&) {
    }
    // Whether open or a later read threw, no handle may stay open on the damaged file.
    EXPECT_FALSE(db::Database::isFileOpen(bad));
  }
}

TEST_F(TemplateTest, CreateRefusesAnExistingFile) {
  const std::string path = (dir / "new.cvd").string();
  // After creation the new file must be closed. A second creation must throw kDatabaseExists, and
  // the file must still hold its single header row.
  createEmptyDocument(path);
  EXPECT_FALSE(db::Database::isFileOpen(path)) << "the new file is closed for copying";
  try {
    createEmptyDocument(path);
    FAIL() << "an existing document was overwritten";
  } catch (const db::DbError& e) {
    EXPECT_EQ(e.code(), db::ErrorCode::kDatabaseExists);
  }
  db::Database file = db::Database::open(path);
  EXPECT_EQ(db::Recordset(file, headerTable()).recordCount(), 1);
}

}  // namespace
}  // namespace cantivo::document
