/*
 * Tests PainterTarget against an SVG generator and an image. A plain text run must reach the SVG
 * as a text element with its family, its 15.6 pixel size and the run's baseline y. gdiPen must
 * give flat caps, miter joins and a miter limit of 10. Destroying a target must give the painter
 * back the world transform it had before.
 */
#include "render/draw/painter_target.h"

#include "draw_test_support.h"
#include "render/draw/gdip_layer.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QSvgGenerator>

namespace cantivo::render::draw {
namespace {

TEST(PainterTarget, SvgKeepsTextsAsNamedText)
{
    QBuffer buffer;
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(200, 100));
    svg.setResolution(96);
    DrawingContext ctx;
    const TextRun run = textRunFor(ctx, QStringLiteral("Abc"), 300, 300, 1, 1, QStringLiteral("Liberation Sans"), 12, 0, 0);
    {
        // The painter is destroyed at the end of the block, which ends painting before the buffer
        // is read.
        QPainter painter(&svg);
        PainterTarget target(painter);
        gdip_DrawText(ctx, target, QStringLiteral("Abc"), 300, 300, 1, 1, QStringLiteral("Liberation Sans"), 12, 0, 0);
    }
    const QString out = QString::fromUtf8(buffer.data());
    EXPECT_TRUE(out.contains(QStringLiteral(">Abc</text>"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("font-family=\"Liberation Sans\"")));
    // Size 12 becomes 12 * 1.3 = 15.6 pixels.
    EXPECT_TRUE(out.contains(QStringLiteral("font-size=\"15.6\"")));
    // The baseline is written with six significant digits so that it matches the SVG text.
    EXPECT_TRUE(out.contains(QStringLiteral("y=\"%1\"").arg(run.baseline.y(), 0, 'g', 6))) << out.toStdString();
}

TEST(PainterTarget, RestoresThePainterAndUsesGdiPenDefaults)
{
    const QPen pen = gdiPen(2.5, 0xff102030u);
    EXPECT_EQ(pen.capStyle(), Qt::FlatCap);
    EXPECT_EQ(pen.joinStyle(), Qt::MiterJoin);
    EXPECT_EQ(pen.miterLimit(), 10);
    EXPECT_EQ(pen.widthF(), 2.5);

    QImage page = testing::whitePage(20, 20);
    QPainter painter(&page);
    painter.setWorldTransform(QTransform::fromTranslate(3, 4));
    {
        PainterTarget target(painter);
        // The target's transform must not outlast the target; the translation set before it
        // returns.
        target.setWorldTransform(QTransform::fromScale(2, 2));
    }
    EXPECT_EQ(painter.worldTransform(), QTransform::fromTranslate(3, 4));
}

}  // namespace
}  // namespace cantivo::render::draw
