/*
 * Tests for Recordset over the mem and tract tables. Each test starts from the fresh database that
 * DbTest builds, adds rows through addRows and reads them back through keysOf or a second
 * Recordset. The cases pin down several behaviours: a set whose rows and order are fixed when it
 * opens; a current row that outlives its deletion until the next move; edit buffers that write
 * only assigned fields; keys that are never reused; condition and sort rules; and the conversion
 * of written values to each field's type. Failures are checked by the number errorOf returns, so
 * each expected number is part of the behaviour under test.
 */
#include "platform/db/recordset.h"

#include <cmath>
#include <functional>
#include <vector>

#include "platform/db/db_error.h"
#include "platform/db/test_table.h"

namespace cantivo::db {
namespace {

using testing::DbTest;
using testing::errorOf;
using testing::kPlain;
using testing::kRows;

// Both helpers open their own Recordset, so each sees the table as it stands at the call, not
// through a cursor a test already holds.
class RecordsetTest : public DbTest {
 protected:
  // Adds one row per y value; bak and p as given. Returns the keys.
  std::vector<std::int64_t> addRows(const std::vector<double>& ys, int p = 0,
                                    const Value& bak = Value()) {
    // Limited to one row because this cursor only adds rows; what it selects is never read.
    Recordset rs(db(), kRows, Query().top(1));
    std::vector<std::int64_t> keys;
    for (double y : ys) {
      rs.addNew();
      rs.set("y", y);
      rs.set("p", p);
      // Without this, bak keeps its default, and rows added that way read bak as null, which the
      // null cases in the condition test rely on.
      if (!bak.isNull()) rs.set("bak", bak);
      rs.update();
      // Keys are collected in the order the rows were added, and later tests compare whole walks
      // against that order.
      keys.push_back(*rs.lastModified());
    }
    return keys;
  }

  // Walks the whole set from its first row, so the result shows both which rows a query selects
  // and their order.
  std::vector<std::int64_t> keysOf(Query q) {
    Recordset rs(db(), kRows, std::move(q));
    std::vector<std::int64_t> keys;
    for (; !rs.eof(); rs.moveNext()) keys.push_back(rs.key());
    return keys;
  }
};

// Each row is pushed out of the filter and past every other row in y order while the walk is still
// under way. The walk must still visit the four rows once each, in their opening order, so
// membership and order are those taken at open. Only requery rebuilds the set, and then it finds
// no row with p 0.
TEST_F(RecordsetTest, WalkThatRewritesTheFilterAndSortFieldsVisitsEachRowOnce) {
  const auto keys = addRows({100, 200, 300, 400});
  Recordset rs(db(), kRows, Query().where("p", Op::kEq, 0).orderBy("y"));
  std::vector<std::int64_t> visited;
  while (!rs.eof()) {
    visited.push_back(rs.key());
    rs.edit();
    // Moves the row out of the filter and to the end of the order.
    rs.set("p", 1);
    rs.set("y", rs.value("y").toDouble() + 1000);
    rs.update();
    rs.moveNext();
  }
  EXPECT_EQ(visited, keys);
  EXPECT_TRUE(keysOf(Query().where("p", Op::kEq, 0)).empty());
  rs.requery();
  EXPECT_TRUE(rs.eof());
}

TEST_F(RecordsetTest, RowDeletedElsewhereErrorsOnAccessAndMoveNextGoesOn) {
  const auto keys = addRows({1, 2, 3});
  Recordset walk(db(), kRows);
  Recordset other(db(), kRows, Query().where("bh", Op::kEq, keys[1]));
  other.remove();

  // walk starts on keys[0]; this move lands on keys[1], which other has just removed.
  walk.moveNext();
  // The cursor may stand on a row removed through another Recordset, but reading or editing it
  // raises 3167, while moving on is still allowed.
  EXPECT_EQ(errorOf([&] { walk.value("y"); }), 3167);
  EXPECT_EQ(errorOf([&] { walk.edit(); }), 3167);
  walk.moveNext();
  EXPECT_EQ(walk.key(), keys[2]);
  EXPECT_EQ(walk.value("y").toDouble(), 3);
}

TEST_F(RecordsetTest, RemoveKeepsTheDeletedRowCurrentUntilTheNextMove) {
  const auto keys = addRows({1, 2, 3});
  Recordset rs(db(), kRows);
  rs.moveNext();
  rs.remove();
  EXPECT_FALSE(rs.eof());
  EXPECT_EQ(errorOf([&] { rs.value("y"); }), 3167);
  // The count drops at once, even though the removed row is still current.
  EXPECT_EQ(rs.recordCount(), 2);
  rs.moveNext();
  EXPECT_EQ(rs.key(), keys[2]);
  // From keys[2], one step back goes straight to keys[0], stepping over the removed keys[1].
  rs.movePrevious();
  EXPECT_EQ(rs.key(), keys[0]) << "a move skips the row deleted here";
  EXPECT_EQ(keysOf(Query()), (std::vector<std::int64_t>{keys[0], keys[2]}));
}

// remove leaves the cursor in place, so moveNext is what advances it; after the third row it
// reaches eof with the table empty.
TEST_F(RecordsetTest, DeletingEveryRowInAWalkEndsAtEof) {
  addRows({1, 2, 3});
  Recordset rs(db(), kRows);
  while (!rs.eof()) {
    rs.remove();
    rs.moveNext();
  }
  EXPECT_EQ(rs.recordCount(), 0);
  EXPECT_TRUE(keysOf(Query()).empty());
}

TEST_F(RecordsetTest, NoCurrentRecordOnAnEmptySelect) {
  addRows({1});
  Recordset rs(db(), kRows, Query().where("p", Op::kEq, 99));
  EXPECT_TRUE(rs.eof());
  EXPECT_TRUE(rs.bof());
  EXPECT_EQ(rs.recordCount(), 0);
  const std::vector<std::pair<const char*, std::function<void()>>> ops = {
      {"value", [&] { rs.value("y"); }},   {"key", [&] { rs.key(); }},
      {"edit", [&] { rs.edit(); }},        {"remove", [&] { rs.remove(); }},
      {"moveNext", [&] { rs.moveNext(); }}, {"movePrevious", [&] { rs.movePrevious(); }},
      {"moveFirst", [&] { rs.moveFirst(); }}, {"moveLast", [&] { rs.moveLast(); }},
  };
  // With no rows, eof and bof are both true, and every listed call raises 3021, including
  // moveFirst and moveLast, which have no row to land on.
  for (const auto& [name, op] : ops) EXPECT_EQ(errorOf(op), 3021) << name;
}

// From the first of two rows, two moves reach eof, and moveFirst then movePrevious reaches bof.
// Both positions act as having no current row, and moving further the same way raises 3021.
TEST_F(RecordsetTest, NoCurrentRecordPastEitherEnd) {
  addRows({1, 2});
  Recordset rs(db(), kRows);
  rs.moveNext();
  rs.moveNext();
  EXPECT_TRUE(rs.eof());
  EXPECT_EQ(errorOf([&] { rs.value("y"); }), 3021);
  EXPECT_EQ(errorOf([&] { rs.moveNext(); }), 3021);
  rs.moveFirst();
  rs.movePrevious();
  EXPECT_TRUE(rs.bof());
  EXPECT_EQ(errorOf([&] { rs.edit(); }), 3021);
  EXPECT_EQ(errorOf([&] { rs.movePrevious(); }), 3021);
}

TEST_F(RecordsetTest, AddNewLeavesUnassignedFieldsAtTheirDefaults) {
  Recordset rs(db(), kRows, Query().top(1));
  rs.addNew();
  // The key is assigned by addNew and readable before update; after update, lastModified reports
  // that same key.
  const std::int64_t key = rs.value("bh").toInt();
  EXPECT_GT(key, 0) << "the key is known right after AddNew";
  EXPECT_EQ(rs.value("fb"), Value(false));
  EXPECT_TRUE(rs.value("exp").isNull());
  rs.set("draw", "L<p>1");
  rs.update();
  EXPECT_EQ(rs.lastModified(), key);

  rs.moveLast();  // the new row joined the set at its end
  EXPECT_EQ(rs.key(), key);
  EXPECT_EQ(rs.value("draw").toText(), "L<p>1");
  // Fields never set read their defaults: y and t read the 0 given in kRowFields, fb reads false,
  // and the text fields, which have no default, stay null.
  EXPECT_EQ(rs.value("y"), Value(0.0));
  EXPECT_EQ(rs.value("t"), Value(0));
  EXPECT_EQ(rs.value("fb"), Value(false));
  EXPECT_TRUE(rs.value("bak").isNull());
  EXPECT_TRUE(rs.value("exp").isNull());

  // tract has no autonumber field, and q still comes back as 7, the default given in kPlainFields.
  Recordset plain(db(), kPlain);
  plain.addNew();
  plain.set("n", "Piano");
  plain.update();
  plain.moveLast();
  EXPECT_EQ(plain.value("q"), Value(7)) << "column default of a table without a key";
}

TEST_F(RecordsetTest, AddNewKeepsTheCurrentRow) {
  const auto keys = addRows({1, 2});
  Recordset rs(db(), kRows);
  rs.addNew();
  rs.update();
  // Updating an added row does not move the cursor: it stays on keys[0], while the count already
  // includes the new row.
  EXPECT_EQ(rs.key(), keys[0]);
  EXPECT_EQ(rs.recordCount(), 3);
}

TEST_F(RecordsetTest, UpdateWritesOnlyAssignedFields) {
  const auto keys = addRows({10});
  Recordset a(db(), kRows);
  Recordset b(db(), kRows);
  a.edit();
  a.set("bak", "JJ");
  b.edit();
  b.set("y", 55);
  b.update();
  a.update();  // must not write back the y it read before b's change
  Recordset check(db(), kRows);
  // Both changes survive because each update writes only the fields that its own edit set.
  EXPECT_EQ(check.value("y").toDouble(), 55);
  EXPECT_EQ(check.value("bak").toText(), "JJ");
}

TEST_F(RecordsetTest, EditReadsItsBufferAndAMoveDiscardsIt) {
  addRows({1, 2});
  Recordset rs(db(), kRows);
  rs.edit();
  rs.set("y", 9);
  EXPECT_EQ(rs.value("y").toDouble(), 9);
  // Moving away and back drops the unwritten 9, and the row reads its stored y of 1 again.
  rs.moveNext();
  rs.moveFirst();
  EXPECT_EQ(rs.value("y").toDouble(), 1);
  rs.edit();
  rs.set("y", 9);
  rs.cancelUpdate();
  EXPECT_EQ(rs.value("y").toDouble(), 1);
  // cancelUpdate ends edit mode, so update with nothing pending raises 3020, the same number as a
  // set outside edit.
  EXPECT_EQ(errorOf([&] { rs.update(); }), 3020);
}

TEST_F(RecordsetTest, WritesOutsideEditAndToTheKeyAreRefused) {
  addRows({1});
  Recordset rs(db(), kRows);
  EXPECT_EQ(errorOf([&] { rs.set("y", 1); }), 3020);
  rs.edit();
  // bh is the autonumber key and is refused even in edit mode; an unknown name raises 3265 on both
  // write and read.
  EXPECT_EQ(errorOf([&] { rs.set("bh", 5); }), 3164);
  EXPECT_EQ(errorOf([&] { rs.set("nosuch", 5); }), 3265);
  EXPECT_EQ(errorOf([&] { rs.value("nosuch"); }), 3265);
}

TEST_F(RecordsetTest, KeyIsNotReusedAfterDeletingTheHighest) {
  const auto keys = addRows({1, 2, 3});
  {
    Recordset rs(db(), kRows, Query().where("bh", Op::kEq, keys[2]));
    rs.remove();
  }
  // Deleting keys[2], the highest key, and adding again gives a larger key rather than handing
  // keys[2] out a second time.
  EXPECT_GT(addRows({4})[0], keys[2]);

  Recordset all(db(), kRows);
  while (!all.eof()) {
    all.remove();
    all.moveNext();
  }
  // The same file is closed and reopened through the fixture's optional, so the next key must come
  // from what the file itself kept.
  file->close();
  file.emplace(Database::open(path));
  EXPECT_GT(addRows({5})[0], keys[2] + 1) << "the highest key survives reopening an emptied table";
}

TEST_F(RecordsetTest, TwoPendingAddsGetDistinctKeys) {
  Recordset a(db(), kRows);
  Recordset b(db(), kRows);
  a.addNew();
  b.addNew();
  // Each addNew reserves its key before update, so two pending adds never share one; updating them
  // in reverse order still stores both rows.
  EXPECT_NE(a.value("bh").toInt(), b.value("bh").toInt());
  b.update();
  a.update();
  EXPECT_EQ(keysOf(Query()).size(), 2u);
}

TEST_F(RecordsetTest, OrderAlwaysEndsWithTheKey) {
  const auto k = addRows({300, 100, 300, 100});
  EXPECT_EQ(keysOf(Query()), k);
  // k holds the keys for y values 300, 100, 300, 100. Ascending y gives k1, k3, k0, k2, and
  // descending gives k0, k2, k1, k3. Within equal y the key stays ascending in both directions,
  // and with no order given the key alone sorts the rows.
  EXPECT_EQ(keysOf(Query().orderBy("y")), (std::vector<std::int64_t>{k[1], k[3], k[0], k[2]}));
  EXPECT_EQ(keysOf(Query().orderBy("y", true)), (std::vector<std::int64_t>{k[0], k[2], k[1], k[3]}));
  EXPECT_EQ(keysOf(Query().orderBy("y", true).top(1)), (std::vector<std::int64_t>{k[0]}));
  // The filter keeps k1 and k3, whose equal y ties them; the key puts k1 first, and top(1) keeps
  // only that row.
  EXPECT_EQ(keysOf(Query().where("y", Op::kLt, 200).orderBy("y", true).top(1)),
            (std::vector<std::int64_t>{k[1]}));
}

TEST_F(RecordsetTest, ConditionsCompareAsTheOriginalEngine) {
  // Five rows with y 1 to 5: nul has no bak, nul and bc have p 0, and the other three have p 1.
  const std::int64_t nul = addRows({1})[0];
  const std::int64_t bc = addRows({2}, 0, "BC")[0];
  const std::int64_t link = addRows({3}, 1, "LINKhttp://a")[0];
  const std::int64_t pct = addRows({4}, 1, "50%x")[0];
  const std::int64_t num = addRows({5}, 1, "50ax")[0];
  using Keys = std::vector<std::int64_t>;
  struct Case {
    const char* name;
    Query query;
    Keys expected;
  };
  // = compares text without regard to case, and neither <> nor = against null ever matches a null
  // field; only kIsNull finds one. In kLike, * and ? are wildcards while % is an ordinary
  // character. Text is converted for numeric fields, and a value holding quotes is matched as
  // plain text, finding nothing.
  const Case cases[] = {
      {"= ignores case", Query().where("bak", Op::kEq, "bc"), {bc}},
      {"<> skips null", Query().where("bak", Op::kNe, "BC"), {link, pct, num}},
      {"= null matches nothing", Query().where("bak", Op::kEq, Value()), {}},
      {"is null", Query().where("bak", Op::kIsNull), {nul}},
      {"like star", Query().where("bak", Op::kLike, "link*"), {link}},
      {"like keeps % literal", Query().where("bak", Op::kLike, "50%*"), {pct}},
      {"like question mark", Query().where("bak", Op::kLike, "50?x"), {pct, num}},
      {"and of two", Query().where("p", Op::kEq, 1).where("y", Op::kGe, 4), {pct, num}},
      {"number given as text", Query().where("p", Op::kEq, "1").where("y", Op::kLe, "3"), {link}},
      {"quote in a value is data", Query().where("bak", Op::kEq, "x' OR '1'='1"), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(keysOf(c.query), c.expected) << c.name;
  // Conditions only read, so all five rows are still present.
  EXPECT_EQ(keysOf(Query()).size(), 5u);

  // For both where and orderBy, a name must be a column of the table as a whole, whatever else its
  // text holds; text that cannot become a number for p raises 13.
  EXPECT_EQ(errorOf([&] { keysOf(Query().where("nosuch", Op::kEq, 1)); }), 3265);
  EXPECT_EQ(errorOf([&] { keysOf(Query().orderBy("y\" DESC --")); }), 3265);
  EXPECT_EQ(errorOf([&] { keysOf(Query().where("p", Op::kEq, "one")); }), 13);
}

TEST_F(RecordsetTest, WrittenValuesTakeTheFieldKind) {
  // A single row is added and rewritten case by case, so each case starts from whatever the last
  // successful case left.
  Recordset rs(db(), kRows, Query().top(1));
  rs.addNew();
  rs.update();
  rs.moveLast();
  struct Case {
    const char* field;
    Value written;
    Value read;  // null: the write raises `error`
    int error;
  };
  // t is 16-bit: 32767 and -32768 fit, and 32768 raises 3349. Halves round to the even neighbour
  // (2.5 to 2, 3.5 to 4, -2.5 to -2), and text is trimmed before conversion; text that is not a
  // number, even empty, raises 3421. k holds 0 to 255, fc overflows at 2^31, and y keeps single
  // precision, so 0.1 reads back as 0.1f widened. fb takes any non-zero number or "True" as true
  // and null as false.
  const Case cases[] = {
      {"t", 32767, 32767, 0},
      {"t", -32768, -32768, 0},
      {"t", 32768, {}, 3349},
      {"t", 2.5, 2, 0},
      {"t", 3.5, 4, 0},
      {"t", -2.5, -2, 0},
      {"t", " 12 ", 12, 0},
      {"t", "abc", {}, 3421},
      {"t", "", {}, 3421},
      {"k", 255, 255, 0},
      {"k", 256, {}, 3349},
      {"k", -1, {}, 3349},
      {"fc", 16777215, 16777215, 0},
      {"fc", 2147483648.0, {}, 3349},
      {"y", 0.1, static_cast<double>(0.1f), 0},
      {"y", "2.25", 2.25, 0},
      {"y", 1e39, {}, 3349},
      {"fb", true, true, 0},
      {"fb", 5, true, 0},
      {"fb", "True", true, 0},
      {"fb", 0, false, 0},
      {"fb", Value(), false, 0},
      {"fb", "maybe", {}, 3421},
      {"bak", 12, "12", 0},
      {"bak", 0.5, "0.5", 0},
      {"bak", Value(), Value(), 0},
  };
  for (const Case& c : cases) {
    rs.edit();
    const int err = errorOf([&] { rs.set(c.field, c.written); });
    EXPECT_EQ(err, c.error) << c.field << " <- " << c.written.toText();
    if (err != 0) {
      // The failed set left the edit open; cancelling it lets the next case's edit start clean.
      rs.cancelUpdate();
      continue;
    }
    rs.update();
    EXPECT_EQ(rs.value(c.field), c.read) << c.field << " <- " << c.written.toText();
  }
  // True is stored as -1, so an equality on -1 finds it.
  rs.edit();
  rs.set("fb", 7);
  rs.update();
  // The table holds only the row added at the start, and its fb was false before the 7, so each
  // count of 1 comes from this write.
  EXPECT_EQ(keysOf(Query().where("fb", Op::kEq, -1)).size(), 1u);
  EXPECT_EQ(keysOf(Query().where("fb", Op::kEq, true)).size(), 1u);
}

TEST_F(RecordsetTest, AnyNonZeroStoredInAYesNoFieldReadsTrue) {
  // The same table seen with fc as a yes/no field, as a file written by another tool.
  static constexpr FieldDef kFlagFields[] = {{"bh", FieldType::kAutoNumber}, {"fc", FieldType::kBoolean}};
  static const TableDef kFlags{"mem", kFlagFields};
  // Each pass writes through kRows, where fc is a long, then reads the same row through kFlags,
  // which declares fc as yes/no: 1, 5 and -1 read true, and only 0 reads false.
  for (int stored : {1, 5, -1, 0}) {
    Recordset rs(db(), kRows, Query().top(1));
    rs.addNew();
    rs.set("fc", stored);
    rs.update();
    // The bh filter selects just the row written above, so the first row of flags is that row.
    Recordset flags(db(), kFlags, Query().where("bh", Op::kEq, *rs.lastModified()));
    EXPECT_EQ(flags.value("fc"), Value(stored != 0)) << stored;
  }
}

TEST_F(RecordsetTest, MoveToKeyFindsOnlyMembersOfTheSet) {
  const auto keys = addRows({1, 2, 3});
  // The set holds only keys[1] and keys[2]; moveToKey reports whether a key is a member and, when
  // it is not, leaves the cursor where it was.
  Recordset rs(db(), kRows, Query().where("y", Op::kGe, 2));
  EXPECT_TRUE(rs.moveToKey(keys[2]));
  EXPECT_EQ(rs.value("y").toDouble(), 3);
  EXPECT_FALSE(rs.moveToKey(keys[0]));
  EXPECT_EQ(rs.key(), keys[2]);
}

TEST_F(RecordsetTest, ReopeningPointsTheCursorAtAnotherTable) {
  addRows({1});
  Recordset rs(db(), kRows);
  // open points the cursor at another table definition. tract starts empty, so the cursor is at
  // eof, and y, a field of mem alone, is unknown afterwards.
  rs.open(kPlain);
  EXPECT_TRUE(rs.eof());
  rs.addNew();
  rs.set("n", "Flute");
  rs.update();
  rs.moveFirst();
  EXPECT_EQ(rs.value("n").toText(), "Flute");
  EXPECT_EQ(errorOf([&] { rs.value("y"); }), 3265);
  // Opening mem again with a query selects just the one row whose y is 1.
  rs.open(kRows, Query().where("y", Op::kEq, 1));
  EXPECT_EQ(rs.recordCount(), 1);
}

TEST_F(RecordsetTest, ClosedDatabaseInvalidatesItsRecordsets) {
  addRows({1});
  Recordset rs(db(), kRows);
  // After the fixture's database is closed, every later use of a Recordset opened on it raises
  // 3420, even addNew.
  db().close();
  EXPECT_EQ(errorOf([&] { rs.value("y"); }), 3420);
  EXPECT_EQ(errorOf([&] { rs.moveNext(); }), 3420);
  EXPECT_EQ(errorOf([&] { rs.addNew(); }), 3420);
}

}  // namespace
}  // namespace cantivo::db
