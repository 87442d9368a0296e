/*
 * Implements the RecordsTest fixture. Each test gets its own temporary folder holding a copy of
 * the built template, opened as a database, with a cursor over mem and RecordOperations wired to
 * the fakes. The helpers insert, read and count rows through their own Recordsets on the same
 * file. failUpdatesOf makes later updates of one row fail by adding a SQLite trigger through a
 * second raw connection.
 */
#include "records_fixture.h"

#include <sqlite3.h>
#include <unistd.h>

#include "document/schema/document_schema.h"
#include "platform/db/connection.h"

namespace cantivo::document::records_testing {

namespace fs = std::filesystem;

void RecordsTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id and test name keep folders of parallel or concurrent runs apart. remove_all
  // then clears leftovers of an earlier run that did not reach TearDown.
  dir = fs::temp_directory_path() /
        ("cantivo_records_" + std::to_string(::getpid()) + "_" + info->name());
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path doc = dir / "doc.cvd";
  fs::copy_file(fs::path(CANTIVO_SHARE_DIR) / "data.dat", doc);
  // The order matters: the cursor reads the open file, and the operations use the cursor. TearDown
  // releases them in reverse before deleting the folder, so nothing holds the database when it is
  // removed.
  file.emplace(db::Database::open(doc.string()));
  cursor.emplace(*file, memTable());
  ops.emplace(*cursor, session, context, panel,
              RecordServices{undo, selection, host, ui, measure, pictures});
}

void RecordsTest::TearDown() {
  ops.reset();
  cursor.reset();
  file.reset();
  fs::remove_all(dir);
}

RecordId RecordsTest::add(const Row& row) {
  // A one-row query is enough for inserting. lastModified then gives the key of the new row.
  db::Recordset rs(*file, memTable(), db::Query().top(1));
  rs.addNew();
  rs.set("t", row.t);
  rs.set("p", row.p);
  rs.set("x", row.x);
  rs.set("y", row.y);
  rs.set("w", row.w);
  rs.set("h", row.h);
  rs.set("datap", row.datap);
  rs.set("draw", row.draw);
  // bak and exp are written only when set, so otherwise they keep the column's null.
  if (row.bak) rs.set("bak", *row.bak);
  if (row.exp) rs.set("exp", *row.exp);
  rs.set("note", row.note);
  rs.set("fb", row.fb);
  rs.set("fn", row.fn);
  rs.update();
  return *rs.lastModified();
}

std::string RecordsTest::field(RecordId id, const char* name) {
  db::Recordset rs(*file, memTable(), db::Query().where("bh", db::Op::kEq, static_cast<long long>(id)));
  // The "<missing>" sentinel is what exists compares against.
  if (rs.eof()) return "<missing>";
  return rs.value(name).toText();
}

bool RecordsTest::exists(RecordId id) { return field(id, "bh") != "<missing>"; }

int RecordsTest::rowCount() {
  db::Recordset rs(*file, memTable());
  return rs.recordCount();
}

void RecordsTest::failUpdatesOf(RecordId id) {
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "doc.cvd").string().c_str(), &raw), SQLITE_OK);
  // The trigger aborts any UPDATE of the row whose bh equals id, with the message "refused".
  const std::string sql = "CREATE TRIGGER refuse BEFORE UPDATE ON mem WHEN OLD.bh = " + std::to_string(id) +
                          " BEGIN SELECT RAISE(ABORT, 'refused'); END;";
  EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(raw);
  // Triggers of a file never fire on the program's connection; this one is the test's own
  // stand-in for a failing store, so it is let fire there.
  int on = 0;
  // The flag 1 enables triggers on the fixture's own connection, and on receives the resulting
  // setting.
  sqlite3_db_config(file->connection().handle(), SQLITE_DBCONFIG_ENABLE_TRIGGER, 1, &on);
}

}  // namespace cantivo::document::records_testing
