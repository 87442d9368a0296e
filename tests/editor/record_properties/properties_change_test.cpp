/*
 * Checks the record properties logic. lockedSide keeps a box's side ratio when one side is typed,
 * readPropertyBoxes turns the four box texts into optional pixel values, and cmdPosChg runs the
 * whole change against a PropertiesStore. FakeStore counts snapshots, editor clears and redraws,
 * and records the ids, panel and messages it receives. This lets the tests check how often each
 * step ran and which ones were skipped.
 */
#include "editor/record_properties/properties_change.h"

#include <gtest/gtest.h>

namespace cantivo::editor {
namespace {

TEST(LockedSide, KeepsTheRatioOfTheSelectedBox) {
  const SelBox box{0, 0, 2000, 1000};
  // The box is 2000 by 1000. With the flag true, 300 * 1000 / 2000 = 150; with it false, 150 *
  // 2000 / 1000 = 300.
  EXPECT_EQ(lockedSide(box, "300", true), 150);
  EXPECT_EQ(lockedSide(box, "150", false), 300);
  EXPECT_EQ(lockedSide({0, 0, 3, 1}, "1", false), 3);
  EXPECT_EQ(lockedSide({0, 0, 4, 1}, "2", true), 0);   // 0.5 rounds to the even 0
  EXPECT_EQ(lockedSide({0, 0, 4, 3}, "2", true), 2);   // 1.5 rounds to 2
  EXPECT_FALSE(lockedSide(box, "abc", true));
  EXPECT_FALSE(lockedSide(box, "", true));
  // A box of zero width gives no result.
  EXPECT_FALSE(lockedSide({0, 0, 0, 1000}, "300", true));
}

TEST(ReadPropertyBoxes, EmptyBoxesKeepAndBadOnesRefuseAll) {
  // Empty texts leave their field unset; the third text is the width.
  const auto read = readPropertyBoxes({"", "", "100", ""}, {});
  ASSERT_TRUE(read);
  EXPECT_FALSE(read->xPixels);
  EXPECT_EQ(read->wPixels, 100);
  for (PropertyTexts bad : {PropertyTexts{"x", "", "", ""}, PropertyTexts{"", "", "0", ""},
                            PropertyTexts{"", "", "", "-4"}, PropertyTexts{"", "1.5", "", ""}}) {
    // Refused cases: non-numeric text, a zero width, a negative fourth box, and a decimal in the
    // second.
    EXPECT_FALSE(readPropertyBoxes(bad, {}));
  }
  // The first two boxes take zero and negatives, unlike the size boxes.
  EXPECT_TRUE(readPropertyBoxes({"-20", "0", "", ""}, {}));  // places may be anywhere
}

// editable answers DocEditable, gate answers DoTxttemp, and fail makes applyPanel report failure.
class FakeStore : public PropertiesStore {
 public:
  bool DocEditable() const override { return editable; }
  bool DoTxttemp() override { return gate; }
  bool undoSave() override {
    ++snapshots;
    return true;
  }
  void emptyEditorText() override { ++empties; }
  bool applyPanel(const std::vector<SelRecordId>& ids, const document::PropertiesPanel& p) override {
    applied = ids;
    panel = p;
    return !fail;
  }
  void printdata() override { ++redraws; }
  void showMessage(const QString& k) override { messages.push_back(k.toStdString()); }
  bool editable = true, gate = true, fail = false;
  int snapshots = 0, empties = 0, redraws = 0;
  std::vector<SelRecordId> applied;
  document::PropertiesPanel panel;
  std::vector<std::string> messages;
};

TEST(CmdPosChg, AppliesToEverySelectedRecordWithOneSnapshot) {
  SelectionSet s;
  s.ToggleSelRec(7, {0, 0, 1, 1}, 0);
  s.ToggleSelRec(3, {0, 0, 1, 1}, 1);
  FakeStore store;
  EXPECT_EQ(cmdPosChg(s, {"", "", "100", ""}, {}, store), PropertiesResult::kChanged);
  // Ids reach applyPanel in selection order, 7 then 3, in a single call.
  EXPECT_EQ(store.applied, (std::vector<SelRecordId>{7, 3}));
  EXPECT_EQ(store.panel.wPixels, 100);
  EXPECT_EQ(store.snapshots, 1);
  EXPECT_EQ(store.empties, 1);
  EXPECT_EQ(store.redraws, 1);
}

TEST(CmdPosChg, BadBoxesLockedDocumentsAndARefusingEditorChangeNothing) {
  SelectionSet s;
  s.ToggleSelRec(7, {0, 0, 1, 1}, 0);
  FakeStore store;
  EXPECT_EQ(cmdPosChg(s, {"", "", "", "abc"}, {}, store), PropertiesResult::kInvalid);
  store.gate = false;
  EXPECT_EQ(cmdPosChg(s, {"", "", "", ""}, {}, store), PropertiesResult::kRefused);
  store.editable = false;
  // With the gate closed and the document locked the result is kLocked, so editability is tested
  // before the gate. The refused gate alone shows no message.
  EXPECT_EQ(cmdPosChg(s, {"", "", "", ""}, {}, store), PropertiesResult::kLocked);
  EXPECT_EQ(store.messages, (std::vector<std::string>{"Err_InputInvalid", "Err_UnableEdit"}));
  EXPECT_EQ(store.snapshots, 0);
  EXPECT_TRUE(store.applied.empty());
}

TEST(CmdPosChg, AFailedStoreIsReported) {
  SelectionSet s;
  s.ToggleSelRec(7, {0, 0, 1, 1}, 0);
  FakeStore store;
  store.fail = true;
  // Empty texts pass, so the failure comes from applyPanel, and the redraw still runs after it.
  EXPECT_EQ(cmdPosChg(s, {}, {}, store), PropertiesResult::kFailed);
  EXPECT_EQ(store.messages, std::vector<std::string>{"Err_RecordChgFail"});
  EXPECT_EQ(store.redraws, 1);
}

}  // namespace
}  // namespace cantivo::editor
