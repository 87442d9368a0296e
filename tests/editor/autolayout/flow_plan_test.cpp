/*
 * Tests planFlow as a pure function. It takes rows in the given order, settings, a scope and a
 * page, and returns the rows with new boxes, where x and w hold the left and right edges and y and
 * h the top and bottom. Every line is centred at the common width. The first line keeps its top,
 * and each later line starts at the previous bottom plus a gap picked by the layers of the two
 * neighbours. With kAllPages, a line that would end past the page bottom moves to the next page,
 * and the lines after it follow on from there.
 */
#include "editor/autolayout/flow_plan.h"

#include <gtest/gtest.h>

namespace cantivo::editor {
namespace {

// Uses the same gap for all four neighbour kinds.
AutoLayoutSettings settings(double width, float gap) {
  AutoLayoutSettings s;
  s.autoWidthTwips = width;
  s.gapTwips = {gap, gap, gap, gap};
  return s;
}

TEST(FlowPlan, LinesStackBelowEachOtherAtTheCommonCentredWidth) {
  const std::vector<FlowRow> rows = {{.id = 1, .layer = 1, .page = 0, .x = 100, .y = 1000, .w = 5000, .h = 2000},
                                     {.id = 2, .layer = 2, .page = 0, .x = 300, .y = 2600, .w = 900, .h = 2900}};
  // Each line gets left 953 and right 10953, a width of 10000. The lyric starts at 2000 + 500 =
  // 2500 and keeps its height of 300, ending at 2800.
  const auto placed = planFlow(rows, settings(10000, 500), FlowScope::kCurrentPage, {});
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0], (FlowRow{.id = 1, .layer = 1, .page = 0, .x = 953, .y = 1000, .w = 10953, .h = 2000}));
  EXPECT_EQ(placed[1], (FlowRow{.id = 2, .layer = 2, .page = 0, .x = 953, .y = 2500, .w = 10953, .h = 2800}));
}

TEST(FlowPlan, GapsFollowTheKindsOfTheNeighbours) {
  AutoLayoutSettings s;
  s.autoWidthTwips = 10000;
  s.gapTwips = {10, 20, 30, 40};  // S-W, W-W, W-S, S-S
  std::vector<FlowRow> rows;
  const int layers[] = {1, 2, 2, 1, 1};
  for (int i = 0; i < 5; ++i) rows.push_back({.id = i + 1, .layer = layers[i], .y = 100.0 * i, .h = 100.0 * i + 100});
  // The layers run 1, 2, 2, 1, 1 with heights of 100, so the bottoms before each gap are 100, 210,
  // 330 and 460, and each gap comes from its own slot.
  const auto placed = planFlow(rows, s, FlowScope::kCurrentPage, {});
  EXPECT_EQ(placed[1].y, 100 + 10);
  EXPECT_EQ(placed[2].y, 210 + 20);
  EXPECT_EQ(placed[3].y, 330 + 30);
  EXPECT_EQ(placed[4].y, 460 + 40);
}

TEST(FlowPlan, NoGapsStackLinesEdgeToEdgeAndBottomsRoundHalfToEven) {
  const std::vector<FlowRow> rows = {{.id = 1, .layer = 1, .y = 1000, .h = 2500.5},
                                     {.id = 2, .layer = 1, .y = 0, .h = 300},
                                     {.id = 3, .layer = 2, .y = 0, .h = 1.5}};
  // Input order rules, not the old tops: row 2 comes second despite its top of 0. Only the bottom
  // that a next line starts from is rounded; row 3 still ends at 2801.5.
  const auto placed = planFlow(rows, settings(5000, 0), FlowScope::kCurrentPage, {});
  EXPECT_EQ(placed[1].y, 2500);  // 2500.5 rounds to the even 2500
  EXPECT_EQ(placed[1].h, 2800);
  EXPECT_EQ(placed[2].y, 2800);
  EXPECT_EQ(placed[2].h, 2801.5);
}

TEST(FlowPlan, AWidthWiderThanThePageIsCentredPastBothEdges) {
  const std::vector<FlowRow> rows = {{.id = 1, .layer = 1, .x = 100, .y = 1000, .w = 900, .h = 2000},
                                     {.id = 2, .layer = 2, .x = 200, .y = 2100, .w = 800, .h = 2400}};
  // (11906 - 12000) / 2 = -47 and -47 + 12000 = 11953, so both edges lie past the page.
  const auto placed = planFlow(rows, settings(12000, 500), FlowScope::kCurrentPage, {.widthTwips = 11906});
  ASSERT_EQ(placed.size(), 2u);
  for (const FlowRow& r : placed) {
    EXPECT_EQ(r.x, -47);
    EXPECT_EQ(r.w, 11953);
  }
  EXPECT_EQ(placed[1].y, placed[0].h + 500);
}

TEST(FlowPlan, TheFirstLineKeepsATopAboveThePage) {
  const std::vector<FlowRow> rows = {{.id = 1, .layer = 1, .y = -400, .h = 100},
                                     {.id = 2, .layer = 1, .y = 300, .h = 800}};
  // A top of -400 is kept, and row 2, which is 500 tall, starts right at the first bottom of 100.
  const auto placed = planFlow(rows, settings(5000, 0), FlowScope::kCurrentPage, {});
  EXPECT_EQ(placed[0].y, -400);
  EXPECT_EQ(placed[0].h, 100);
  EXPECT_EQ(placed[1].y, 100);
}

TEST(FlowPlan, OneScopeKeepsPagesEvenBelowTheBottom) {
  const std::vector<FlowRow> rows = {{.id = 1, .layer = 1, .page = 3, .y = 15000, .h = 16000},
                                     {.id = 2, .layer = 1, .page = 3, .y = 16000, .h = 17000}};
  // Row 2 ends at 16500 + 1000 = 17500, past 16838, yet the current-page scope keeps it on page 3.
  const auto placed = planFlow(rows, settings(5000, 500), FlowScope::kCurrentPage,
                               {.heightTwips = 16838, .firstPage = 3});
  EXPECT_EQ(placed[1].page, 3);
  EXPECT_EQ(placed[1].y, 16500);
}

TEST(FlowPlan, AllPagesMoveOverflowToTheNextPageAndTheFollowingLinesAfterIt) {
  const std::vector<FlowRow> rows = {{.id = 1, .layer = 1, .page = 0, .y = 14000, .h = 16000},
                                     {.id = 2, .layer = 2, .page = 0, .y = 16000, .h = 16500},
                                     {.id = 3, .layer = 1, .page = 1, .y = 900, .h = 1900}};
  // Row 1 fits on page 0; row 2, which is 500 tall, and row 3 are packed onto page 1.
  const auto placed = planFlow(rows, settings(5000, 500), FlowScope::kAllPages,
                               {.heightTwips = 16838, .firstPage = 0});
  EXPECT_EQ(placed[0].page, 0);
  EXPECT_EQ(placed[1].page, 1);  // 16500 + 500 would end at 17000
  EXPECT_EQ(placed[1].y, 842);   // 16838 / 20 = 841.9
  EXPECT_EQ(placed[1].h, 1342);
  EXPECT_EQ(placed[2].page, 1);  // the flow goes on where it is, not from page 1's own top
  EXPECT_EQ(placed[2].y, 1842);
  for (const FlowRow& r : placed) EXPECT_GE(r.page, 0);
}

}  // namespace
}  // namespace cantivo::editor
