#include "document/open/tab_state.h"

#include <ostream>

#include <gtest/gtest.h>

#include "document/open/open_documents_fixture.h"
#include "document/open/tab_strip_model.h"

namespace cantivo::document {
namespace {

struct Parse {
  const char* text;
  int position, top, highest;
  bool redo, undo;
  int modified;
  int page;  // -1: none
};

void PrintTo(const Parse& p, std::ostream* os) { *os << '"' << p.text << '"'; }

class TabStateParseTest : public ::testing::TestWithParam<Parse> {};

TEST_P(TabStateParseTest, Fields) {
  const Parse& p = GetParam();
  const TabState s = HuanYuanCanShu(QString::fromUtf8(p.text));
  EXPECT_EQ(s.undo.UndoPosition, p.position);
  EXPECT_EQ(s.undo.UndoTop, p.top);
  EXPECT_EQ(s.undo.highestWritten, p.highest);
  EXPECT_EQ(s.undo.redoEnabled, p.redo);
  EXPECT_EQ(s.undo.undoEnabled, p.undo);
  EXPECT_EQ(s.DocModified, p.modified);
  EXPECT_EQ(s.pageIndex.value_or(-1), p.page);
}

INSTANTIATE_TEST_SUITE_P(
    Strings, TabStateParseTest,
    ::testing::Values(
        Parse{"0,0,False,False,0,", 0, 0, -1, false, false, 0, -1},
        Parse{"", 0, 0, -1, false, false, 0, -1},
        Parse{"3,5,True,True,1,2,24,", 3, 5, 24, true, true, 1, 2},
        // Only "False" disables; integer parts of numbers.
        Parse{"2.7,4.2,x,false,1,", 2, 4, 3, true, true, 1, -1},
        // Without the highest snapshot, the top bounds it: every position below it was written.
        Parse{"6,9,True,True,1,", 6, 9, 8, true, true, 1, -1},
        // A highest below what the top proves is not believed.
        Parse{"6,9,True,True,1,,2,", 6, 9, 8, true, true, 1, -1},
        // A short string keeps the start values for the missing fields.
        Parse{"4", 4, 0, 3, false, false, 0, -1},
        // Damaged fields keep the start values.
        Parse{"-3,abc,False,False,zz,-1,1e99,", 0, 0, -1, false, false, 0, -1}));

TEST(TabStateTest, TextRoundTrips) {
  TabState s;
  s.undo.UndoPosition = 7;
  s.undo.UndoTop = 9;
  s.undo.highestWritten = 30;
  s.undo.undoEnabled = true;
  s.undo.redoEnabled = true;
  s.DocModified = 1;
  EXPECT_EQ(tabStateText(s), "7,9,True,True,1,,30,");
  EXPECT_EQ(HuanYuanCanShu(tabStateText(s)), s);
  s.pageIndex = 4;
  EXPECT_EQ(tabStateText(s), "7,9,True,True,1,4,30,");
  EXPECT_EQ(HuanYuanCanShu(tabStateText(s)), s);
  EXPECT_EQ(HuanYuanCanShu(tabStateText(TabState{})), TabState{});
}

// The ring bound survives a tab switch: after 25 edits and 15 undos the oldest snapshot held
// is still 6, which the top alone (10) could not tell.
TEST(TabStateTest, KeepsTheRingBoundAcrossASwitch) {
  TabState s;
  s.undo.UndoPosition = 10;
  s.undo.UndoTop = 25;
  s.undo.highestWritten = 25;
  const TabState back = HuanYuanCanShu(tabStateText(s));
  EXPECT_EQ(back.undo.floor(), 6);
}

TEST(TabCaptionTest, LastTenCharacters) {
  EXPECT_EQ(tabCaption("/home/u/Long Song.cvd"), "..g Song.cvd");
  EXPECT_EQ(tabCaption("a.cvd"), "..a.cvd");
  EXPECT_EQ(tabCaption("0123456789"), "..0123456789");
  EXPECT_EQ(tabCaption(""), "..");
}

TEST(TabStripModelTest, GroupsOfFive) {
  QStringList entries;
  for (int i = 0; i < 7; ++i) entries << QStringLiteral("/d/doc%1.cvd").arg(i);
  TabStripView first = OpenMutilFile(entries, 0, 2);
  for (int k = 0; k < kTabsPerGroup; ++k) {
    EXPECT_TRUE(first.labels[k].visible) << k;
    EXPECT_EQ(first.labels[k].toolTip, entries[k]);
    EXPECT_EQ(first.labels[k].current, k == 2);
  }
  EXPECT_EQ(first.currentSlot, 2);

  TabStripView second = OpenMutilFile(entries, 1, 6);
  EXPECT_EQ(second.labels[0].caption, "..d/doc5.cvd");
  EXPECT_TRUE(second.labels[1].current);
  EXPECT_FALSE(second.labels[2].visible);
  EXPECT_EQ(second.currentSlot, 1);

  EXPECT_EQ(OpenMutilFile(entries, 2, 0).currentSlot, -1);
  EXPECT_FALSE(OpenMutilFile(entries, 2, 0).labels[0].visible);
  EXPECT_FALSE(OpenMutilFile(entries, -1, 0).labels[0].visible);
  EXPECT_EQ(lastTabGroup(5), 0);
  EXPECT_EQ(lastTabGroup(6), 1);
  EXPECT_EQ(lastTabGroup(0), 0);
}

}  // namespace
}  // namespace cantivo::document
