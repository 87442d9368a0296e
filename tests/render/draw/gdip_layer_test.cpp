/*
 * Tests the gdip_ layer, which turns twips into pixel geometry for a DrawTarget (15 twips make one
 * pixel at zoom 1). It checks line placement, stroke width and zoom, pen curves and crescent
 * slurs, and tie shapes chosen by span and end code. It checks text runs with their origin, size,
 * style and resolved installed family, and pictures stretched into rounded boxes. It also checks
 * colour conversion from Windows RGB to ARGB, and DrawError messages built from numeric statuses.
 */
#include "render/draw/gdip_layer.h"

#include "draw_test_support.h"
#include "core/code/notation_metrics.h"
#include "render/draw/colors.h"
#include "render/draw/draw_error.h"
#include "render/draw/painter_target.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QTemporaryDir>

namespace cantivo::render::draw {
namespace {

using testing::CapturingTarget;
using testing::isWhite;
using testing::whitePage;

const QString kSans = QStringLiteral("Liberation Sans");
const QString kSerif = QStringLiteral("Liberation Serif");

template <typename Draw>
QImage drawOnPage(DrawingContext& ctx, Draw&& draw, int width = 400, int height = 300)
{
    QImage page = whitePage(width, height);
    QPainter painter(&page);
    {
        PainterTarget target(painter);
        draw(target);
    }
    painter.end();
    return page;
}

TEST(GdipLine, HorizontalLineLiesAboveItsY)
{
    DrawingContext ctx;
    // 150 twips is y = 10 pixels, yet the one-pixel line fills only row 9, so its thickness lies
    // above y. 1500 twips is 100 pixels, so column 100 stays white.
    const QImage page = drawOnPage(ctx, [&](DrawTarget& t) { gdip_DrawLine(ctx, t, 0, 150, 1500, 150, 0); });
    for (int x = 0; x < 100; ++x) {
        ASSERT_EQ(page.pixel(x, 9), 0xff000000u) << x;
        ASSERT_TRUE(isWhite(page, x, 8)) << x;
        ASSERT_TRUE(isWhite(page, x, 10)) << x;
    }
    EXPECT_TRUE(isWhite(page, 100, 9));
}

TEST(GdipLine, VerticalLineExtendsToTheRight)
{
    DrawingContext ctx;
    ctx.StrokeWidth = 2;
    // At x = 10 pixels a stroke width of 2 fills columns 10 and 11, so a vertical line's thickness
    // grows to the right.
    const QImage page = drawOnPage(ctx, [&](DrawTarget& t) { gdip_DrawLine(ctx, t, 150, 0, 150, 1500, 0); });
    for (int y = 0; y < 100; ++y) {
        ASSERT_TRUE(isWhite(page, 9, y)) << y;
        ASSERT_EQ(page.pixel(10, y), 0xff000000u) << y;
        ASSERT_EQ(page.pixel(11, y), 0xff000000u) << y;
        ASSERT_TRUE(isWhite(page, 12, y)) << y;
    }
    EXPECT_TRUE(isWhite(page, 10, 100));
}

TEST(GdipLine, ZoomScalesThickness)
{
    DrawingContext ctx;
    ctx.zoom = {2, 2};
    // Zoom 2 puts the line at y = 20 pixels and makes it 2 thick, filling rows 18 and 19 above y.
    // It is 200 pixels long.
    const QImage page = drawOnPage(ctx, [&](DrawTarget& t) { gdip_DrawLine(ctx, t, 0, 150, 1500, 150, 0); });
    for (int x = 0; x < 200; ++x) {
        ASSERT_TRUE(isWhite(page, x, 17)) << x;
        ASSERT_EQ(page.pixel(x, 18), 0xff000000u) << x;
        ASSERT_EQ(page.pixel(x, 19), 0xff000000u) << x;
        ASSERT_TRUE(isWhite(page, x, 20)) << x;
    }
    EXPECT_TRUE(isWhite(page, 200, 19));
}

TEST(GdipLine, DeviceMappingComesAfterZoom)
{
    DrawingContext ctx;
    ctx.zoom = {2, 2};
    QImage page = whitePage();
    QPainter painter(&page);
    {
        // Zoom 2 gives y = 20 and width 2, and the device scale of 0.5 halves both back to row 9
        // alone. The line's end at 200 pixels is halved to 100.
        PainterTarget target(painter, QTransform::fromScale(0.5, 0.5));
        gdip_DrawLine(ctx, target, 0, 150, 1500, 150, 0xff);  // red
    }
    painter.end();
    EXPECT_EQ(page.pixel(50, 9), 0xffff0000u);
    EXPECT_TRUE(isWhite(page, 50, 10));
    EXPECT_TRUE(isWhite(page, 100, 9));
}

TEST(GdipCurves, CrescentUpperEdgeIsLiftedByThreePixelsOfControl)
{
    // At t = 0.5 both edges pass x = 68.75: the lower at y = 85, the upper at y = 83.875.
    const QPainterPath path = crescentPath({0, 100}, {50, 60}, {100, 100});
    EXPECT_EQ(path.fillRule(), Qt::WindingFill);
    // 84.4 lies between the two edges, 85.3 lies below the lower edge, and 83.6 lies above the
    // upper edge.
    EXPECT_TRUE(path.contains(QPointF(68.75, 84.4)));
    EXPECT_FALSE(path.contains(QPointF(68.75, 85.3)));
    EXPECT_FALSE(path.contains(QPointF(68.75, 83.6)));
}

TEST(GdipCurves, PenCurveUsesRoundedPointsAndStrokeWidth)
{
    DrawingContext ctx;
    ctx.StrokeWidth = 1.5f;
    CapturingTarget target;
    // 22.5 / 15 = 1.5 -> 2 and 37.5 / 15 = 2.5 -> 2 (halves to even); 20 / 15 -> 1.
    gdip_DrawBezier(ctx, target, 22.5f, 37.5f, 600, 20, 1215, 37.5f, 0);
    // With three points given, the third is both the second control and the end point, so the last
    // two path elements are equal. Its x is 1215 / 15 = 81.
    ASSERT_EQ(target.calls.size(), 1u);
    const auto& call = target.calls[0];
    EXPECT_EQ(call.kind, CapturingTarget::Kind::Stroke);
    // The pen keeps the unrounded stroke width of 1.5.
    EXPECT_EQ(call.width, 1.5);
    ASSERT_EQ(call.path.elementCount(), 4);
    EXPECT_EQ(QPointF(call.path.elementAt(0)), QPointF(2, 2));
    EXPECT_EQ(QPointF(call.path.elementAt(1)), QPointF(40, 1));
    EXPECT_EQ(QPointF(call.path.elementAt(2)), QPointF(81, 2));
    EXPECT_EQ(QPointF(call.path.elementAt(3)), QPointF(81, 2));
}

TEST(GdipCurves, OutlineCurvesFillAThinFigureOfUnroundedPoints)
{
    DrawingContext ctx;
    ctx.OutlineCurves = true;
    CapturingTarget target;
    gdip_DrawBezier(ctx, target, 22.5f, 37.5f, 600, 20, 1215, 37.5f, 0);
    ASSERT_EQ(target.calls.size(), 1u);
    const auto& call = target.calls[0];
    EXPECT_EQ(call.kind, CapturingTarget::Kind::Fill);
    // The start keeps its unrounded x of 1.5, and its y of 2.0 is 37.5 / 15 = 2.5 shifted up half
    // a pixel.
    EXPECT_EQ(QPointF(call.path.elementAt(0)), QPointF(1.5, 2.0));
    // The figure ends on the unshifted start point.
    EXPECT_TRUE(call.path.boundingRect().contains(QPointF(1.5, 2.5)));
    // The figure is a thin band, no more than 1.5 pixels tall.
    EXPECT_LE(call.path.boundingRect().height(), 1.5);
}

TEST(GdipCurves, PenCurveHasFlatCaps)
{
    DrawingContext ctx;
    ctx.StrokeWidth = 4;
    // Width 4 at y = 20 pixels, from x = 10 to 50. Pixels 9 and 50 stay white because flat caps
    // add nothing past the end points.
    const QImage page = drawOnPage(ctx, [&](DrawTarget& t) { gdip_DrawBezier(ctx, t, 150, 300, 450, 300, 750, 300, 0); });
    EXPECT_TRUE(isWhite(page, 9, 20));
    EXPECT_EQ(page.pixel(10, 20), 0xff000000u);
    EXPECT_EQ(page.pixel(49, 20), 0xff000000u);
    EXPECT_TRUE(isWhite(page, 50, 20));
}

TEST(GdipTie, RiseAndShoulderFollowTheThresholds)
{
    struct Case {
        qreal span;
        qint32 tCmd;
        qreal rise;
        qreal shoulder;
    };
    // Codes 0 and 1 switch at a span of 20 and codes 2 and 3 at 10. Below the switch the rise is 4
    // and the shoulder is span / 4 (19.5 gives 4.875); from the switch up the rise is 8 and the
    // shoulder is 5.
    const Case cases[] = {
        {15, 0, 4, 3.75}, {15, 1, 4, 3.75}, {15, 2, 8, 5}, {15, 3, 8, 5},
        {19.5, 0, 4, 4.875}, {20, 0, 8, 5}, {20, 1, 8, 5}, {100, 0, 8, 5},
        {9, 2, 4, 2.25}, {9.5, 3, 4, 2.375}, {10, 2, 8, 5}, {10, 3, 8, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "span " << c.span << " code " << c.tCmd);
        const TieShape shape = flatTieShape(c.span, c.tCmd);
        EXPECT_EQ(shape.rise, c.rise);
        EXPECT_EQ(shape.shoulder, c.shoulder);
    }
}

TEST(GdipTie, FiguresStandOnTheBaseLine)
{
    const qreal w = 1;
    // A span of 15 with code 0 is below its switch at 20, so the rise is 4 and the top lies at 100
    // - 1 - 4 = 95.
    const QRectF closed = flatTiePath(10, 100, 25, 0, w).boundingRect();
    EXPECT_DOUBLE_EQ(closed.left(), 10);
    EXPECT_DOUBLE_EQ(closed.right(), 25);
    EXPECT_DOUBLE_EQ(closed.bottom(), 100);
    EXPECT_DOUBLE_EQ(closed.top(), 100 - w - 4);

    // Open right end: cut square at x2 with the higher rise of the smaller threshold.
    const QPainterPath openRight = flatTiePath(10, 100, 25, 2, w);
    // Code 2 switches at 10, so the same span of 15 rises 8.
    EXPECT_DOUBLE_EQ(openRight.boundingRect().top(), 100 - w - 8);
    EXPECT_TRUE(openRight.contains(QPointF(24.9, 100 - 8 - 0.5)));
    EXPECT_FALSE(openRight.contains(QPointF(24.9, 99.5)));

    // Open left end: cut square at x1.
    const QPainterPath openLeft = flatTiePath(10, 100, 25, 3, w);
    EXPECT_TRUE(openLeft.contains(QPointF(10.1, 100 - 8 - 0.5)));
    EXPECT_FALSE(openLeft.contains(QPointF(10.1, 99.5)));
}

TEST(GdipTie, GapCodeLeavesTheMiddleEmpty)
{
    // Span 40: shoulders end at 10 and 30, the gap runs from 16.67 to 23.33.
    const QPainterPath path = flatTiePath(0, 100, 40, 1, 1);
    // The probe row is half a pixel below the top of a tie with rise 8 and width 1.
    const qreal top = 100 - 8 - 0.5;
    EXPECT_TRUE(path.contains(QPointF(13, top)));
    EXPECT_TRUE(path.contains(QPointF(27, top)));
    EXPECT_FALSE(path.contains(QPointF(20, top)));
    // The same span with code 0 has no gap, so the middle is filled.
    EXPECT_TRUE(flatTiePath(0, 100, 40, 0, 1).contains(QPointF(20, top)));
}

TEST(GdipTie, OtherCodesDrawNothing)
{
    DrawingContext ctx;
    CapturingTarget target;
    // Codes 4 and -1 are outside 0 to 3, and neither one reaches the target.
    gdip_FlatNoteLinkLine(ctx, target, 0, 1500, 600, 4, 0);
    gdip_FlatNoteLinkLine(ctx, target, 0, 1500, 600, -1, 0);
    EXPECT_TRUE(target.calls.empty());
}

TEST(GdipEllipse, TakesItsBoxInPixels)
{
    DrawingContext ctx;
    CapturingTarget target;
    // The box is taken as given in pixels, with no scaling. 0x00ff00 reads the same in RGB and BGR
    // order and becomes opaque 0xff00ff00.
    gdip_FillEllipse(ctx, target, 10, 20, 30, 40, 0x00ff00);
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_EQ(target.calls[0].path.boundingRect(), QRectF(10, 20, 30, 40));
    EXPECT_EQ(target.calls[0].argb, 0xff00ff00u);
}

TEST(GdipText, StringsSitHalfAPixelRightOfTheShiftedOrigin)
{
    DrawingContext ctx;
    // For size 12 the origin's x is 1500 / 15 = 100 less 0.38 of a note width.
    const double noteWidth = *textcode::notationMetrics().NoteWidthUnits(12);
    const qreal x0 = 1500 / 15.0 - noteWidth * 0.38;

    // The last argument 0 asks for a plain string. Size 12 becomes a pixel size of 12 * 1.3 =
    // 15.6, and y = 300 / 15 = 20.
    const TextRun plain = textRunFor(ctx, QStringLiteral("Ab"), 1500, 300, 1, 1, kSans, 12, 0, 0);
    EXPECT_FALSE(plain.asPath);
    EXPECT_DOUBLE_EQ(plain.pixelSize, 15.6);
    EXPECT_DOUBLE_EQ(plain.origin.x(), x0 + 0.5);
    EXPECT_DOUBLE_EQ(plain.origin.y(), 20);
    // The baseline falls between 0.6 and one em below the origin.
    EXPECT_GT(plain.baseline.y(), 20 + 0.6 * 15.6);
    EXPECT_LT(plain.baseline.y(), 20 + 15.6);
    // The default string format's leading margin of one sixth of an em.
    EXPECT_DOUBLE_EQ(plain.baseline.x(), x0 + 15.6 / 6 + 0.5);

    // The last argument 1 asks for an outline, which drops the half-pixel shift.
    const TextRun outline = textRunFor(ctx, QStringLiteral("Ab"), 1500, 300, 1, 1, kSans, 12, 0, 1);
    EXPECT_TRUE(outline.asPath);
    EXPECT_DOUBLE_EQ(outline.origin.x(), x0);
    EXPECT_DOUBLE_EQ(outline.baseline.x(), x0 + 15.6 / 6);
    EXPECT_TRUE(plain.outline.isEmpty());
    // The plain run keeps no outline of its own, but textRunOutline builds one that lies 0.5 pixel
    // right of the outline run's.
    EXPECT_NEAR(textRunOutline(plain).boundingRect().left() - outline.outline.boundingRect().left(), 0.5, 1e-9);
}

TEST(GdipText, ScaledTextIsAnOutlineScaledAboutTheOrigin)
{
    DrawingContext ctx;
    const TextRun natural = textRunFor(ctx, QStringLiteral("Hello"), 1500, 300, 1, 1, kSerif, 20, 0, 1);
    // Any scale other than 1 turns the run into an outline even though plain text was asked for.
    // Each distance from the origin is multiplied by its axis scale, 2 across and 0.5 down.
    const TextRun wide = textRunFor(ctx, QStringLiteral("Hello"), 1500, 300, 2, 0.5f, kSerif, 20, 0, 0);
    EXPECT_TRUE(wide.asPath);
    const QPointF o = natural.origin;
    const QRectF n = natural.outline.boundingRect();
    const QRectF s = wide.outline.boundingRect();
    EXPECT_NEAR(s.left(), o.x() + 2 * (n.left() - o.x()), 1e-6);
    EXPECT_NEAR(s.width(), 2 * n.width(), 1e-6);
    EXPECT_NEAR(s.top(), o.y() + 0.5 * (n.top() - o.y()), 1e-6);
    EXPECT_NEAR(s.height(), 0.5 * n.height(), 1e-6);
}

TEST(GdipText, StyleBitsChooseBoldAndItalic)
{
    DrawingContext ctx;
    // Bit 1 chooses bold and bit 2 italic, so 3 gives both and 2 gives italic alone.
    ctx.TextStyle = 3;
    const TextRun run = textRunFor(ctx, QStringLiteral("x"), 0, 0, 1, 1, kSans, 10, 0, 0);
    EXPECT_TRUE(run.bold);
    EXPECT_TRUE(run.italic);
    ctx.TextStyle = 2;
    const TextRun italic = textRunFor(ctx, QStringLiteral("x"), 0, 0, 1, 1, kSans, 10, 0, 0);
    EXPECT_FALSE(italic.bold);
    EXPECT_TRUE(italic.italic);
}

TEST(GdipText, StringAndOutlineCoverTheSamePlace)
{
    DrawingContext ctx;
    const QString text = QStringLiteral("Wg");
    // Places text at (50, 30) pixels. Ink is taken as pixels darker than mid grey, and its box
    // must match the outline's to within 1.5 pixels.
    const TextRun run = textRunFor(ctx, text, 750, 450, 1, 1, kSerif, 30, 0, 0);
    const QImage page = drawOnPage(ctx, [&](DrawTarget& t) { gdip_DrawText(ctx, t, text, 750, 450, 1, 1, kSerif, 30, 0, 0); });
    QRect inked;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128)
                inked |= QRect(x, y, 1, 1);
    ASSERT_FALSE(inked.isEmpty());
    const QRectF expected = textRunOutline(run).boundingRect();
    EXPECT_NEAR(inked.left(), expected.left(), 1.5);
    // QRect's right() and bottom() are the last pixel inside, hence the + 1.
    EXPECT_NEAR(inked.right() + 1, expected.right(), 1.5);
    EXPECT_NEAR(inked.top(), expected.top(), 1.5);
    EXPECT_NEAR(inked.bottom() + 1, expected.bottom(), 1.5);
}

TEST(GdipText, ASizeOutOfTheTablesFailsBeforeDrawing)
{
    DrawingContext ctx;
    CapturingTarget target;
    // Sizes 61 and 0 are outside the sizes the layer accepts, and the error comes before any call
    // to the target.
    EXPECT_THROW(gdip_DrawText(ctx, target, QStringLiteral("1"), 0, 0, 1, 1, kSans, 61, 0, 0), DrawError);
    EXPECT_THROW(gdip_DrawText(ctx, target, QStringLiteral("1"), 0, 0, 1, 1, kSans, 0, 0, 0), DrawError);
    EXPECT_TRUE(target.calls.empty());
}

// Documents of other systems name families this one lacks: each is drawn in the installed family
// it resolves to (the program's substitute, fontconfig's metric-compatible match, else a face
// fontconfig gives for the name), never dropped.
TEST(GdipText, EveryFamilyNameResolvesToAnInstalledFamily)
{
    // The substitutions are held by QFont for the whole process, so they are removed at the end.
    // The dead alias points to a family that is not installed.
    QFont::insertSubstitution(QStringLiteral("Draw Test Alias"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Draw Test Dead Alias"), QStringLiteral("No Such Family 9z"));
    const struct {
        const char* asked;
        QString resolved;  // empty: any installed family
    } cases[] = {
        {"liberation sans", kSans},
        {"Draw Test Alias", kSerif},
        {"Arial", kSans},
        {"Times New Roman", kSerif},
        {"Draw Test Dead Alias", {}},
        {"No Such Family 9z", {}},
        {"", {}},
    };
    const QStringList installed = QFontDatabase::families();
    for (const auto& c : cases) {
        DrawingContext ctx;
        const TextRun run = textRunFor(ctx, QStringLiteral("3"), 0, 0, 1, 1, QString::fromUtf8(c.asked), 10, 0, 0);
        if (!c.resolved.isEmpty()) {
            EXPECT_EQ(run.family, c.resolved) << c.asked;
        }
        EXPECT_TRUE(installed.contains(run.family)) << c.asked << " -> " << run.family.toStdString();
        // A non-empty outline shows that the resolved family really has glyphs for "3".
        EXPECT_FALSE(textRunOutline(run).isEmpty()) << c.asked;
        CapturingTarget target;
        EXPECT_NO_THROW(gdip_DrawText(ctx, target, QStringLiteral("1"), 0, 0, 1, 1, QString::fromUtf8(c.asked), 12, 0, 0));
        EXPECT_FALSE(target.calls.empty()) << c.asked;
    }
    // Removed so that later tests in the same process do not resolve these names.
    QFont::removeSubstitutions(QStringLiteral("Draw Test Alias"));
    QFont::removeSubstitutions(QStringLiteral("Draw Test Dead Alias"));
}

TEST(GdipPicture, StretchesIntoAWholePixelBox)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A 4 by 4 blue PNG in a temporary folder, deleted when dir goes out of scope.
    const QString png = dir.filePath(QStringLiteral("dot.png"));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(png));

    DrawingContext ctx;
    CapturingTarget target;
    // 100 / 15 = 6.67 -> 7; 337.5 / 15 = 22.5 -> 22; 1500 -> 100; 232.5 / 15 = 15.5 -> 16.
    gdip_pic(ctx, target, png, 100, 337.5f, 1500, 232.5f);
    ASSERT_EQ(target.calls.size(), 1u);
    // Each value is rounded on its own, the width and height included, rather than taken from
    // rounded corners.
    EXPECT_EQ(target.calls[0].box, QRectF(7, 22, 100, 16));

    try {
        gdip_pic(ctx, target, dir.filePath(QStringLiteral("missing.png")), 0, 0, 15, 15);
        FAIL() << "no error";
    } catch (const DrawError& e) {
        EXPECT_EQ(e.description(), QStringLiteral("File Not Found: Status = 10"));
    }
    const QString junk = dir.filePath(QStringLiteral("junk.png"));
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    try {
        gdip_pic(ctx, target, junk, 0, 0, 15, 15);
        FAIL() << "no error";
    } catch (const DrawError& e) {
        // A file that exists but cannot be read as an image gives a different status from a
        // missing file.
        EXPECT_EQ(e.status(), 3);
    }
    // Neither failed call reached the target.
    EXPECT_EQ(target.calls.size(), 1u);
}

TEST(GdipColours, WindowsRgbBecomesOpaqueArgb)
{
    EXPECT_EQ(ColorToArgb(0x0000ff, 255), 0xffff0000u);  // red
    EXPECT_EQ(ColorToArgb(0xff0000, 255), 0xff0000ffu);  // blue
    // The low byte of a Windows colour is red: 0x123456 gives red 0x56, green 0x34 and blue 0x12,
    // with the alpha of 0x80 on top.
    EXPECT_EQ(ColorToArgb(0x123456, 0x80), 0x80563412u);
    // SetColorAlpha replaces only the top byte.
    EXPECT_EQ(SetColorAlpha(0x11223344u, 0xff), 0xff223344u);
    // PackArgb takes alpha, red, green and blue, high byte to low.
    EXPECT_EQ(PackArgb(1, 2, 3, 4), 0x01020304u);
}

TEST(GdipStatus, NamesAndErrors)
{
    // Status 0 means success and throws nothing. Every other status throws a DrawError whose text
    // is the status name followed by the number.
    EXPECT_NO_THROW(CheckGdipStatus(0));
    const std::pair<int, const char*> cases[] = {
        {1, "Generic Error: Status = 1"},
        {14, "Font Family Not Found: Status = 14"},
        {20, "Property Not Supported: Status = 20"},
        {21, "Unknown: Status = 21"},
        {-1, "Unknown: Status = -1"},
    };
    for (const auto& [status, text] : cases) {
        try {
            CheckGdipStatus(status);
            ADD_FAILURE() << status;
        } catch (const DrawError& e) {
            EXPECT_STREQ(e.what(), text);
            EXPECT_EQ(e.source(), QStringLiteral("GDI+"));
        }
    }
}

}  // namespace
}  // namespace cantivo::render::draw
