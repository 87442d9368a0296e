/*
 * Checks ApplySelMove and ApplySelItemChg against a SelectionStore that logs each call as text.
 * The expected call lists therefore fix both what is done and its order: one undo snapshot, then
 * one write per occupied slot, then one redraw. Selections are built with ToggleSelRec, where
 * toggling the same id again frees its slot. Moves come from DragSelEdges after setLastPoint.
 */
#include "editor/selection/selection_commit.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace cantivo::editor {
namespace {

// Records every call as text, in order.
class RecordingStore : public SelectionStore {
 public:
  void undoSave() override { calls.push_back("undo"); }
  bool MoveRecByID(SelRecordId id, float x1, float y1, float x2, float y2) override {
    calls.push_back("move " + std::to_string(id) + " " + Num(x1) + " " + Num(y1) + " " +
                    Num(x2) + " " + Num(y2));
    // Ids placed in failing make the write report failure.
    return !failing.count(id);
  }
  bool RecItemChg(SelRecordId id, const QString& items) override {
    calls.push_back("item " + std::to_string(id) + " " + items.toStdString());
    return !failing.count(id);
  }
  void readrecord(SelRecordId id) override { calls.push_back("read " + std::to_string(id)); }
  void printdata() override {
    calls.push_back("print");
    if (onPrint) onPrint();
  }

  // Coordinates are logged truncated to int, so expected text stays short.
  static std::string Num(float v) { return std::to_string(static_cast<int>(v)); }

  std::vector<std::string> calls;
  std::set<SelRecordId> failing;
  std::function<void()> onPrint;
};

using Calls = std::vector<std::string>;

TEST(ApplySelMove, OneUndoStepForAllOccupiedSlots) {
  SelectionSet sel;
  RecordingStore store;
  sel.ToggleSelRec(1, 0, 0, 10, 10, 0);
  sel.ToggleSelRec(2, 100, 100, 200, 200, 0);
  // Page 5 differs from the others, yet its record is moved in the same commit.
  sel.ToggleSelRec(3, 300, 300, 400, 400, 5);  // another page moves too
  sel.ToggleSelRec(1, 0, 0, 10, 10, 0);
  sel.setLastPoint({0, 0});
  // With {2, 2} as the last argument, the drag of (20, 40) lands as (10, 20). For example, box
  // 100,100,200,200 becomes 110,120,210,220.
  sel.DragSelEdges({true, true, true, true}, {20, 40}, true, {2, 2});
  ASSERT_TRUE(sel.moved());

  EXPECT_TRUE(ApplySelMove(sel, store));
  EXPECT_EQ(store.calls,
            (Calls{"undo", "move 2 110 120 210 220", "move 3 310 320 410 420", "print"}));
  // A commit clears moved().
  EXPECT_FALSE(sel.moved());
}

TEST(ApplySelMove, SingleRecordRefillsProperties) {
  SelectionSet sel;
  RecordingStore store;
  sel.ToggleSelRec(1, 0, 0, 10, 10, 0);
  sel.ToggleSelRec(2, 100, 100, 200, 200, 0);
  sel.ToggleSelRec(1, 0, 0, 10, 10, 0);  // 2 becomes the single selection
  EXPECT_TRUE(ApplySelMove(sel, store));
  // With a single record, readrecord refills it before the redraw. No drag took place, so the
  // unchanged box is written.
  EXPECT_EQ(store.calls, (Calls{"undo", "move 2 100 100 200 200", "read 2", "print"}));
}

TEST(ApplySelMove, NothingSelectedTakesNoSnapshot) {
  SelectionSet sel;
  RecordingStore store;
  sel.setLastPoint({0, 0});
  sel.DragSelEdges({true, true, true, true}, {20, 40}, true, {1, 1});
  // A drag with nothing selected is dropped, and moved() is still cleared.
  EXPECT_TRUE(ApplySelMove(sel, store));
  EXPECT_FALSE(sel.moved());

  sel.ToggleSelRec(1, 0, 0, 10, 10, 0);
  sel.ToggleSelRec(1, 0, 0, 10, 10, 0);  // one freed slot
  EXPECT_TRUE(ApplySelMove(sel, store));
  // A selection whose only slot was freed takes no snapshot and writes nothing, yet still returns
  // true.
  EXPECT_TRUE(store.calls.empty());
}

TEST(ApplySelMove, FailedRecordIsReportedAndOthersStillWritten) {
  SelectionSet sel;
  RecordingStore store;
  store.failing = {1};
  sel.ToggleSelRec(1, 0, 0, 10, 10, 0);
  sel.ToggleSelRec(2, 100, 100, 200, 200, 0);
  // Record 1 fails, but record 2 is still moved and the redraw still runs; only the result reports
  // the failure.
  EXPECT_FALSE(ApplySelMove(sel, store));
  EXPECT_EQ(store.calls, (Calls{"undo", "move 1 0 0 10 10", "move 2 100 100 200 200", "print"}));
}

TEST(ApplySelMove, RedrawRefreshingTheSetIsSafe) {
  SelectionSet sel;
  RecordingStore store;
  sel.ToggleSelRec(1, 0, 0, 10, 10, 0);
  sel.ToggleSelRec(2, 100, 100, 200, 200, 0);
  // The redraw changes the selection while the commit is running, and the change must stick.
  store.onPrint = [&] { sel.UpdateSelRecBox(2, 105, 100, 200, 200, 0); };
  EXPECT_TRUE(ApplySelMove(sel, store));
  // Id 2 was toggled second, so it sits in slot 1.
  EXPECT_EQ(sel.slot(1).box, (SelBox{105, 100, 200, 200}));
}

TEST(ApplySelItemChg, AppliesToEveryOccupiedSlotWithOneSnapshot) {
  SelectionSet sel;
  RecordingStore store;
  sel.ToggleSelRec(4, 0, 0, 10, 10, 0);
  sel.ToggleSelRec(5, 0, 0, 10, 10, 1);
  sel.ToggleSelRec(6, 0, 0, 10, 10, 0);
  sel.ToggleSelRec(4, 0, 0, 10, 10, 0);
  // The slot of 4 is freed, so only 5 and 6 change, across pages 1 and 0.
  EXPECT_TRUE(ApplySelItemChg(sel, store, "fb=not"));
  EXPECT_EQ(store.calls, (Calls{"undo", "item 5 fb=not", "item 6 fb=not", "print"}));
}

TEST(ApplySelItemChg, LockEmptySelectionAndEmptyCommandDoNothing) {
  SelectionSet sel;
  RecordingStore store;
  // No selection, an empty command and the item-change lock each skip every call but return true.
  EXPECT_TRUE(ApplySelItemChg(sel, store, "fi=not"));

  sel.ToggleSelRec(4, 0, 0, 10, 10, 0);
  EXPECT_TRUE(ApplySelItemChg(sel, store, ""));
  sel.setItemChangeLock(true);
  EXPECT_TRUE(ApplySelItemChg(sel, store, "fn=Serif"));
  EXPECT_TRUE(store.calls.empty());

  sel.setItemChangeLock(false);
  EXPECT_TRUE(ApplySelItemChg(sel, store, "fn=Serif"));
  EXPECT_EQ(store.calls, (Calls{"undo", "item 4 fn=Serif", "print"}));
}

TEST(ApplySelItemChg, FailedRecordIsReported) {
  SelectionSet sel;
  RecordingStore store;
  store.failing = {4};
  sel.ToggleSelRec(4, 0, 0, 10, 10, 0);
  sel.ToggleSelRec(5, 0, 0, 10, 10, 0);
  // Record 4 fails, record 5 is still changed, and the call returns false.
  EXPECT_FALSE(ApplySelItemChg(sel, store, "fs=12"));
  EXPECT_EQ(store.calls, (Calls{"undo", "item 4 fs=12", "item 5 fs=12", "print"}));
}

}  // namespace
}  // namespace cantivo::editor
