/*
 * Exercises SelectionSet, which keeps selected records in slots that hold an id, a box, a page and
 * an occupied flag. ToggleSelRec adds a record or takes it away, and the expected layouts show
 * when a slot is freed, reused or compacted. PlaceMarks must run for a page before HitSelHandle
 * can find any of the eight resize handles. DragSelEdges moves the chosen edges by the pointer's
 * distance from lastPoint, divided by the zoom. BoxOf and PageOf derive every record's geometry
 * from its id, so each check can recompute the values it expects.
 */
#include "document/selection/selection_set.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace cantivo::editor {
namespace {

// Each record of these tests has a box and a page derived from its id.
SelBox BoxOf(int id) {
  // Boxes are spaced by id, so no two records' boxes are equal; e.g. id 5 gives x 5000..5600 and y
  // 5100..5400 in SelBox order x1, y1, x2, y2.
  const float base = static_cast<float>(id) * 1000;
  return SelBox{base, base + 100, base + 600, base + 400};
}
// Pages cycle 0, 1, 2 with the id: id 4 lands on page 1 and id 6 on page 0, which the fallback
// test relies on.
int PageOf(int id) { return id % 3; }

// Toggling an id that is already selected removes it, as the case list shows, so calling this
// twice with one id deselects.
void Toggle(SelectionSet& sel, int id) { sel.ToggleSelRec(id, BoxOf(id), PageOf(id)); }

// Slot layout as ids, 0 for a freed slot.
std::vector<SelRecordId> Layout(const SelectionSet& sel) {
  std::vector<SelRecordId> ids;
  for (int i = 0; i < sel.slotCount(); ++i) {
    ids.push_back(sel.slot(i).occupied ? sel.slot(i).id : 0);
  }
  return ids;
}

// One toggle sequence and the slot layout expected after it, with ids in slot order.
struct ToggleCase {
  std::string name;
  std::vector<int> toggles;
  std::vector<SelRecordId> layout;
};

// Makes gtest print the case name instead of dumping the struct's bytes.
void PrintTo(const ToggleCase& c, std::ostream* os) { *os << c.name; }

class ToggleSelRecTest : public ::testing::TestWithParam<ToggleCase> {};

// Besides the layout, a reused slot must not keep the box or page of the record that held it
// before.
TEST_P(ToggleSelRecTest, LeavesSlotLayout) {
  SelectionSet sel;
  for (int id : GetParam().toggles) Toggle(sel, id);
  EXPECT_EQ(Layout(sel), GetParam().layout);
  // Every occupied slot carries its own record's box and page.
  for (int i = 0; i < sel.slotCount(); ++i) {
    if (!sel.slot(i).occupied) continue;
    EXPECT_EQ(sel.slot(i).box, BoxOf(sel.slot(i).id)) << "slot " << i;
    EXPECT_EQ(sel.slot(i).page, PageOf(sel.slot(i).id)) << "slot " << i;
  }
}

// In LastFreedSlotReused, 5, 7, 9 and 11 fill slots 0..3, then 5 frees slot 0 and 9 frees slot 2.
// The new 13 takes slot 2, the most recently freed one, not slot 0. When only one record is left,
// as in OneLeftFromTheMiddle, the layout shrinks to that single slot, but two survivors keep their
// old slots.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ToggleSelRecTest,
    ::testing::Values(
        ToggleCase{"One", {5}, {5}},
        ToggleCase{"AppendsInOrder", {5, 7, 9}, {5, 7, 9}},
        ToggleCase{"OnlyRecordOffLeavesFreedSlot", {5, 5}, {0}},
        ToggleCase{"FreedSlotReused", {5, 5, 7}, {7}},
        ToggleCase{"OneLeftBecomesFreshSingle", {5, 7, 5}, {7}},
        ToggleCase{"OneLeftFromTheMiddle", {5, 7, 9, 5, 9}, {7}},
        ToggleCase{"TwoLeftKeepTheirSlots", {5, 7, 9, 7}, {5, 0, 9}},
        ToggleCase{"LastFreedSlotReused", {5, 7, 9, 11, 5, 9, 13}, {0, 7, 13, 11}},
        ToggleCase{"ReaddedRecordTakesFreedSlot", {5, 7, 9, 5, 5}, {5, 7, 9}},
        ToggleCase{"SecondAfterFreedSingle", {5, 5, 7, 9}, {7, 9}}),
    [](const auto& info) { return info.param.name; });

// Two records give no handles, while a single record left after a toggle gets handles on its own
// page.
TEST(ToggleSelRec, FallbackSingleGetsHandlesOnItsPage) {
  SelectionSet sel;
  Toggle(sel, 4);  // page 1
  Toggle(sel, 6);  // page 0
  // With two records selected, PlaceMarks leaves handle 0 unset.
  sel.PlaceMarks(PageOf(4));
  EXPECT_FALSE(sel.handles()[0].has_value());

  Toggle(sel, 6);
  ASSERT_TRUE(sel.isSingle());
  sel.PlaceMarks(PageOf(4));
  // A single record gets exactly eight handles, indices 0..7, and index 8 stays empty.
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(sel.handles()[i].has_value()) << i;
  EXPECT_FALSE(sel.handles()[8].has_value());
  EXPECT_EQ(sel.GetSelRecID(), 4);
}

// After its only record is toggled off, the set keeps one freed slot but reports empty and answers
// every hit test with -1.
TEST(ToggleSelRec, OnlyRecordOffLeavesNothingHitOrMarked) {
  SelectionSet sel;
  Toggle(sel, 3);
  sel.PlaceMarks(PageOf(3));
  Toggle(sel, 3);
  sel.PlaceMarks(PageOf(3));
  EXPECT_EQ(sel.slotCount(), 1);
  EXPECT_TRUE(sel.empty());
  const SelBox b = BoxOf(3);
  // A point one twip inside the record's top-left corner, which would hit it if it were still
  // selected.
  EXPECT_EQ(sel.HitSelRec({b.x1 + 1, b.y1 + 1}, PageOf(3), {}), -1);
  // Twenty twips up and left of the corner lies within where handle 0 would be, given the 45-twip
  // handle at zoom 1.
  EXPECT_EQ(sel.HitSelHandle({b.x1 - 20, b.y1 - 20}, {}), -1);
  // Only clearing the selection unsets the overall box.
  EXPECT_EQ(sel.overallBox(), std::optional<SelBox>(b));
}

// With nothing selected the readers fall back to id 0 and slot -1.
TEST(SelectionReaders, UseFirstOccupiedSlot) {
  SelectionSet sel;
  EXPECT_EQ(sel.GetSelRecID(), 0);
  EXPECT_EQ(sel.firstOccupiedSlot(), -1);

  Toggle(sel, 5);
  Toggle(sel, 7);
  Toggle(sel, 9);
  Toggle(sel, 5);  // slot 0 freed, its stale box stays behind
  // The readers skip the freed slot 0 and its stale box, and report slot 1, which holds record 7.
  EXPECT_EQ(sel.firstOccupiedSlot(), 1);
  EXPECT_EQ(sel.GetSelRecID(), 7);
  EXPECT_EQ(sel.GetSelLeft(), BoxOf(7).x1);
  EXPECT_EQ(sel.GetSelTop(), BoxOf(7).y1);
  EXPECT_EQ(sel.GetSelRight(), BoxOf(7).x2);
  EXPECT_EQ(sel.GetSelBottom(), BoxOf(7).y2);
  EXPECT_EQ(sel.selectedIds(), (std::vector<SelRecordId>{7, 9}));
}

// The two ids differ by exactly 2^32 (5,000,000,007 and 705,032,711), so a set that matched on the
// low 32 bits would treat them as one.
TEST(SelectionReaders, KeepIdsBeyond32Bits) {
  SelectionSet sel;
  const SelRecordId big = 5'000'000'007;
  // This overload takes the id, x1, y1, x2, y2 and then the page.
  sel.ToggleSelRec(big, 0, 0, 10, 10, 0);
  sel.ToggleSelRec(big - (SelRecordId{1} << 32), 0, 0, 10, 10, 0);  // same low 32 bits
  EXPECT_EQ(sel.GetSelRecID(), big);
  EXPECT_EQ(sel.occupiedCount(), 2);
}

// The constructor's 15 and 12 come back as 45 and 36 handle sizes, three times each, and ClearSel
// must keep them.
TEST(SelectionReaders, ClearSelResetsEverything) {
  SelectionSet sel(15, 12);
  Toggle(sel, 5);
  sel.PlaceMarks(PageOf(5));
  // A forced all-edges drag sets moved, so ClearSel has something to reset.
  sel.DragSelEdges({true, true, true, true}, {30, 30}, true, {});
  sel.setItemChangeLock(true);
  sel.ClearSel();
  EXPECT_EQ(sel.slotCount(), 0);
  EXPECT_FALSE(sel.moved());
  EXPECT_FALSE(sel.itemChangeLocked());
  EXPECT_FALSE(sel.overallBox().has_value());
  for (const auto& h : sel.handles()) EXPECT_FALSE(h.has_value());
  EXPECT_EQ(sel.handleWidth(), 45);
  EXPECT_EQ(sel.handleHeight(), 36);
}

// An update for a deselected id must leave its freed slot's stale box alone.
TEST(UpdateSelRecBox, RefreshesOnlyOccupiedSlotsOfThatId) {
  SelectionSet sel;
  Toggle(sel, 5);
  Toggle(sel, 7);
  Toggle(sel, 9);
  Toggle(sel, 5);
  sel.UpdateSelRecBox(5, 1, 2, 3, 4, 2);  // no longer selected
  sel.UpdateSelRecBox(9, 10, 20, 30, 40, 2);
  EXPECT_EQ(sel.slot(0).box, BoxOf(5));
  EXPECT_EQ(sel.slot(1).box, BoxOf(7));
  EXPECT_EQ(sel.slot(2).box, (SelBox{10, 20, 30, 40}));
  EXPECT_EQ(sel.slot(2).page, 2);
}

struct HitCase {
  const char* name;
  PageZoom zoom;
  PagePoint point;
  int expected;
};

// Box 1000..2000 x 500..800 on page 0, box 1500..2500 x 600..900 on page 0, and a box on page 1
// that covers everything.
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

// Slot 0 holds record 1 on page 1, whose box covers the whole area, but it must never be hit while
// the query asks for page 0.
class HitSelRecTest : public ::testing::TestWithParam<HitCase> {};

// HitSelRec returns a slot index, not a record id: record 2 sits in slot 1 and record 3 in slot 2.
TEST_P(HitSelRecTest, FindsFirstSlotWithEdgesIncluded) {
  SelectionSet sel;
  sel.ToggleSelRec(1, 0, 0, 100000, 100000, 1);
  sel.ToggleSelRec(2, 1000, 500, 2000, 800, 0);
  sel.ToggleSelRec(3, 1500, 600, 2500, 900, 0);
  EXPECT_EQ(sel.HitSelRec(GetParam().point, 0, GetParam().zoom), GetParam().expected);
}

// The point is divided by the zoom before the test, and edges count as inside. For example,
// Zoom2FarCorner 5000,1800 over 2,2 gives 2500,900, the bottom-right corner of slot 2. UnequalZoom
// 4000,800 over 2,1 gives 2000,800 in slot 1. Where the two boxes overlap, the earlier slot wins.
INSTANTIATE_TEST_SUITE_P(
    Points, HitSelRecTest,
    ::testing::Values(HitCase{"TopLeftCorner", {1, 1}, {1000, 500}, 1},
                      HitCase{"BottomRightCorner", {1, 1}, {2000, 800}, 1},
                      HitCase{"JustLeft", {1, 1}, {999.5f, 600}, -1},
                      HitCase{"JustBelow", {1, 1}, {1200, 800.5f}, -1},
                      HitCase{"OverlapTakesFirstSlot", {1, 1}, {1800, 700}, 1},
                      HitCase{"SecondOnly", {1, 1}, {2200, 850}, 2},
                      HitCase{"Empty", {1, 1}, {3000, 3000}, -1},
                      HitCase{"Zoom2Corner", {2, 2}, {2000, 1000}, 1},
                      HitCase{"Zoom2FarCorner", {2, 2}, {5000, 1800}, 2},
                      HitCase{"Zoom2UnzoomedPointMisses", {2, 2}, {1200, 600}, -1},
                      HitCase{"Zoom2JustOutside", {2, 2}, {5000.5f, 1800}, -1},
                      HitCase{"UnequalZoom", {2, 1}, {4000, 800}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Record 1 on page 1 fills slot 0, and records 2 and 3 on page 0 fill slots 1 and 2. Freeing slot
// 1 moves the page-0 hit on to slot 2, and page 2 has nothing.
TEST(HitSelRec, OtherPageAndFreedSlotsAreNotHit) {
  SelectionSet sel;
  sel.ToggleSelRec(1, 0, 0, 500, 500, 1);
  sel.ToggleSelRec(2, 0, 0, 500, 500, 0);
  sel.ToggleSelRec(3, 0, 0, 500, 500, 0);
  EXPECT_EQ(sel.HitSelRec({10, 10}, 0, {}), 1);
  EXPECT_EQ(sel.HitSelRec({10, 10}, 1, {}), 0);
  sel.ToggleSelRec(2, 0, 0, 500, 500, 0);
  EXPECT_EQ(sel.HitSelRec({10, 10}, 0, {}), 2);
  EXPECT_EQ(sel.HitSelRec({10, 10}, 2, {}), -1);
}

// A single record 1500..3000 x 900..1500: handles 45 twips square at zoom 1.
struct HandleCase {
  const char* name;
  PageZoom zoom;
  PagePoint point;
  int expected;
};

void PrintTo(const HandleCase& c, std::ostream* os) { *os << c.name; }

class HitSelHandleTest : public ::testing::TestWithParam<HandleCase> {};

// handleHit keeps the result of the last HitSelHandle call, including a miss.
TEST_P(HitSelHandleTest, FindsHandleWithEdgesIncluded) {
  SelectionSet sel;
  // The box spans 1500 wide and 600 high, so the middle handles are centred on x 2250 and y 1200.
  sel.ToggleSelRec(8, 1500, 900, 3000, 1500, 0);
  sel.PlaceMarks(0);
  EXPECT_EQ(sel.HitSelHandle(GetParam().point, GetParam().zoom), GetParam().expected);
  EXPECT_EQ(sel.handleHit(), GetParam().expected);
}

// Handles are numbered clockwise from the top-left: 0 top-left, 1 top middle, 2 top right, 3 right
// middle, 4 bottom right, 5 bottom middle, 6 bottom left, 7 left middle. Each handle sits outside
// the box with its inner corner on the edge. So handle 4 spans 3000..3045 by 1500..1545, and at
// zoom 2 it spans 6000..6090 by 3000..3090.
INSTANTIATE_TEST_SUITE_P(
    Points, HitSelHandleTest,
    ::testing::Values(
        // Handle 0 spans 1455..1500 x 855..900.
        HandleCase{"TopLeftOuterCorner", {1, 1}, {1455, 855}, 0},
        HandleCase{"TopLeftInnerCorner", {1, 1}, {1500, 900}, 0},
        HandleCase{"TopLeftJustOutside", {1, 1}, {1454.5f, 855}, -1},
        // Handle 1 corner x = 1500 + 750 - 22.5.
        HandleCase{"TopMiddle", {1, 1}, {2227.5f, 870}, 1},
        HandleCase{"TopRight", {1, 1}, {3045, 855}, 2},
        HandleCase{"RightMiddle", {1, 1}, {3010, 1200}, 3},
        HandleCase{"BottomRightFarCorner", {1, 1}, {3045, 1545}, 4},
        HandleCase{"BottomMiddle", {1, 1}, {2250, 1530}, 5},
        HandleCase{"BottomLeft", {1, 1}, {1470, 1545}, 6},
        HandleCase{"LeftMiddle", {1, 1}, {1480, 1180}, 7},
        HandleCase{"InsideBox", {1, 1}, {2000, 1200}, -1},
        // At zoom 2 handle 0 spans 2910..3000 x 1710..1800: 6 pixels of 15 twips.
        HandleCase{"Zoom2OuterCorner", {2, 2}, {2910, 1710}, 0},
        HandleCase{"Zoom2InnerCorner", {2, 2}, {3000, 1800}, 0},
        HandleCase{"Zoom2JustOutside", {2, 2}, {2909.5f, 1750}, -1},
        HandleCase{"Zoom2BottomRight", {2, 2}, {6090, 3090}, 4},
        HandleCase{"Zoom2UnzoomedPointMisses", {2, 2}, {1470, 870}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Handles appear only for a single record whose page matches the one passed to PlaceMarks.
TEST(HitSelHandle, NoHandlesForTwoRecordsOrAnotherPage) {
  SelectionSet sel;
  sel.ToggleSelRec(8, 1500, 900, 3000, 1500, 0);
  // Marks are placed for page 1 while the record lies on page 0, so the handle-0 point misses.
  sel.PlaceMarks(1);
  EXPECT_EQ(sel.HitSelHandle({1470, 870}, {}), -1);

  sel.PlaceMarks(0);
  ASSERT_EQ(sel.HitSelHandle({1470, 870}, {}), 0);
  sel.ToggleSelRec(9, 5000, 900, 6000, 1500, 0);
  sel.PlaceMarks(0);
  // A 15-twip grid over both boxes plus a margin, which covers every spot where a handle could be.
  for (float x = 1400; x <= 6100; x += 15) {
    for (float y = 800; y <= 1600; y += 15) {
      ASSERT_EQ(sel.HitSelHandle({x, y}, {}), -1) << x << "," << y;
    }
  }
  // The last scan was a miss, so handleHit reads -1.
  EXPECT_EQ(sel.handleHit(), -1);
}

struct DragCase {
  const char* name;
  SelEdges edges;
  bool force;
  PageZoom zoom;
  std::vector<PagePoint> path;  // pointer positions after the start at 0,0
  SelBox expected;              // the box 1000..2000 x 500..800 afterwards
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class DragSelEdgesTest : public ::testing::TestWithParam<DragCase> {};

// Each path point is fed in turn, and lastPoint must end at the last point even when a step was
// refused.
TEST_P(DragSelEdgesTest, MovesEdges) {
  const DragCase& c = GetParam();
  SelectionSet sel;
  sel.ToggleSelRec(1, 1000, 500, 2000, 800, 0);
  // Deltas are measured from here, so the first path point is the full first step.
  sel.setLastPoint({0, 0});
  for (const PagePoint& p : c.path) sel.DragSelEdges(c.edges, p, c.force, c.zoom);
  EXPECT_EQ(sel.slot(0).box, c.expected);
  EXPECT_TRUE(sel.moved());
  EXPECT_EQ(sel.lastPoint(), c.path.back());
}

// Field order is left, right, top, bottom, as the names of these constants show.
constexpr SelEdges kAll{true, true, true, true};
constexpr SelEdges kLeft{true, false, false, false};
constexpr SelEdges kRight{false, true, false, false};
constexpr SelEdges kTop{false, false, true, false};
constexpr SelEdges kBottom{false, false, false, true};
constexpr SelEdges kLeftTop{true, false, true, false};
constexpr SelEdges kVertical{false, false, true, true};

// In MoveInSteps at zoom 2, the first step 40,40 moves by 20,20 and the second, 60,20 from 40,40,
// moves by 30,10, giving +50,+30. Without force, an edge may not reach or pass its opposite edge,
// and a refused step still advances lastPoint. In LeftCrossingRefusedThenGoesOn, left goes to
// 1900, the jump to 3000 is refused, and the next 50 brings it to 1950. Each edge is checked on
// its own, so in CornerOneEdgeRefused only the top moves.
INSTANTIATE_TEST_SUITE_P(
    Steps, DragSelEdgesTest,
    ::testing::Values(
        DragCase{"MoveZoom1", kAll, true, {1, 1}, {{100, -50}}, {1100, 450, 2100, 750}},
        DragCase{"MoveZoom2HalvesStep", kAll, true, {2, 2}, {{100, -50}}, {1050, 475, 2050, 775}},
        DragCase{"MoveInSteps", kAll, true, {2, 2}, {{40, 40}, {100, 60}}, {1050, 530, 2050, 830}},
        DragCase{"VerticalOnly", kVertical, true, {1, 1}, {{300, 70}}, {1000, 570, 2000, 870}},
        DragCase{"ResizeRight", kRight, false, {1, 1}, {{250, 0}}, {1000, 500, 2250, 800}},
        DragCase{"ResizeLeftZoom2", kLeft, false, {2, 2}, {{-300, 0}}, {850, 500, 2000, 800}},
        DragCase{"LeftMayNotReachRight", kLeft, false, {1, 1}, {{1000, 0}}, {1000, 500, 2000, 800}},
        DragCase{"LeftCrossingRefusedThenGoesOn", kLeft, false, {1, 1},
                 {{900, 0}, {2000, 0}, {2050, 0}}, {1950, 500, 2000, 800}},
        DragCase{"RightCrossingRefusedZoom2", kRight, false, {2, 2},
                 {{-1000, 0}, {-2500, 0}}, {1000, 500, 1500, 800}},
        DragCase{"TopCrossingRefused", kTop, false, {1, 1}, {{0, 350}}, {1000, 500, 2000, 800}},
        DragCase{"BottomUpToOneTwip", kBottom, false, {1, 1}, {{0, -299}}, {1000, 500, 2000, 501}},
        DragCase{"BottomCrossingRefusedZoom2", kBottom, false, {2, 2}, {{0, -600}},
                 {1000, 500, 2000, 800}},
        DragCase{"CornerOneEdgeRefused", kLeftTop, false, {1, 1}, {{1200, 100}},
                 {1000, 600, 2000, 800}},
        DragCase{"ForcedEdgeMayCross", kLeft, true, {1, 1}, {{1500, 0}}, {2500, 500, 2000, 800}},
        DragCase{"ForcedEdgeMayCrossZoom2", kBottom, true, {2, 2}, {{0, -1000}},
                 {1000, 500, 2000, 300}}),
    [](const auto& info) { return std::string(info.param.name); });

// The delta is 20,-10 at zoom 2, so each box moves by 10,-5: slot 1 on page 3 moves too, while
// freed slot 0 keeps its box.
TEST(DragSelEdges, MovesEverySelectedRecordOfEveryPageButNotFreedSlots) {
  SelectionSet sel;
  sel.ToggleSelRec(1, 0, 0, 100, 100, 0);
  sel.ToggleSelRec(2, 500, 500, 600, 600, 3);
  sel.ToggleSelRec(3, 50, 50, 70, 70, 0);
  sel.ToggleSelRec(1, 0, 0, 100, 100, 0);
  sel.setLastPoint({10, 10});
  sel.DragSelEdges(kAll, {30, 0}, true, {2, 2});
  EXPECT_EQ(sel.slot(0).box, (SelBox{0, 0, 100, 100}));
  EXPECT_EQ(sel.slot(1).box, (SelBox{510, 495, 610, 595}));
  EXPECT_EQ(sel.slot(2).box, (SelBox{60, 45, 80, 65}));
}

// Resetting lastPoint to the origin before each call turns every call into a fixed step: 20 pixels
// at zoom 2 is 10 twips, so three repeats give +30.
TEST(DragSelEdges, ArrowKeyStepFromOrigin) {
  SelectionSet sel;
  sel.ToggleSelRec(1, 100, 100, 200, 200, 0);
  const PageZoom zoom{2, 2};
  for (int repeat = 0; repeat < 3; ++repeat) {
    sel.setLastPoint({0, 0});
    sel.DragSelEdges(kAll, {10 * zoom.x, 0}, true, zoom);
  }
  EXPECT_EQ(sel.slot(0).box, (SelBox{130, 100, 230, 200}));
}

}  // namespace
}  // namespace cantivo::editor
