#include <gtest/gtest.h>

#include "shell/mainlayout/zoom.h"

namespace cantivo::shell {
namespace {

TwipSize pageAt(double zoom) {
  return {static_cast<int>(11907 * zoom), static_cast<int>(16840 * zoom)};
}

TEST(ZoomTest, TwoStepsInFromOneGiveOneAndAHalfAndOneOutGivesThreeQuarters) {
  ZoomFactor z;
  z = zoomInStep(z, pageAt(z.x)).factor;
  z = zoomInStep(z, pageAt(z.x)).factor;
  EXPECT_EQ(z, (ZoomFactor{1.5, 1.5}));
  EXPECT_EQ(zoomOutStep(ZoomFactor{}, pageAt(1)).factor, (ZoomFactor{0.75, 0.75}));
}

struct LimitCase {
  const char* name;
  bool in;
  ZoomFactor start;
  TwipSize page;
  ZoomFactor expected;
  const char* warning;
};

class ZoomLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ZoomLimits, StepOrWarning) {
  const LimitCase& c = GetParam();
  const ZoomStep s = c.in ? zoomInStep(c.start, c.page) : zoomOutStep(c.start, c.page);
  EXPECT_EQ(s.factor, c.expected);
  EXPECT_EQ(s.warningKey, QString::fromLatin1(c.warning));
  EXPECT_EQ(s.changed(), QString::fromLatin1(c.warning).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ZoomLimits,
    ::testing::Values(
        LimitCase{"InAtTheLimit", true, {3, 3}, {55000, 55000}, {3.25, 3.25}, ""},
        LimitCase{"InPastTheWidth", true, {3, 3}, {55001, 40000}, {3, 3}, "Msg_PageZoomIn"},
        LimitCase{"InPastTheHeight", true, {3, 3}, {40000, 55001}, {3, 3}, "Msg_PageZoomIn"},
        LimitCase{"OutAtTheLimit", false, {1, 1}, {5000, 5000}, {0.75, 0.75}, ""},
        LimitCase{"OutBelowTheWidth", false, {1, 1}, {4999, 9000}, {1, 1}, "Msg_PageZoomOut"},
        // A page too large for the size test still stops at the smallest factor.
        LimitCase{"OutToTheFloor", false, {0.5, 0.5}, {30000, 30000}, {0.25, 0.25}, ""},
        LimitCase{"OutNeverToZero", false, {0.25, 0.25}, {30000, 30000}, {0.25, 0.25},
                  "Msg_PageZoomOut"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZoomTest, ClickedPointStaysUnderThePointer) {
  // The page at 100,200 in the work area, clicked at 3000,4000 of the page picture.
  const TwipSize before = pageAt(1);
  const TwipSize after = pageAt(1.25);
  const TwipPoint topLeft = keepPointUnderPointer({100, 200}, 3000, 4000, before, after);
  const double scaleX = double(after.width) / before.width;
  const double scaleY = double(after.height) / before.height;
  // The point moved with the picture: it lies at the same place of the work area.
  EXPECT_NEAR(topLeft.x + 3000 * scaleX, 100 + 3000, 1);
  EXPECT_NEAR(topLeft.y + 4000 * scaleY, 200 + 4000, 1);
}

TEST(ZoomTest, RefusedZoomLeavesThePageWhereItWas) {
  const TwipSize page{60000, 60000};
  EXPECT_EQ(keepPointUnderPointer({-500, 70}, 1234, 5678, page, page), (TwipPoint{-500, 70}));
}

TEST(ZoomTest, PageWithoutSizeKeepsItsPlace) {
  EXPECT_EQ(keepPointUnderPointer({40, 50}, 10, 10, {0, 0}, {100, 100}), (TwipPoint{40, 50}));
}

TEST(ZoomTest, FitWidth) {
  // 17000 / 11906 / 0.25 = 5.71, rounded to 6 steps.
  EXPECT_DOUBLE_EQ(fitWidthFactor(17000, 11906, 1), 1.5);
  // 2.5 steps go to the even 2, 3.5 to 4.
  EXPECT_DOUBLE_EQ(fitWidthFactor(2500, 4000, 1), 0.5);
  EXPECT_DOUBLE_EQ(fitWidthFactor(3500, 4000, 1), 1.0);
  // A very narrow area still leaves the smallest zoom.
  EXPECT_DOUBLE_EQ(fitWidthFactor(100, 11906, 1), kMinZoom);
  EXPECT_DOUBLE_EQ(fitWidthFactor(-3000, 11906, 1), kMinZoom);
  // No page width: nothing to fit.
  EXPECT_DOUBLE_EQ(fitWidthFactor(17000, 0, 1.75), 1.75);
}

}  // namespace
}  // namespace cantivo::shell
