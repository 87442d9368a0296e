/*
 * Tests the align commands at three levels. alignedBoxes is tested as a pure table that maps boxes
 * to boxes. runAlign is tested against an in-memory AlignStore that counts snapshots, redraws,
 * prompts and messages. RecordsAlignStore is tested over a real working copy. runAlign aligns
 * using each record's box as read from the store, not the box cached in its selection slot, and
 * writes the new boxes back into the slots. Over the real store, a failing row rolls every row
 * back and leaves their cached drawings in place.
 */
#include "editor/align/align_command.h"

#include <gtest/gtest.h>

#include "document/records/records_fixture.h"

namespace cantivo::editor {
namespace {

// One table row: input boxes in selection order, the boxes expected back, and a distance that only
// the kSameDistance case sets.
struct TableCase {
  const char* name;
  AlignCommand command;
  std::vector<SelBox> boxes;
  std::vector<SelBox> expected;
  int distance = 0;
};

class AlignTableTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(AlignTableTest, GivesTheBoxesOfTheTable) {
  const TableCase& c = GetParam();
  // The page width is fixed at 11906 twips; the kCentre case centres within it.
  AlignParams params;
  params.pageWidthTwips = 11906;
  params.distanceTwips = c.distance;
  EXPECT_EQ(alignedBoxes(c.command, c.boxes, params), c.expected) << c.name;
}

// Boxes are left, top, right, bottom in twips, so moving a left edge from 1200 to 500 also moves
// its right edge from 2200 to 1500. For kCentre, a width of 2000 gives a left edge of (11906 -
// 2000) / 2 = 4953. For kSameDistance, the first record keeps its top and each later top is 1000
// further down (2000, 3000, 4000), whatever its old top was.
INSTANTIATE_TEST_SUITE_P(
    Commands, AlignTableTest,
    ::testing::Values(
        TableCase{"left edges 500 and 1200 go to 500, widths kept", AlignCommand::kLeft,
                  {{1200, 0, 2200, 300}, {500, 400, 800, 700}},
                  {{500, 0, 1500, 300}, {500, 400, 800, 700}}},
        TableCase{"right edges 3000 and 4000: the first moves 1000 right", AlignCommand::kRight,
                  {{1000, 0, 3000, 300}, {3500, 400, 4000, 700}},
                  {{2000, 0, 4000, 300}, {3500, 400, 4000, 700}}},
        TableCase{"tops to the smallest", AlignCommand::kTop,
                  {{0, 900, 100, 1200}, {0, 300, 100, 350}},
                  {{0, 300, 100, 600}, {0, 300, 100, 350}}},
        TableCase{"bottoms to the largest", AlignCommand::kBottom,
                  {{0, 900, 100, 1200}, {0, 300, 100, 350}},
                  {{0, 900, 100, 1200}, {0, 1150, 100, 1200}}},
        TableCase{"each record centred by itself", AlignCommand::kCentre,
                  {{100, 0, 2100, 300}, {0, 0, 11906, 300}},
                  {{4953, 0, 6953, 300}, {0, 0, 11906, 300}}},
        TableCase{"same width from the first", AlignCommand::kSameWidth,
                  {{100, 0, 600, 300}, {1000, 50, 3000, 80}},
                  {{100, 0, 600, 300}, {1000, 50, 1500, 80}}},
        TableCase{"same width of one record changes nothing", AlignCommand::kSameWidth,
                  {{100, 0, 600, 300}}, {{100, 0, 600, 300}}},
        TableCase{"same height from the first", AlignCommand::kSameHeight,
                  {{0, 100, 10, 400}, {0, 1000, 10, 1010}},
                  {{0, 100, 10, 400}, {0, 1000, 10, 1300}}},
        TableCase{"distance 1000 from 2000, heights kept", AlignCommand::kSameDistance,
                  {{0, 2000, 10, 2300}, {0, 0, 10, 500}, {0, 7000, 10, 7100}},
                  {{0, 2000, 10, 2300}, {0, 3000, 10, 3500}, {0, 4000, 10, 4100}}, 1000}));

// A store in memory that records what the command did.
class MemoryStore : public AlignStore {
 public:
  // An id missing from rows yields nullopt, which makes runAlign return kFailed, as the erased-row
  // case shows.
  std::optional<SelBox> recordBox(SelRecordId id) override {
    const auto found = rows.find(id);
    if (found == rows.end()) return std::nullopt;
    return found->second;
  }
  bool undoSave() override {
    ++snapshots;
    return true;
  }
  // With failWrites set, the whole batch is rejected before any row changes, so rows keep their
  // earlier boxes.
  bool writeBoxes(const std::vector<std::pair<SelRecordId, SelBox>>& boxes) override {
    if (failWrites) return false;
    for (const auto& [id, b] : boxes) rows[id] = b;
    return true;
  }
  void printdata() override { ++redraws; }
  void showMessage(const QString& key) override { messages.push_back(key.toStdString()); }
  // Every call counts as a prompt; an empty optional makes runAlign return kCancelled.
  std::optional<int> askDistance() override {
    ++asks;
    return distance;
  }

  std::map<SelRecordId, SelBox> rows;
  std::optional<int> distance = 1000;
  bool failWrites = false;
  int snapshots = 0, redraws = 0, asks = 0;
  std::vector<std::string> messages;
};

TEST(RunAlign, NothingSelectedTellsTheUserAndOnlySameDistanceTakesASnapshot) {
  SelectionSet selection;
  MemoryStore store;
  EXPECT_EQ(runAlign(AlignCommand::kLeft, selection, store, 11906), AlignResult::kNothingSelected);
  EXPECT_EQ(store.messages, std::vector<std::string>{"Err_SelectFirst"});
  EXPECT_EQ(store.snapshots, 0);
  // kSameDistance takes its snapshot before it looks at the selection, then returns with no
  // message, no prompt and no redraw; the single message comes from the kLeft call.
  EXPECT_EQ(runAlign(AlignCommand::kSameDistance, selection, store, 11906),
            AlignResult::kNothingSelected);
  EXPECT_EQ(store.messages.size(), 1u);
  EXPECT_EQ(store.asks, 0);
  EXPECT_EQ(store.snapshots, 1);
  EXPECT_EQ(store.redraws, 0);
}

// The snapshot comes before the distance prompt, so cancelling leaves one snapshot while the row
// boxes stay unchanged.
TEST(RunAlign, CancelledDistanceChangesNothingButKeepsItsSnapshot) {
  SelectionSet selection;
  selection.ToggleSelRec(1, {0, 2000, 10, 2300}, 0);
  selection.ToggleSelRec(2, {0, 0, 10, 500}, 0);
  MemoryStore store;
  store.rows = {{1, {0, 2000, 10, 2300}}, {2, {0, 0, 10, 500}}};
  store.distance.reset();
  EXPECT_EQ(runAlign(AlignCommand::kSameDistance, selection, store, 11906), AlignResult::kCancelled);
  EXPECT_EQ(store.snapshots, 1);
  EXPECT_EQ(store.rows[2], (SelBox{0, 0, 10, 500}));
}

TEST(RunAlign, DistanceCountsSlotsSoAFreedSlotLeavesAGapOfOneStep) {
  SelectionSet selection;
  selection.ToggleSelRec(1, {0, 2000, 10, 2300}, 0);
  selection.ToggleSelRec(9, {0, 0, 10, 100}, 0);
  selection.ToggleSelRec(2, {0, 0, 10, 500}, 0);
  // Record 3 is on page 1 but still takes the next slot, 3.
  selection.ToggleSelRec(3, {0, 0, 10, 500}, 1);
  selection.ToggleSelRec(9, {0, 0, 10, 100}, 0);  // frees slot 1
  MemoryStore store;
  store.rows = {{1, {0, 2000, 10, 2300}}, {2, {0, 0, 10, 500}}, {3, {0, 0, 10, 500}}};
  // Slots are 0 for record 1, 2 for record 2 and 3 for record 3. Tops become 2000 + slot × 1000,
  // which gives 4000 and 5000, and each height of 500 is kept.
  ASSERT_EQ(runAlign(AlignCommand::kSameDistance, selection, store, 11906), AlignResult::kAligned);
  EXPECT_EQ(store.rows[2], (SelBox{0, 4000, 10, 4500}));
  EXPECT_EQ(store.rows[3], (SelBox{0, 5000, 10, 5500}));
  EXPECT_EQ(store.snapshots, 1);
  EXPECT_EQ(store.redraws, 1);
  // The slot of the record on another page holds its new box at once.
  EXPECT_EQ(selection.slot(3).box, (SelBox{0, 5000, 10, 5500}));
  // Only the box changes; the slot keeps its page.
  EXPECT_EQ(selection.slot(3).page, 1);
}

TEST(RunAlign, TheRowsBoxesCountNotTheSlotsAndAFailedWriteIsReported) {
  SelectionSet selection;
  // The rows' left edges, 1200 and 500, decide the result, so record 1 moves to 500 even though
  // its slot says 9.
  selection.ToggleSelRec(1, {9, 9, 9, 9}, 0);  // a stale box: the row's own is used
  selection.ToggleSelRec(2, {0, 0, 1, 1}, 0);
  MemoryStore store;
  store.rows = {{1, {1200, 0, 2200, 300}}, {2, {500, 400, 800, 700}}};
  ASSERT_EQ(runAlign(AlignCommand::kLeft, selection, store, 11906), AlignResult::kAligned);
  EXPECT_EQ(store.rows[1], (SelBox{500, 0, 1500, 300}));

  store.failWrites = true;
  // A rejected write gives kFailed and Err_AlignFail. The slot keeps the box from the last
  // successful align, not the one from the failed right-align.
  EXPECT_EQ(runAlign(AlignCommand::kRight, selection, store, 11906), AlignResult::kFailed);
  EXPECT_EQ(store.messages, std::vector<std::string>{"Err_AlignFail"});
  EXPECT_EQ(selection.slot(0).box, (SelBox{500, 0, 1500, 300}));

  store.failWrites = false;
  store.rows.erase(2);  // a record that no longer exists
  // With record 2's row gone, recordBox returns nullopt, so the whole command fails.
  EXPECT_EQ(runAlign(AlignCommand::kTop, selection, store, 11906), AlignResult::kFailed);
  EXPECT_EQ(store.rows[1], (SelBox{500, 0, 1500, 300}));
}

// The store over a real working copy.
class RecordsAlignTest : public document::records_testing::RecordsTest {
 protected:
  // Reads the row's x, y, w and h fields as a SelBox; in these rows w and h hold the right and
  // bottom edges, in the same order as SelBox.
  SelBox boxOf(document::RecordId id) {
    return {std::stof(field(id, "x")), std::stof(field(id, "y")), std::stof(field(id, "w")),
            std::stof(field(id, "h"))};
  }
  std::function<void(const QString&)> notifier() {
    // Forwards message keys to the fixture's ui with an empty title, so a recorded message reads
    // like "Err_AlignFail|".
    return [this](const QString& key) { ui.showMessage(key, QString(), document::MessageIcon::kInformation); };
  }
};

TEST_F(RecordsAlignTest, AlignsRowsInOneStepAndClearsTheirDrawings) {
  const auto a = add({.t = 3, .x = 1200, .y = 0, .w = 2200, .h = 300});
  const auto b = add({.t = 3, .x = 500, .y = 400, .w = 800, .h = 700});
  SelectionSet selection;
  selection.ToggleSelRec(a, boxOf(a), 0);
  selection.ToggleSelRec(b, boxOf(b), 0);
  // The final argument answers any distance prompt with 1000.
  RecordsAlignStore store(*cursor, *ops, undo, host, notifier(), [] { return std::optional<int>(1000); });
  ASSERT_EQ(runAlign(AlignCommand::kLeft, selection, store, 11906), AlignResult::kAligned);
  EXPECT_EQ(boxOf(a), (SelBox{500, 0, 1500, 300}));
  EXPECT_EQ(boxOf(b), (SelBox{500, 400, 800, 700}));
  EXPECT_EQ(field(a, "draw"), "");
  // One snapshot covers the whole command; the moved row's cached drawing is cleared and the page
  // is redrawn once.
  EXPECT_EQ(undo.rowsAtSnapshot.size(), 1u);
  EXPECT_EQ(host.redraws, 1);
}

TEST_F(RecordsAlignTest, AFailingRowRollsEveryRowBack) {
  const auto a = add({.t = 3, .x = 1200, .y = 0, .w = 2200, .h = 300});
  const auto b = add({.t = 3, .x = 500, .y = 400, .w = 800, .h = 700});
  const auto c = add({.t = 3, .x = 900, .y = 800, .w = 1000, .h = 900});
  SelectionSet selection;
  for (auto id : {a, b, c}) selection.ToggleSelRec(id, boxOf(id), 0);
  // Making only c's update fail shows that the rows are written as one unit: all three keep their
  // old boxes, a's cached drawing survives, and one failure message is shown.
  failUpdatesOf(c);
  RecordsAlignStore store(*cursor, *ops, undo, host, notifier(), {});
  EXPECT_EQ(runAlign(AlignCommand::kRight, selection, store, 11906), AlignResult::kFailed);
  EXPECT_EQ(boxOf(a), (SelBox{1200, 0, 2200, 300}));
  EXPECT_EQ(boxOf(b), (SelBox{500, 400, 800, 700}));
  EXPECT_EQ(boxOf(c), (SelBox{900, 800, 1000, 900}));
  EXPECT_EQ(field(a, "draw"), "cached");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0], "Err_AlignFail|");
}

}  // namespace
}  // namespace cantivo::editor
