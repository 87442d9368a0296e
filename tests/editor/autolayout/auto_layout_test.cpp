/*
 * Tests mnueditauto with the fixture itself as its AutoLayoutStore: flags and counters play the
 * editor, each test sets the dialog's answer, and rows are read and written through
 * RecordsFlowRows over a real working copy. The tests fix the order of steps: editable and gate
 * checks come first; then the page is redrawn and a snapshot taken; then the dialog opens with a
 * width taken from the page's lines; only after that are rows flowed, written and redrawn and the
 * page list updated. Only the layer 1 and 2 rows with real boxes move.
 */
#include "editor/autolayout/auto_layout.h"

#include <gtest/gtest.h>

#include "document/records/records_fixture.h"

namespace cantivo::editor {
namespace {

using document::records_testing::Row;

// The command over a real working copy; the dialog answers with a scope set by the test.
class AutoLayoutTest : public document::records_testing::RecordsTest, public AutoLayoutStore {
 protected:
  bool DocEditable() const override { return editable; }
  bool DoTxttemp() override { return gate; }
  void resetAndRedraw() override { ++resets; }
  int currentPage() const override { return page; }
  int pageListCount() const override { return pages; }
  FlowPage pageSize() const override { return {.widthTwips = 11906, .heightTwips = 16838}; }
  std::vector<FlowRow> flowRows(int first, int last) override { return RecordsFlowRows(*cursor).read(first, last); }
  // Records the width the dialog opened with and the snapshot count at that moment; on any answer
  // but kCancelled it replaces the settings with chosen.
  FlowScope askSettings(AutoLayoutSettings& s) override {
    openedWidth = s.autoWidthTwips;
    snapshotsAtDialog = snapshots;
    if (answer != FlowScope::kCancelled) s = chosen;
    return answer;
  }
  bool undoSave() override {
    ++snapshots;
    return true;
  }
  bool writeRows(const std::vector<FlowRow>& rows) override { return RecordsFlowRows(*cursor).write(rows); }
  void printdata() override { ++redraws; }
  void UpdatePageLst() override { ++pageLists; }
  void showMessage(const QString& key, const QString& title) override {
    messages.push_back((key + "|" + title).toStdString());
  }

  std::string box(document::RecordId id) {
    return field(id, "x") + "," + field(id, "y") + "," + field(id, "w") + "," + field(id, "h") + " p" +
           field(id, "p");
  }

  bool editable = true, gate = true;
  int page = 0, pages = 2;
  FlowScope answer = FlowScope::kCurrentPage;
  AutoLayoutSettings chosen{.autoWidthTwips = 10000, .gapTwips = {500, 500, 500, 500}};
  AutoLayoutSettings kept;
  double openedWidth = -1;
  int resets = 0, snapshots = 0, redraws = 0, pageLists = 0, snapshotsAtDialog = -1;
  std::vector<std::string> messages;
};

// The widest line is the score, from 900 to 9900, so the dialog opens at 9000. The chosen width of
// 10000 on an 11906 page gives left 953 and right 10953. The lyric then starts at the score's
// bottom 2000 plus the 500 gap, and its height of 300 is kept. The layer-1 row with bak set and a
// zero box stays put, and kept ends up holding the chosen settings.
TEST_F(AutoLayoutTest, FlowsScoreAndLyricLinesAndLeavesTheOthers) {
  const auto score = add({.t = 1, .x = 900, .y = 1000, .w = 9900, .h = 2000});
  const auto lyric = add({.t = 2, .x = 900, .y = 2900, .w = 5900, .h = 3200});
  const auto title = add({.t = 0, .x = 10, .y = 20, .w = 30, .h = 40});
  const auto symbol = add({.t = 3, .x = 50, .y = 2100, .w = 60, .h = 2200});
  const auto bars = add({.t = 1, .x = 0, .y = 0, .w = 0, .h = 0, .bak = "BC"});
  EXPECT_EQ(mnueditauto(kept, *this), AutoLayoutResult::kFlowed);
  EXPECT_EQ(openedWidth, 9000);  // the widest line of the page
  EXPECT_EQ(box(score), "953,1000,10953,2000 p0");
  EXPECT_EQ(box(lyric), "953,2500,10953,2800 p0");
  EXPECT_EQ(field(score, "draw"), "");
  EXPECT_EQ(box(title), "10,20,30,40 p0");
  EXPECT_EQ(box(symbol), "50,2100,60,2200 p0");
  EXPECT_EQ(box(bars), "0,0,0,0 p0");
  EXPECT_EQ(field(bars, "draw"), "cached");
  EXPECT_EQ(snapshots, 1);
  EXPECT_EQ(snapshotsAtDialog, 1);  // taken before the dialog
  EXPECT_EQ(redraws, 1);
  EXPECT_EQ(pageLists, 1);
  EXPECT_EQ(kept.autoWidthTwips, 10000);
}

// b would end at 16000 + 500 + 500 = 17000, which is past 16838, so it moves to page 1 at 842. c
// then follows b at 1342 + 500 = 1842 instead of keeping its own top of 900.
TEST_F(AutoLayoutTest, AllPagesPackTheLinesOfLaterPagesAfterTheLastOne) {
  const auto a = add({.t = 1, .p = 0, .y = 14000, .h = 16000});
  const auto b = add({.t = 2, .p = 0, .y = 16100, .h = 16600});
  const auto c = add({.t = 1, .p = 1, .y = 900, .h = 1900});
  answer = FlowScope::kAllPages;
  EXPECT_EQ(mnueditauto(kept, *this), AutoLayoutResult::kFlowed);
  EXPECT_EQ(field(a, "p"), "0");
  EXPECT_EQ(box(b), "953,842,10953,1342 p1");
  EXPECT_EQ(box(c), "953,1842,10953,2842 p1");
}

TEST_F(AutoLayoutTest, AStoreErrorLeavesEveryRowAsItWasAndNoNegativePage) {
  const auto a = add({.t = 1, .p = 0, .y = 14000, .h = 16000});
  const auto b = add({.t = 2, .p = 0, .y = 16100, .h = 16600});
  const auto c = add({.t = 1, .p = 1, .y = 900, .h = 1900});
  const std::string before = box(a) + box(b) + box(c);
  failUpdatesOf(c);
  answer = FlowScope::kAllPages;
  // The plan moves b and c, but c's write fails, so every box and page stays as it was. The
  // failure message has the Msg_Tips title, and the redraw and the page-list update still happen
  // once each.
  EXPECT_EQ(mnueditauto(kept, *this), AutoLayoutResult::kFailed);
  EXPECT_EQ(box(a) + box(b) + box(c), before);
  EXPECT_EQ(messages, std::vector<std::string>{"Err_AutoAlignFail|Msg_Tips"});
  EXPECT_EQ(snapshots, 1);
  EXPECT_EQ(redraws, 1);
  EXPECT_EQ(pageLists, 1);
}

TEST_F(AutoLayoutTest, CancelKeepsItsSnapshotButReadOnlyAndARefusingEditorTakeNone) {
  const auto a = add({.t = 1, .x = 5, .y = 100, .w = 50, .h = 200});
  answer = FlowScope::kCancelled;
  EXPECT_EQ(mnueditauto(kept, *this), AutoLayoutResult::kCancelled);
  EXPECT_EQ(resets, 1);  // the page was redrawn before the dialog
  EXPECT_EQ(snapshots, 1);
  EXPECT_EQ(box(a), "5,100,50,200 p0");

  gate = false;
  // The editable check runs before the gate: with both refusing, the result is kReadOnly. Neither
  // refusal takes a snapshot.
  EXPECT_EQ(mnueditauto(kept, *this), AutoLayoutResult::kRefused);
  editable = false;
  EXPECT_EQ(mnueditauto(kept, *this), AutoLayoutResult::kReadOnly);
  EXPECT_EQ(messages, std::vector<std::string>{"Err_NoInTextBox|Msg_Tips"});
  EXPECT_EQ(snapshots, 1);
  EXPECT_EQ(box(a), "5,100,50,200 p0");
}

TEST(InitialAutoWidth, AnEmptyPageTakesFourFifthsOfItsWidth) {
  // With no rows the width is 0.8 × 11906 = 9524.8; otherwise it is the largest right minus left,
  // here 2000 - 0 against 900 - 100.
  EXPECT_DOUBLE_EQ(initialAutoWidth({}, 11906), 0.8 * 11906);
  EXPECT_EQ(initialAutoWidth({{.x = 100, .w = 900}, {.x = 0, .w = 2000}}, 11906), 2000);
}

}  // namespace
}  // namespace cantivo::editor
