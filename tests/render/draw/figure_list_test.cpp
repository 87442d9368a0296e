/*
 * Tests FigureList, a DrawTarget that keeps the calls made on it and can replay them. The same
 * figures are drawn directly and through a kept list at three zooms; the replayed image must be
 * identical, and the list's device bounds must hold every inked pixel while staying smaller than
 * the page. Pictures beyond a memory total are kept only as crossed-frame placeholders, clear()
 * restarts that total, and a list with no ink has null bounds.
 */
#include "render/draw/figure_list.h"

#include "draw_test_support.h"
#include "render/draw/painter_target.h"
#include "render/draw/primitives.h"

#include <gtest/gtest.h>

namespace cantivo::render::draw {
namespace {

// Lines, a slur, a pen curve, a dot and texts that overhang their advances, in page twips.
void drawFigures(DrawingContext& ctx, DrawTarget& target)
{
    // At zoom 1, 15 twips make one pixel, so these figures fit on the 320 by 240 pixel page.
    DrawLine(ctx, target, 300, 600, 3000, 750, 0);
    DrawBezier(ctx, target, 450, 1500, 1500, 900, 2700, 1500, 0x0000ff);
    DrawBezier2(ctx, target, 300, 2400, 3600, 300, 600, 2100, 0);
    FillEllipse(ctx, target, 190, 120, 6, 6, 0x00ff00);
    // Style 2 is italic alone, which makes "fjf" reach past its advance.
    ctx.TextStyle = 2;
    DrawAntiAliasText(ctx, target, QStringLiteral("fjf"), 3300, 1200, 1, 1, QStringLiteral("Liberation Serif"), 20, 0);
    ctx.TextStyle = 0;
    DrawAntiAliasText(ctx, target, QStringLiteral("Ågy"), 600, 2700, 1, 1, QStringLiteral("Liberation Sans"), 14, 0);
}

QImage drawnDirectly(float zoom)
{
    DrawingContext ctx;
    ctx.zoom = {zoom, zoom};
    // The page grows with the zoom so the figures stay within the frame.
    QImage page = testing::whitePage(int(320 * zoom), int(240 * zoom));
    QPainter painter(&page);
    {
        // The target is destroyed before painter.end(), so it has given the painter back its state
        // before painting ends.
        PainterTarget target(painter);
        drawFigures(ctx, target);
    }
    painter.end();
    return page;
}

TEST(FigureList, ReplaysWhatItKeptAndBoundsEveryInkedPixel)
{
    // A zoom of 0.75 gives fractional pixel positions that the replay must reproduce exactly.
    for (const float zoom : {1.0f, 2.5f, 0.75f}) {
        const QImage direct = drawnDirectly(zoom);
        DrawingContext ctx;
        ctx.zoom = {zoom, zoom};
        FigureList figures;
        drawFigures(ctx, figures);

        QImage replayed = testing::whitePage(direct.width(), direct.height());
        QPainter painter(&replayed);
        {
            PainterTarget target(painter);
            figures.replay(target);
        }
        painter.end();
        EXPECT_EQ(replayed, direct) << zoom;

        // toAlignedRect rounds outward, so a pixel partly covered by the bounds still counts as
        // inside.
        const QRect bounds = figures.deviceBounds().toAlignedRect();
        int inked = 0;
        int outside = 0;
        for (int y = 0; y < direct.height(); ++y)
            for (int x = 0; x < direct.width(); ++x)
                if (!testing::isWhite(direct, x, y)) {
                    ++inked;
                    outside += bounds.contains(x, y) ? 0 : 1;
                }
        EXPECT_GT(inked, 500) << zoom;
        EXPECT_EQ(outside, 0) << zoom;
        // Tight enough to be worth keeping: not the whole page.
        EXPECT_LT(bounds.width() * bounds.height(), direct.width() * direct.height()) << zoom;
    }
}

// The pictures a list keeps stay within its total: past it a picture is kept as its placeholder,
// a crossed frame in its box, and a cleared list starts its total again.
TEST(FigureList, PicturesPastTheTotalAreKeptAsTheirPlaceholders)
{
    // The three boxes are 30 pixels wide at x = 10, 50 and 90, and the probes at x = 25, 65 and
    // 105 lie in their middles.
    QImage large(5000, 5000, QImage::Format_ARGB32);  // 100 MB: two fit, the third does not
    large.fill(Qt::blue);
    FigureList figures;
    for (int i = 0; i < 3; ++i)
        figures.drawImage(large, QRectF(10 + 40 * i, 10, 30, 30));
    const auto replayed = [&] {
        QImage page = testing::whitePage(160, 60);
        QPainter painter(&page);
        {
            PainterTarget target(painter);
            figures.replay(target);
        }
        painter.end();
        return page;
    };
    const QImage page = replayed();
    EXPECT_EQ(page.pixelColor(25, 20), QColor(Qt::blue));
    EXPECT_EQ(page.pixelColor(65, 20), QColor(Qt::blue));
    EXPECT_NE(page.pixelColor(105, 20), QColor(Qt::blue)) << "the third is past the total";
    // (90, 10) is the third box's top-left corner, which lies on the frame.
    EXPECT_FALSE(testing::isWhite(page, 90, 10)) << "its placeholder's frame";
    // (110, 14) lies inside the third box and away from both diagonals, which pass x = 110 at y =
    // 30 and y = 20.
    EXPECT_TRUE(testing::isWhite(page, 110, 14));
    figures.clear();
    // After clear() the total starts again, so the same large image is kept as a real picture.
    figures.drawImage(large, QRectF(90, 10, 30, 30));
    EXPECT_EQ(replayed().pixelColor(105, 20), QColor(Qt::blue));
}

TEST(FigureList, NothingKeptHasNoBounds)
{
    FigureList figures;
    // Setting a transform alone must not create bounds.
    figures.setWorldTransform(QTransform::fromScale(2, 2));
    EXPECT_TRUE(figures.deviceBounds().isNull());
    DrawingContext ctx;
    // A text of blanks puts no ink down, so the bounds stay null.
    DrawAntiAliasText(ctx, figures, QStringLiteral("   "), 300, 300, 1, 1, QStringLiteral("Liberation Sans"), 12, 0);
    EXPECT_TRUE(figures.deviceBounds().isNull());
    figures.clear();
    EXPECT_TRUE(figures.empty());
}

}  // namespace
}  // namespace cantivo::render::draw
