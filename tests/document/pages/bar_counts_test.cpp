/*
 * Tests the per-page bar count records: rows tagged "BC" whose datap holds "count,x,border," and
 * whose fn and fs fields hold the bar number font. GetPageBar counts a page's bars from its tagged
 * notation records. CountBar rewrites one BC record per page, UpdatePageBar edits or creates one,
 * and GetCurBars adds up the counts of earlier pages and loads the page's font settings. Each test
 * runs on the fixture's copied document and reads rows back through column().
 */
#include "document/pages/bar_counts.h"

#include <ostream>

#include <gtest/gtest.h>

#include "document/pages/bar_moving.h"
#include "document/pages/pages_fixture.h"

namespace cantivo::document {

// Declared in cantivo::document rather than the unnamed namespace so that argument-dependent
// lookup finds it and failed comparisons print the three fields.
void PrintTo(const BarNumberSettings& s, std::ostream* os) {
  *os << '{' << s.fontName << ", " << s.fontSize << ", " << s.BarShowBorder << '}';
}

namespace {

using testing::Rec;

// A notation line on the given page with the Rec defaults; exp stays null unless it is passed.
Rec score(int page, const char* text, const char* exp = nullptr) {
  Rec r;
  r.page = page;
  r.datap = text;
  if (exp) r.exp = exp;
  return r;
}

// A bar count record: tag "BC", not a note, datap in the "count,x,border," form.
Rec barCount(int page, const char* datap) {
  Rec r;
  r.page = page;
  r.note = false;
  r.datap = datap;
  r.bak = "BC";
  return r;
}

db::Query barCountsOf(int page) {
  return db::Query().where("bak", db::Op::kEq, "BC").where("p", db::Op::kEq, page);
}

class BarCountsTest : public testing::DocumentFixture {
 protected:
  BarNumberSettings settings;
};

TEST_F(BarCountsTest, PageBarsCountOnlyTaggedNotationRecords) {
  add(score(0, "1 2 /3 4 /"));                 // 2
  add(score(0, "1 /\r\n1 /2 /3 /"));           // 3: the longest voice
  add(score(0, "1 /2 /", "0,0,"));             // bars not counted
  Rec untagged = score(0, "1 /2 /3 /4 /");
  untagged.bak.reset();
  add(untagged);                               // null tag: not selected
  Rec text = score(0, "1 /2 /");
  text.t = 0;
  text.note = false;
  add(text);                                   // plain text
  add(barCount(0, "9,-1,0,"));
  add(score(1, "1 /2 /"));                     // another page
  // Page 0 totals 2 + 3 = 5, taking the longest voice of each counted record. The "0,0," exp, the
  // null tag, the plain text and the BC record add nothing, and the stored 9 is not read. Page 2
  // has no records and counts 0.
  EXPECT_EQ(GetPageBar(*cursor, 0), 5);
  EXPECT_EQ(GetPageBar(*cursor, 1), 2);
  EXPECT_EQ(GetPageBar(*cursor, 2), 0);
}

TEST_F(BarCountsTest, CountBarLeavesOneFreshRecordPerPage) {
  add(score(0, "1 2 /3 4 /"));
  add(barCount(0, "7,120,1,"));
  add(barCount(0, "3,-1,0,"));  // a duplicate
  add(score(2, "1 /2 /3 /"));
  // Page 0's two BC records collapse into one, with the fresh count 2, x reset to -1 and border 0.
  // Page 1 has no notation yet still gets "0,-1,0,", and page 2 gets 3. The settings take the
  // passed font name and size 8.
  CountBar(*cursor, 3, settings, "Noto Sans");
  EXPECT_EQ(settings, (BarNumberSettings{"Noto Sans", 8, false}));
  for (int page = 0; page < 3; ++page) {
    SCOPED_TRACE(page);
    const auto data = column("datap", barCountsOf(page));
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[0], std::vector<std::string>({"2,-1,0,", "0,-1,0,", "3,-1,0,"})[page]);
  }
  cursor->open(memTable(), barCountsOf(2));
  // The rewritten record stores t 1, the passed font name and size 8, and is not a note.
  EXPECT_EQ(cursor->value("t").toInt(), 1);
  EXPECT_EQ(cursor->value("fn").toText(), "Noto Sans");
  EXPECT_EQ(cursor->value("fs").toInt(), 8);
  EXPECT_FALSE(cursor->value("note").toBool());
}

TEST_F(BarCountsTest, UpdateKeepsStoredXAndCountForMinusOne) {
  add(barCount(1, "5,350,0,"));
  settings = {"Serif", 12, true};
  // A count of -1 keeps the stored 5 and x 350; only the border changes, to 1 from the settings.
  // The explicit 6 then replaces the count, and font size 12 is written as well.
  UpdatePageBar(*cursor, 1, -1, settings, "Sys");
  EXPECT_EQ(column("datap", barCountsOf(1)), std::vector<std::string>{"5,350,1,"});
  UpdatePageBar(*cursor, 1, 6, settings, "Sys");
  EXPECT_EQ(column("datap", barCountsOf(1)), std::vector<std::string>{"6,350,1,"});
  EXPECT_EQ(column("fs", barCountsOf(1)), std::vector<std::string>{"12"});
}

// Without a record, -1 stores the page's real count rather than a negative one.
TEST_F(BarCountsTest, NewRecordFromMinusOneTakesThePagesCount) {
  add(score(0, "1 /2 /3 /"));
  settings.fontSize = 0;
  // With no BC record and size 0, the page's own count of 3 is stored with x -1. The settings come
  // back with the passed name and size 8.
  UpdatePageBar(*cursor, 0, -1, settings, "Sys");
  EXPECT_EQ(column("datap", barCountsOf(0)), std::vector<std::string>{"3,-1,0,"});
  EXPECT_EQ(settings, (BarNumberSettings{"Sys", 8, false}));
}

TEST_F(BarCountsTest, BarsBeforeAPageAndItsFont) {
  add(barCount(0, "3,-1,0,"));
  add(barCount(1, "4,-1,0,"));
  Rec third = barCount(2, "5,200,1,");
  add(third);
  cursor->open(memTable(), barCountsOf(2));
  cursor->edit();
  cursor->set("fn", "Arial");
  cursor->set("fs", 10);
  cursor->update();
  add(barCount(3, "junk"));
  settings = {"Before", 9, true};
  // Sums the counts of BC records on earlier pages: page 5 gives 3 + 4 + 5 + 0 = 12, where "junk"
  // reads as 0, and page 2 gives 3 + 4 = 7. Settings are replaced only from a BC record on the
  // asked page: page 2 gives Arial, 10 and border 1, and page 0 gives an empty font, 0 and no
  // border.
  EXPECT_EQ(GetCurBars(*cursor, 5, settings), 12);
  EXPECT_EQ(settings, (BarNumberSettings{"Before", 9, true}));  // no record on page 5
  EXPECT_EQ(GetCurBars(*cursor, 0, settings), 0);
  EXPECT_EQ(settings, (BarNumberSettings{"", 0, false}));
  EXPECT_EQ(GetCurBars(*cursor, 2, settings), 7);
  EXPECT_EQ(settings, (BarNumberSettings{"Arial", 10, true}));
  EXPECT_EQ(GetCurBars(*cursor, 4, settings), 12);
}

TEST_F(BarCountsTest, BarCountRecordsNeverJoinTheScoreLineChain) {
  const std::int64_t first = add(score(0, "1 /2 /"));
  CountBar(*cursor, 1, settings, "Sys");
  add(score(0, "3 /"));
  // The BC record added between the two score lines is skipped, so the chain from the first holds
  // just the two lines.
  EXPECT_EQ(scoreLineChain(*cursor, first, 1).size(), 2u);
}

TEST(BarCountDataTest, ParsesLooseFields) {
  // The count is read as a leading integer, so "7abc" gives 7 and a non-digit start gives 0.
  // Missing fields read as empty, and encode writes the border as "1" or "0".
  EXPECT_EQ(BarCountData::parse("12,-1,1,").count, 12);
  EXPECT_TRUE(BarCountData::parse("12,-1,1,").border);
  EXPECT_EQ(BarCountData::parse("").count, 0);
  EXPECT_EQ(BarCountData::parse("").x, "");
  EXPECT_EQ(BarCountData::parse("7abc").count, 7);
  EXPECT_EQ(BarCountData::parse("x,5,").count, 0);
  EXPECT_EQ((BarCountData{4, "90", true}).encode(), "4,90,1,");
}

}  // namespace
}  // namespace cantivo::document
