/*
 * Tests the ruler: where ticks fall in twips for a step, an origin and a length, conversions
 * between step and millimetres, and the tooltip text. The picture tests then render rulers into
 * images and probe pixels. They need a QGuiApplication, which the fixture creates once, and a
 * language service that only knows the ruler tooltip text.
 */
#include "render/rulers/rulers.h"

#include <QGuiApplication>
#include <QPainter>

#include <gtest/gtest.h>

#include "core/lang/language_service.h"

namespace cantivo::render {
namespace {

// The tooltip text replaces [VAL] with the step in millimetres.
lang::LanguageService language() {
  lang::LanguageService lang;
  lang.LoadItems({"Cap_RulerTips=Tick spacing: [VAL] mm"});
  return lang;
}

std::vector<int> positions(const std::vector<RulerTick>& ticks) {
  std::vector<int> out;
  for (const RulerTick& t : ticks) out.push_back(t.positionTwips);
  return out;
}

TEST(RulerTicks, DefaultStepAndLabels) {
  for (RulerKind kind : {RulerKind::kHorizontal, RulerKind::kVertical}) {
    // A step of 0 falls back to the default of 113 twips. Ticks run from 15 every 113 twips while
    // they do not pass 2500.
    const std::vector<RulerTick> ticks = rulerTicks(kind, 0, 15, 2500);
    ASSERT_EQ(ticks.size(), 22u);  // 15 + 22 * 113 = 2501 is past the end
    // Every tenth tick is long, 150 on horizontal rulers and 200 on vertical ones, and carries its
    // index as its label.
    const int longTick = kind == RulerKind::kHorizontal ? 150 : 200;
    for (size_t k = 0; k < ticks.size(); ++k) {
      EXPECT_EQ(ticks[k].positionTwips, 15 + static_cast<int>(k) * 113);
      if (k % 10 == 0) {
        EXPECT_EQ(ticks[k].lengthTwips, longTick);
        EXPECT_EQ(ticks[k].label, static_cast<int>(k));
      } else {
        EXPECT_EQ(ticks[k].lengthTwips, 100);
        EXPECT_FALSE(ticks[k].label);
      }
    }
  }
  // A tick exactly at the end is still on the ruler.
  EXPECT_EQ(positions(rulerTicks(RulerKind::kHorizontal, 100, 0, 300)),
            (std::vector<int>{0, 100, 200, 300}));
}

TEST(RulerTicks, PageScrolledPastTheRuler) {
  // With step 100 from origin -1050, tick 11 is the first at 50 or beyond. Tick 20 is index 9 at
  // 950, and tick 25 at 1450 is last because 1550 passes 1500.
  const std::vector<RulerTick> ticks = rulerTicks(RulerKind::kHorizontal, 100, -1050, 1500);
  ASSERT_FALSE(ticks.empty());
  EXPECT_EQ(ticks.front().positionTwips, 50);  // tick 11
  EXPECT_EQ(ticks[9].label, 20);
  EXPECT_EQ(ticks[9].positionTwips, 950);
  EXPECT_EQ(ticks.back().positionTwips, 1450);
}

TEST(RulerTicks, FirstTickAndSteps) {
  EXPECT_EQ(firstTickTwips(0), 15);
  EXPECT_EQ(firstTickTwips(1234.6), 1250);
  EXPECT_EQ(rulerStepFromMillimetres(5), 284);
  EXPECT_EQ(rulerStepFromMillimetres(2), 113);
  EXPECT_EQ(rulerStepMillimetres(113), 2);
  EXPECT_EQ(rulerStepMillimetres(284), 5);
  // A non-positive step is replaced by the default.
  EXPECT_EQ(effectiveRulerStep(-4), kDefaultRulerStepTwips);
  const lang::LanguageService lang = language();
  // Step 0 shows the default step's 2 mm.
  EXPECT_EQ(rulerToolTip(lang, 0), "Tick spacing: 2 mm");
  EXPECT_EQ(rulerToolTip(lang, rulerStepFromMillimetres(5)), "Tick spacing: 5 mm");
}

class RulerPictureTest : public ::testing::Test {
 protected:
  // The application is created once per test process. argc and argv are static because Qt needs
  // them valid for the application's whole lifetime.
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "rulers_test";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) app = new QGuiApplication(argc, argv);
  }
  // A pixel counts as dark when its grey value is below 128.
  static bool dark(const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 128; }
  static inline QGuiApplication* app = nullptr;
  lang::LanguageService lang = language();
};

TEST_F(RulerPictureTest, HorizontalTicksRiseFromTheBottom) {
  // 150 twips = 10 pixels per step; the first tick one pixel in from the page edge at 0.
  RulerGeometry g{3000, 600, -15};
  std::vector<int> skinCalls;
  // ShowV uses the first value of RulerStep, 150, which is shown as 3 mm. The skin callback must
  // run once, for ruler 0.
  const RulerPicture r = ShowV(g, RulerStep{150, 999}, lang,
                               [&](QPainter&, int ruler) { skinCalls.push_back(ruler); });
  EXPECT_EQ(skinCalls, std::vector<int>{0});
  EXPECT_EQ(r.toolTip, "Tick spacing: 3 mm");
  // 3000 x 600 twips at 15 twips per pixel make 200 x 40 pixels.
  ASSERT_EQ(r.image.size(), QSize(200, 40));
  // Ticks fall every 10 pixels from 0 to 200, which makes 21.
  ASSERT_EQ(r.ticks.size(), 21u);
  const int bottom = r.image.height() - 1;
  EXPECT_TRUE(dark(r.image, 10, bottom));      // tick 1
  // 100 twips is about 6.7 pixels, so the tick is dark 5 pixels up and clear at 8.
  EXPECT_TRUE(dark(r.image, 10, bottom - 5));  // 100 twips high
  EXPECT_FALSE(dark(r.image, 10, bottom - 8));
  EXPECT_FALSE(dark(r.image, 5, bottom));      // between ticks
  EXPECT_TRUE(dark(r.image, 100, bottom - 8));  // tick 10 is 150 twips high
  EXPECT_FALSE(dark(r.image, 100, bottom - 12));
  // Its label sits above it.
  bool label = false;
  for (int x = 90; x < 110; ++x)
    for (int y = 0; y < bottom - 10; ++y) label = label || dark(r.image, x, y);
  EXPECT_TRUE(label);
}

TEST_F(RulerPictureTest, VerticalTicksReachInFromTheRight) {
  RulerGeometry g{1500, 450, 135};  // first tick at 150 twips = pixel 10
  // showH uses the second value of RulerStep, 300, shown as 5 mm.
  const RulerPicture r = showH(g, RulerStep{999, 300}, lang);
  // 450 x 1500 twips make 30 x 100 pixels.
  ASSERT_EQ(r.image.size(), QSize(30, 100));
  EXPECT_EQ(r.toolTip, "Tick spacing: 5 mm");
  // The next tick, at 1650, would pass the ruler's 1500.
  EXPECT_EQ(positions(r.ticks), (std::vector<int>{150, 450, 750, 1050, 1350}));
  const int right = r.image.width() - 1;
  EXPECT_TRUE(dark(r.image, right, 10));
  // 200 twips is about 13.3 pixels, so the long tick reaches 12 pixels in but not 15.
  EXPECT_TRUE(dark(r.image, right - 12, 10));  // tick 0: 200 twips long
  EXPECT_FALSE(dark(r.image, right - 15, 30));
  EXPECT_TRUE(dark(r.image, right - 5, 30));   // tick 1: 100 twips long
  EXPECT_FALSE(dark(r.image, right - 8, 30));
  EXPECT_FALSE(dark(r.image, right, 20));
}

}  // namespace
}  // namespace cantivo::render
