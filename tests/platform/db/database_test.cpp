#include "platform/db/database.h"

#include <fstream>
#include <functional>

#include "platform/db/db_error.h"
#include "platform/db/query.h"
#include "platform/db/recordset.h"
#include "platform/db/test_table.h"

namespace cantivo::db {
namespace {

using testing::DbTest;
using testing::kRows;

int errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const DbError& e) {
    return e.number();
  }
  return 0;
}

int rowCount(Database& db) { return Recordset(db, kRows).recordCount(); }

void addRow(Database& db) {
  Recordset rs(db, kRows);
  rs.addNew();
  rs.update();
}

TEST_F(DbTest, OpeningAndCreatingReportTheirFailures) {
  EXPECT_EQ(errorOf([&] { Database::open((dir / "missing.cvd").string()); }), 3024);
  EXPECT_EQ(errorOf([&] { Database::create(path); }), 3204);
  EXPECT_EQ(errorOf([&] { Database::open(path); }), 3045) << "one connection per file";
  EXPECT_EQ(errorOf([&] { Database::open((dir / "." / "doc.cvd").string()); }), 3045);

  const std::string text = (dir / "text.cvd").string();
  std::ofstream(text) << "this is not a database file at all, only some words of text\n";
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
    Transaction tx(db());
    addRow(db());
  }
  EXPECT_EQ(rowCount(db()), 0) << "rolled back without commit";
  {
    Transaction outer(db());
    addRow(db());
    {
      Transaction inner(db());
      addRow(db());
    }
    addRow(db());
    outer.commit();
  }
  EXPECT_EQ(rowCount(db()), 2) << "the inner guard rolled back its own row only";
}

TEST_F(DbTest, ListsTablesAndFieldsInFileOrder) {
  EXPECT_EQ(db().tableNames(), (std::vector<std::string>{"mem", "tract"}));
  EXPECT_EQ(db().fieldNames("tract"), (std::vector<std::string>{"n", "q"}));
  EXPECT_TRUE(db().fieldNames("nosuch").empty());

  static constexpr FieldDef kFields[] = {{"a", FieldType::kInteger}};
  static constexpr std::string_view kBadIndex[] = {"b"};
  EXPECT_EQ(errorOf([&] { db().createTable(TableDef{"bad", kFields, kBadIndex}); }), 3265);
  EXPECT_EQ(db().tableNames().size(), 2u) << "a refused table is not half made";
}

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
