/*
 * Checks the start and stop of the drawing layer. InitGdip returns true only when it starts a
 * stopped layer, and TerminateGdip may be called twice. A font measured before a shutdown gives
 * the same advance after the next start.
 */
#include "render/draw/gdip_startup.h"

#include "render/draw/text_font.h"

#include <gtest/gtest.h>

namespace cantivo::render::draw {
namespace {

TEST(GdipStartup, StartsOnceAndStopsOnce)
{
    // Stops first, so the test starts from a stopped state whatever earlier tests left running.
    TerminateGdip();
    EXPECT_FALSE(isGdipRunning());
    EXPECT_TRUE(InitGdip());
    EXPECT_FALSE(InitGdip());
    EXPECT_TRUE(isGdipRunning());

    // The width of "12" in Liberation Sans at size 20, measured while running, is compared after a
    // restart.
    const qreal before = TextFont::find(QStringLiteral("Liberation Sans"), 20, false, false).advanceWidth(QStringLiteral("12"));
    TerminateGdip();
    EXPECT_FALSE(isGdipRunning());
    TerminateGdip();
    EXPECT_FALSE(isGdipRunning());

    // Fonts released at shut-down open again on the next start.
    EXPECT_TRUE(InitGdip());
    EXPECT_EQ(TextFont::find(QStringLiteral("Liberation Sans"), 20, false, false).advanceWidth(QStringLiteral("12")), before);
    TerminateGdip();
}

}  // namespace
}  // namespace cantivo::render::draw
