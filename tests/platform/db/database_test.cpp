/*
 * Tests the database layer over SQLite. It covers the numeric errors of opening and creating
 * files, one connection per file, closing and copying, nested transactions, the write count, and a
 * scratch file that gets its deleted folder back. It also checks listing tables and fields, that
 * what a file's schema stores never runs, copies made for reading, dropping by name, and turning
 * wildcard patterns into LIKE patterns. Most tests use the fixture's open document, and raw SQL
 * runs on its own handle to build files as someone else might have made them.
 */
#include "platform/db/database.h"

#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/query.h"
#include "platform/db/recordset.h"
#include "platform/db/test_table.h"

namespace cantivo::db {
namespace {

using testing::DbTest;
using testing::errorOf;
using testing::kRows;

// Counts rows by opening a recordset on the test table.
int rowCount(Database& db) { return Recordset(db, kRows).recordCount(); }

// Adds one empty row; each call is one write.
void addRow(Database& db) {
  Recordset rs(db, kRows);
  rs.addNew();
  rs.update();
}

TEST_F(DbTest, OpeningAndCreatingReportTheirFailures) {
  // A missing file gives 3024, creating over an existing file gives 3204, and a second open of an
  // open file gives 3045.
  EXPECT_EQ(errorOf([&] { Database::open((dir / "missing.cvd").string()); }), 3024);
  EXPECT_EQ(errorOf([&] { Database::create(path); }), 3204);
  EXPECT_EQ(errorOf([&] { Database::open(path); }), 3045) << "one connection per file";
  // The same file reached through a "." path is still refused, so open files are matched by their
  // resolved path.
  EXPECT_EQ(errorOf([&] { Database::open((dir / "." / "doc.cvd").string()); }), 3045);

  const std::string text = (dir / "text.cvd").string();
  std::ofstream(text) << "this is not a database file at all, only some words of text\n";
  // A file that is not a database gives 3343.
  EXPECT_EQ(errorOf([&] { Database::open(text); }), 3343);
  EXPECT_FALSE(Database::isFileOpen(text)) << "a failed open leaves the file free";
}

TEST_F(DbTest, CloseReleasesTheFileForAWholeFileCopy) {
  addRow(db());
  EXPECT_TRUE(Database::isFileOpen(path));
  db().close();
  EXPECT_FALSE(db().isOpen());
  EXPECT_FALSE(Database::isFileOpen(path));
  // With the journal deleted after each write, the closed file alone is the whole document.
  EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
  EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
  const std::string copy = (dir / "copy.cvd").string();
  std::filesystem::copy_file(path, copy);
  Database reopened = Database::open(copy);
  EXPECT_EQ(rowCount(reopened), 1);
}

TEST_F(DbTest, TransactionCommitsOnlyWhenAsked) {
  {
    // A guard that goes out of scope without commit rolls its writes back.
    Transaction tx(db());
    addRow(db());
  }
  EXPECT_EQ(rowCount(db()), 0) << "rolled back without commit";
  {
    Transaction outer(db());
    addRow(db());
    {
      // The inner guard is never committed, so only its own row is lost and the outer commit keeps
      // the other two.
      Transaction inner(db());
      addRow(db());
    }
    addRow(db());
    outer.commit();
  }
  EXPECT_EQ(rowCount(db()), 2) << "the inner guard rolled back its own row only";
}

TEST_F(DbTest, TheWriteCountGrowsWithWritesOnly) {
  const std::int64_t start = db().writeCount();
  rowCount(db());
  EXPECT_EQ(db().writeCount(), start) << "a read is no write";
  addRow(db());
  addRow(db());
  EXPECT_EQ(db().writeCount(), start + 2);
  db().close();
  // Closing resets the count to 0.
  EXPECT_EQ(db().writeCount(), 0);
}

TEST_F(DbTest, AScratchFileWhoseFolderWentGetsItBackAtTheNextWrite) {
  const std::filesystem::path folder = dir / "work";
  std::filesystem::create_directories(folder);
  const std::string scratchPath = (folder / "1.tmp").string();
  // A scratch database, whose file is put back after its folder is deleted.
  std::optional<Database> scratch(Database::create(scratchPath, Database::Durability::kScratch));
  scratch->createTable(kRows);
  addRow(*scratch);
  Recordset held(*scratch, kRows);
  const std::int64_t written = scratch->writeCount();

  std::filesystem::remove_all(folder);
  held.addNew();
  // A recordset opened before the deletion still writes, and the write recreates the folder and
  // the file.
  held.update();  // through a cursor opened before the folder went
  EXPECT_TRUE(std::filesystem::exists(scratchPath));
  EXPECT_EQ(scratch->writeCount(), written + 1);

  std::filesystem::remove_all(folder);
  {
    Transaction tx(*scratch);
    addRow(*scratch);
    tx.commit();
  }
  std::filesystem::remove_all(folder);
  // The folder is deleted again with no write after it, so the file is put back only by this call.
  EXPECT_TRUE(Database::restoreName(scratchPath)) << "a copy by name asks for it";
  // One row from addRow, one from the held recordset and one from the transaction.
  EXPECT_EQ(rowCount(*scratch), 3);
  scratch.reset();
  Database reopened = Database::open(scratchPath);
  EXPECT_EQ(rowCount(reopened), 3);
  // After closing, the folder holds only the scratch file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "no scratch file is left";
}

TEST_F(DbTest, ADurableFileWhoseNameWentIsNotWrittenBack) {
  addRow(db());
  std::filesystem::remove(path);
  // Once the file of a durable database is removed, writes fail and the file is not recreated.
  EXPECT_NE(errorOf([&] { addRow(db()); }), 0);
  EXPECT_FALSE(Database::restoreName(path));
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(DbTest, ListsTablesAndFieldsInFileOrder) {
  EXPECT_EQ(db().tableNames(), (std::vector<std::string>{"mem", "tract"}));
  EXPECT_EQ(db().fieldNames("tract"), (std::vector<std::string>{"n", "q"}));
  EXPECT_TRUE(db().fieldNames("nosuch").empty());

  static constexpr FieldDef kFields[] = {{"a", FieldType::kInteger}};
  static constexpr std::string_view kBadIndex[] = {"b"};
  // An index on "b", a field the table lacks, is refused with 3265, and the table is not created
  // either.
  EXPECT_EQ(errorOf([&] { db().createTable(TableDef{"bad", kFields, kBadIndex}); }), 3265);
  EXPECT_EQ(db().tableNames().size(), 2u) << "a refused table is not half made";
}

// Runs SQL on the file's own handle, as a hostile file would have been made; the engine's
// message, or empty when it ran.
std::string rawSql(Database& db, const std::string& sql) {
  // Runs SQL straight through sqlite3_exec on the handle and returns SQLite's message, "failed"
  // when it gives a code without one, or an empty string on success; the message buffer is freed
  // with sqlite3_free.
  char* error = nullptr;
  const int rc = sqlite3_exec(db.connection().handle(), sql.c_str(), nullptr, nullptr, &error);
  std::string why = error ? error : (rc == SQLITE_OK ? "" : "failed");
  sqlite3_free(error);
  return why;
}

// What a file's schema holds runs with no more rights than plain SQL: a view or trigger of the
// file cannot call a function that is not marked harmless, and the schema cannot be rewritten.
TEST_F(DbTest, WhatAFileStoresRunsWithoutTrust) {
  int calls = 0;
  // Registers a counting function with only SQLITE_UTF8, without SQLITE_INNOCUOUS.
  ASSERT_EQ(sqlite3_create_function(
                db().connection().handle(), "side_effect", 0, SQLITE_UTF8, &calls,
                [](sqlite3_context* c, int, sqlite3_value**) {
                  ++*static_cast<int*>(sqlite3_user_data(c));
                  sqlite3_result_int(c, 1);
                },
                nullptr, nullptr),
            SQLITE_OK);
  ASSERT_EQ(rawSql(db(), "SELECT side_effect()"), "") << "called directly it runs";
  ASSERT_EQ(calls, 1);
  ASSERT_EQ(rawSql(db(), "CREATE VIEW v AS SELECT side_effect() AS x;"
                         "CREATE TRIGGER t AFTER INSERT ON mem BEGIN SELECT side_effect(); END;"),
            "");
  // Reading the view fails, because its function may not be used from the schema.
  EXPECT_NE(rawSql(db(), "SELECT * FROM v"), "");
  // The insert succeeds and the count stays at 1.
  EXPECT_EQ(errorOf([&] { addRow(db()); }), 0) << "the trigger never fires";
  EXPECT_EQ(calls, 1);

  // Even with writable_schema turned on, rewriting the stored table definition is refused and the
  // table keeps its fields.
  rawSql(db(), "PRAGMA writable_schema=ON");
  EXPECT_NE(rawSql(db(), "UPDATE sqlite_schema SET sql = 'CREATE TABLE mem (x)' WHERE name = 'mem'"), "");
  EXPECT_EQ(db().fieldNames("mem").size(), std::size(testing::kRowFields));
}

// A double-quoted name the file lacks is an error, in queries and in the schema, never a text
// of that name.
TEST_F(DbTest, AQuotedNameTheFileLacksIsAnErrorNotAText) {
  // An unknown name in double quotes fails in a query and in a CREATE INDEX.
  EXPECT_NE(rawSql(db(), "SELECT \"nosuch\" FROM tract"), "");
  EXPECT_NE(rawSql(db(), "CREATE INDEX i ON tract (\"nosuch\")"), "");
  EXPECT_EQ(rawSql(db(), "SELECT \"q\" FROM tract"), "") << "a quoted name the table has";
}

// Reads the whole file as bytes so versions of it can be compared.
static std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A trigger stored in a file never fires and a view of it is never read, however the file is
// opened; a copy for reading holds neither, and the file it was made from stays as it was.
TEST_F(DbTest, StoredTriggersNeverFireAndViewsAreNeverRead) {
  addRow(db());
  // A trigger that would empty mem and write to loot, and a view that recurses without end.
  ASSERT_EQ(rawSql(db(), "CREATE TABLE loot (x);"
                         "CREATE TRIGGER wipe AFTER INSERT ON mem BEGIN DELETE FROM mem; INSERT INTO loot VALUES (1); END;"
                         "CREATE VIEW endless AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                         "SELECT i FROM n;"),
            "");
  // Releases the fixture's connection so the file can be opened again below.
  file.reset();
  const std::string before = fileBytes(path);
  {
    Database again = Database::open(path);
    addRow(again);
    EXPECT_EQ(rowCount(again), 2) << "the trigger fired";
    // Reading the endless view fails rather than running.
    EXPECT_NE(rawSql(again, "SELECT count(*) FROM endless"), "");
    // Removes the row just added, so the source again holds one row for the copy below.
    EXPECT_EQ(rawSql(again, "DELETE FROM mem WHERE bh = (SELECT max(bh) FROM mem)"), "");
  }
  const std::string copyPath = (dir / "copy.cvd").string();
  {
    // The copy comes without the stored trigger and view and still has its data.
    Database copy = Database::openCopy(path, copyPath);
    EXPECT_TRUE(copy.triggersAndViews().empty());
    EXPECT_EQ(rowCount(copy), 1);
  }
  const std::string afterOpen = fileBytes(path);
  // Opening the file and making the copy did not change the file's size.
  EXPECT_EQ(afterOpen.size(), before.size());
  {
    Database copy = Database::openCopy(path, copyPath);  // over an earlier copy
    // A write to the copy, made over the earlier copy, leaves the source's bytes unchanged.
    addRow(copy);
  }
  EXPECT_EQ(fileBytes(path), afterOpen) << "the copy's source was written";
  EXPECT_EQ(errorOf([&] { Database::openCopy((dir / "missing.cvd").string(), copyPath); }),
            int(ErrorCode::kFileNotFound));
  EXPECT_EQ(errorOf([&] { Database::openCopy(path, (dir / "no/folder/copy.cvd").string()); }),
            int(ErrorCode::kCannotOpen));
}

// Names of triggers and views come from the file: one that looks like SQL is dropped as a name.
TEST_F(DbTest, TriggersAndViewsAreListedAndDroppedByTheirOwnNames) {
  const std::string hostile = "x\"; DROP TABLE mem; --";
  // Inside the SQL the quote in the trigger name is doubled; the listing below returns the name
  // with a single quote.
  ASSERT_EQ(rawSql(db(), "CREATE TRIGGER \"x\"\"; DROP TABLE mem; --\" AFTER INSERT ON mem BEGIN "
                         "DELETE FROM tract; END; CREATE VIEW plain AS SELECT n FROM tract;"),
            "");
  const std::vector<SchemaObject> objects = db().triggersAndViews();
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0].type, "trigger");
  EXPECT_EQ(objects[0].name, hostile);
  EXPECT_EQ(objects[1].type, "view");
  EXPECT_EQ(objects[1].name, "plain");
  // Each object is dropped by its name as an identifier, so the text in the name runs no statement
  // and both tables remain.
  for (const SchemaObject& o : objects) db().drop(o);
  EXPECT_TRUE(db().triggersAndViews().empty());
  EXPECT_EQ(db().tableNames(), (std::vector<std::string>{"mem", "tract"}));
  // Dropping a table this way is refused.
  EXPECT_NE(errorOf([&] { db().drop({"table", "mem", ""}); }), 0);
  EXPECT_EQ(db().tableNames().size(), 2u);
}

// * becomes %, ? becomes _, and a literal % or _ is escaped with a backslash. A single character
// in brackets stands for itself, and a backslash is doubled. A lone "[" or a bracket holding more
// than one character is kept as it is.
TEST(LikePattern, MapsWildcardsAndEscapesTheEngineOnes) {
  const std::pair<const char*, const char*> cases[] = {
      {"LINK*", "LINK%"},  {"a?c", "a_c"},   {"50%*", "50\\%%"}, {"a_b", "a\\_b"},
      {"[*]x", "*x"},      {"[?]", "?"},      {"[%]", "\\%"},    {"c:\\*", "c:\\\\%"},
      {"", ""},            {"[", "["},        {"[ab]", "[ab]"},
  };
  for (const auto& [jet, sql] : cases) EXPECT_EQ(likePattern(jet), sql) << jet;
}

}  // namespace
}  // namespace cantivo::db
