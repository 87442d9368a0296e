/*
 * Tests the hover, press, leave, keyboard, focus and enable behaviour of ButtonFade, and the item
 * states that HeaderLooks shows for a header strip. ButtonFade is driven by event calls that each
 * return effects, meaning paints of a state at an alpha plus flags, and by a timer that is stepped
 * through tick() until timerRunning() turns false. One test blends every returned paint over an
 * image with BlendOver, so that the fade is checked as pixels as well as numbers. The HeaderLooks
 * tests follow the hot and pressed item indexes through moves, presses, releases and leave.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "skin/interaction/button_fade.h"
#include "skin/interaction/header_looks.h"
#include "skin/painting/control_pictures.h"

namespace cantivo::skin {
namespace {

using Paint = ButtonFade::Paint;

// Runs the timer until it stops; returns the alphas painted.
std::vector<int> runFade(ButtonFade& fade, int expectedState) {
  // Each tick is expected to give exactly one paint of the state being faded in, and its alpha is
  // collected.
  std::vector<int> alphas;
  // The cap of 1000 ticks ends the loop even if the timer never stops, so a broken fade fails the
  // test instead of hanging it.
  while (fade.timerRunning() && alphas.size() < 1000) {
    const auto effects = fade.tick();
    EXPECT_EQ(effects.paints.size(), 1u);
    EXPECT_EQ(effects.paints[0].state, expectedState);
    alphas.push_back(effects.paints[0].alpha);
  }
  return alphas;
}

TEST(ButtonFade, HoverFadesTheHotLookInFromZero) {
  ButtonFade fade;
  const auto e = fade.mouseMove(true);
  EXPECT_TRUE(e.askLeave);
  EXPECT_TRUE(e.paints.empty());
  EXPECT_EQ(fade.OLDSTATE, 1);
  EXPECT_EQ(fade.MOUSEFLAG, 1);
  ASSERT_TRUE(fade.timerRunning());
  // Further moves over the button change nothing.
  EXPECT_TRUE(fade.mouseMove(true).paints.empty());
  const auto alphas = runFade(fade, 1);
  // There are 86 alphas from 0 to 255 in steps of 3: the value at tick 85 is 3 × 85 = 255, and
  // tick 0 is counted too.
  ASSERT_EQ(alphas.size(), 86u);
  for (size_t i = 0; i < alphas.size(); ++i) EXPECT_EQ(alphas[i], int(3 * i));
  EXPECT_EQ(alphas.back(), 255);
  // Once the fade ends, ALPHALEVEL is back at 0, ready for the next fade.
  EXPECT_EQ(fade.ALPHALEVEL, 0);
}

TEST(ButtonFade, PressDragOffAndReleaseOutside) {
  ButtonFade fade;
  fade.mouseMove(true);
  auto e = fade.press();
  EXPECT_FALSE(fade.timerRunning());
  // A press stops any fade and paints the pressed state (2) at full alpha at once, with no timer.
  EXPECT_EQ(e.paints, (std::vector<Paint>{{2, 255}}));
  EXPECT_EQ(fade.ALPHALEVEL, 0);
  // Dragged off while captured: the pressed look at full alpha on every move.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(fade.mouseMove(false).paints, (std::vector<Paint>{{2, 255}}));
  e = fade.release();
  EXPECT_TRUE(e.paints.empty());
  EXPECT_EQ(fade.MOUSEFLAG, 0);
  EXPECT_EQ(fade.OLDSTATE, 0);
  const auto alphas = runFade(fade, 0);
  // The fade back to normal after a release outside starts at 60, not 0. 66 values from 60 to 255
  // is the count that steps of 3 give: (255 − 60) / 3 + 1.
  ASSERT_EQ(alphas.size(), 66u);
  EXPECT_EQ(alphas.front(), 60);
  EXPECT_EQ(alphas.back(), 255);
}

TEST(ButtonFade, LeaveLaysTheHotLookOverThenFadesNormalIn) {
  ButtonFade fade;
  fade.mouseMove(true);
  const auto e = fade.leave();
  // Leaving first lays the hot look (1) over at alpha 140 in a single paint, and then normal fades
  // in from 0 on the timer.
  EXPECT_EQ(e.paints, (std::vector<Paint>{{1, 140}}));
  EXPECT_EQ(fade.OLDSTATE, 0);
  EXPECT_EQ(fade.MOUSEFLAG, 0);
  const auto alphas = runFade(fade, 0);
  EXPECT_EQ(alphas.front(), 0);
  EXPECT_EQ(alphas.size(), 86u);
}

TEST(ButtonFade, SpaceFocusAndEnable) {
  ButtonFade fade;
  EXPECT_EQ(fade.spaceDown().paints, (std::vector<Paint>{{2, 255}}));
  fade.spaceUp();
  EXPECT_EQ(fade.OLDSTATE, 0);
  EXPECT_EQ(runFade(fade, 0).front(), 0);

  const auto focus = fade.focusChanged();
  EXPECT_TRUE(focus.renderStates);
  EXPECT_TRUE(fade.timerRunning());
  EXPECT_EQ(runFade(fade, 0).size(), 86u);

  // Disabling paints the disabled look (3) at full alpha, and enabling paints normal at full
  // alpha; neither one fades.
  EXPECT_EQ(fade.enableChanged(false).paints, (std::vector<Paint>{{3, 255}}));
  EXPECT_EQ(fade.OLDSTATE, 3);
  EXPECT_EQ(fade.enableChanged(true).paints, (std::vector<Paint>{{0, 255}}));
  EXPECT_FALSE(fade.timerRunning());
  // A ButtonFade built as disabled starts in state 3.
  EXPECT_EQ(ButtonFade(false).OLDSTATE, 3);
}

TEST(ButtonFade, ShownImageEndsAsTheStatePictureAndFollowsTheBlendMidway) {
  QImage normal(4, 4, QImage::Format_RGB32), hot(4, 4, QImage::Format_RGB32);
  normal.fill(qRgb(240, 240, 240));
  hot.fill(qRgb(40, 120, 200));
  QImage shown = normal.copy();
  // The pictures are indexed by state: 0 normal, 1 hot, 2 pressed (hot here) and 3 disabled.
  const std::array<QImage, 4> pictures{normal, hot, hot, normal};
  ButtonFade fade;
  fade.mouseMove(true);
  int ticks = 0;
  double expectedRed = 240;
  while (fade.timerRunning()) {
    for (const Paint& p : fade.tick().paints) {
      BlendOver(shown, pictures[size_t(p.state)], p.alpha);
      // The same source-over step is applied to the red channel in doubles, so the blended pixel
      // can be compared midway within one unit of rounding.
      expectedRed = (40 * p.alpha + expectedRed * (255 - p.alpha)) / 255.0;
    }
    if (++ticks == 40) {
      EXPECT_NEAR(qRed(shown.pixel(1, 1)), expectedRed, 1.0);
    }
  }
  // The last paint has alpha 255, so the shown image ends exactly equal to the hot picture,
  // whatever rounding happened along the way.
  EXPECT_EQ(shown, hot);
}

TEST(HeaderLooks, ItemsLightInTurnAndLeaveReturnsTheLastToNormal) {
  HeaderLooks h;
  h.setItemCount(3);
  // Moving onto an item makes it hot and returns the item left before it to normal.
  h.mouseMove(0, false);
  EXPECT_EQ(h.shownState(0), 1);
  h.mouseMove(1, false);
  EXPECT_EQ(h.shownState(0), 0);
  EXPECT_EQ(h.shownState(1), 1);
  h.mouseMove(2, false);
  EXPECT_EQ(h.shownState(1), 0);
  EXPECT_EQ(h.shownState(2), 1);
  h.leave();
  EXPECT_EQ(h.shownState(2), 0);
  // After leave no item is under the mouse (HMINDEX −1) and MOUSEFLAG is cleared.
  EXPECT_EQ(h.HMINDEX, -1);
  EXPECT_EQ(h.MOUSEFLAG, 0);
}

TEST(HeaderLooks, HeldButtonDrawsNothingOnTheNextItem) {
  HeaderLooks h;
  h.setItemCount(3);
  h.mouseMove(0, false);
  h.press(0);
  EXPECT_EQ(h.shownState(0), 2);
  // While the button is held, moving onto another item does not make that item hot.
  h.mouseMove(1, true);
  EXPECT_EQ(h.shownState(1), 0);
  EXPECT_EQ(h.shownState(0), 2) << "the pressed item stays pressed";
  h.mouseMove(0, true);
  EXPECT_EQ(h.shownState(0), 2);
  // release(true) clears the pressed index and leaves item 0 hot, while release(false) later
  // returns item 1 to normal.
  h.release(true);
  EXPECT_EQ(h.HDINDEX, -1);
  EXPECT_EQ(h.shownState(0), 1);
  h.press(1);
  h.release(false);
  EXPECT_EQ(h.shownState(1), 0);
}

TEST(HeaderLooks, NoItemsNoPress) {
  HeaderLooks h;
  // A press with no items, or at index −1, never records a pressed item.
  h.press(0);
  EXPECT_EQ(h.HDINDEX, -1);
  h.setItemCount(2);
  h.mouseMove(-1, false);
  h.press(-1);
  EXPECT_EQ(h.HDINDEX, -1);
}

}  // namespace
}  // namespace cantivo::skin
