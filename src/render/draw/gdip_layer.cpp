/*
 * Turns twip coordinates into pixel geometry for lines, curves, ties, ellipses, texts and
 * pictures, and hands each figure to a DrawTarget. Each gdip_ call sets the context zoom as the
 * target's world transform just before it sends its figure. The geometry builders are pure
 * functions over pixel values. The gdip_ calls add unit conversion, opaque ARGB colour and, for
 * texts and pictures, checks that throw DrawError before the target is touched.
 */
#include "render/draw/gdip_layer.h"

#include "core/code/notation_metrics.h"
#include "platform/pictures/decode_budget.h"
#include "core/code/rounding.h"
#include "render/draw/colors.h"
#include "render/draw/draw_error.h"
#include "render/draw/text_font.h"

#include <QFileInfo>
#include <QImageReader>

namespace cantivo::render::draw {

namespace {

constexpr qreal kTpp = DrawingContext::kTwipsPerPixel;
// Pixels of em per point of font size.
constexpr qreal kPixelsPerPoint = 1.3;
// Share of the note width unit that texts are moved left by.
constexpr qreal kNoteWidthShift = 0.38;
// Extra control-point lift of the crescent's upper edge, in pixels.
constexpr qreal kCrescentLift = 3;
// Half the thickness of an outlined pen curve.
constexpr qreal kOutlineHalf = 0.5;
// Horizontal reach of a tie's end control point.
constexpr qreal kTieEndReach = 3;
// Pen of a string is half a pixel right of the layout box.
constexpr qreal kStringNudge = 0.5;
// The default string format sets glyphs one sixth of an em inside the left edge of their layout
// box; the note-width shift above is there to take that margin back.
constexpr qreal kDefaultFormatLeadingEm = 1.0 / 6.0;

// Divides by 15 twips per pixel, so 1500 twips become 100 pixels.
QPointF toPixels(float x, float y) { return {x / kTpp, y / kTpp}; }

QPointF rounded(QPointF p) { return {textcode::roundHalfEven(p.x()), textcode::roundHalfEven(p.y())}; }

QPainterPath windingPath()
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    return path;
}

void applyZoom(const DrawingContext& ctx, DrawTarget& target)
{
    target.setWorldTransform(QTransform::fromScale(ctx.zoom.x, ctx.zoom.y));
}

QRgb opaque(qint32 color) { return ColorToArgb(color, kOpaque); }

}  // namespace

QPainterPath linePath(qreal x1, qreal y1, qreal x2, qreal y2, qreal w)
{
    QPainterPath path = windingPath();
    // A sloped or horizontal line becomes a parallelogram rising w above the segment. A vertical
    // line becomes a rectangle w wide, right of x1, from y1 to y2.
    if (x1 != x2) {
        path.moveTo(x1, y1);
        path.lineTo(x2, y2);
        path.lineTo(x2, y2 - w);
        path.lineTo(x1, y1 - w);
        path.closeSubpath();
    } else {
        path.addRect(QRectF(x1, y1, w, y2 - y1));
    }
    return path;
}

// p1 and p3 are the ends. One edge runs to p3 with p2 as its first control. The return edge uses
// that control lifted 3 pixels, which leaves a thin crescent between the two edges.
QPainterPath crescentPath(QPointF p1, QPointF p2, QPointF p3)
{
    QPainterPath path = windingPath();
    path.moveTo(p1);
    path.cubicTo(p2, p3, p3);
    path.cubicTo(p3, QPointF(p2.x(), p2.y() - kCrescentLift), p1);
    path.closeSubpath();
    return path;
}

QPainterPath penCurvePath(QPointF p1, QPointF p2, QPointF p3)
{
    QPainterPath path;
    path.moveTo(p1);
    path.cubicTo(p2, p3, p3);
    return path;
}

// The first edge is the curve shifted up 0.5 pixel. The return edge runs from p3 back to p1
// through the shifted middle control, giving a filled band about half a pixel thick.
QPainterPath outlineCurvePath(QPointF p1, QPointF p2, QPointF p3)
{
    const QPointF up(0, kOutlineHalf);
    QPainterPath path = windingPath();
    path.moveTo(p1 - up);
    path.cubicTo(p2 - up, p3 - up, p3 - up);
    path.lineTo(p3);
    path.cubicTo(p3, p2 - up, p1);
    path.closeSubpath();
    return path;
}

TieShape flatTieShape(qreal span, qint32 tCmd)
{
    // Codes 2 and 3 switch to the long shape at half the span. A span of 15 with code 0 gives rise
    // 4 and shoulder 3.75; the same span with code 2 gives rise 8 and shoulder 5.
    const qreal threshold = (tCmd == 2 || tCmd == 3) ? 10 : 20;
    if (span < threshold)
        return {4, span / 4};
    return {8, 5};
}

QPainterPath flatTiePath(qreal x1, qreal y, qreal x2, qint32 tCmd, qreal w)
{
    QPainterPath path = windingPath();
    // Codes outside 0..3 give an empty path, which gdip_FlatNoteLinkLine treats as nothing to
    // draw.
    if (tCmd < 0 || tCmd > 3)
        return path;
    const qreal span = x2 - x1;
    const TieShape shape = flatTieShape(span, tCmd);
    const qreal h = shape.rise;
    // The straight part runs from l to r. With the short shape, l and r meet at mid-span: a span
    // of 12 from x1 = 0 gives l = r = 6.
    const qreal l = x1 + 2 * shape.shoulder;
    const qreal r = x2 - 2 * shape.shoulder;
    const qreal top = y - h;          // outer edge
    const qreal inner = y - w - h;    // inner edge, w above it
    const qreal a = kTieEndReach;

    // Code 0 is a whole tie. Code 1 leaves a gap from 5/12 to 7/12 of the span. Code 2 curves only
    // at x1 and ends square at x2. Code 3 starts square at x1 and curves only at x2.
    switch (tCmd) {
    case 0:
        path.moveTo(x1, y);
        path.cubicTo(x1 + a, top, l, top, l, top);
        path.lineTo(r, top);
        path.cubicTo(r, top, x2 - a, top, x2, y);
        path.lineTo(x2, y - w);
        path.cubicTo(x2 - a, inner, r, inner, r, inner);
        path.lineTo(l, inner);
        path.cubicTo(l, inner, x1 + a, inner, x1, y - w);
        path.closeSubpath();
        break;
    case 1: {
        const qreal m1 = x1 + 5 * span / 12;
        const qreal m2 = x1 + 7 * span / 12;
        path.moveTo(x1, y);
        path.cubicTo(x1 + a, top, l, top, l, top);
        path.lineTo(m1, top);
        path.lineTo(m1, inner);
        path.lineTo(l, inner);
        path.cubicTo(l, inner, x1 + a, inner, x1, y - w);
        path.closeSubpath();
        path.moveTo(m2, top);
        path.lineTo(r, top);
        path.cubicTo(r, top, x2 - a, top, x2, y);
        path.lineTo(x2, y - w);
        path.cubicTo(x2 - a, inner, r, inner, r, inner);
        path.lineTo(m2, inner);
        path.closeSubpath();
        break;
    }
    case 2:
        path.moveTo(x1, y);
        path.cubicTo(x1 + a, top, l, top, l, top);
        path.lineTo(x2, top);
        path.lineTo(x2, inner);
        path.lineTo(l, inner);
        path.cubicTo(l, inner, x1 + a, inner, x1, y - w);
        path.closeSubpath();
        break;
    case 3:
        path.moveTo(x1, top);
        path.lineTo(r, top);
        path.cubicTo(r, top, x2 - a, top, x2, y);
        path.lineTo(x2, y - w);
        path.cubicTo(x2 - a, inner, r, inner, r, inner);
        path.lineTo(x1, inner);
        path.closeSubpath();
        break;
    }
    return path;
}

void gdip_DrawLine(const DrawingContext& ctx, DrawTarget& hdc, float x1, float y1, float x2, float y2,
                   qint32 color)
{
    const QPointF a = toPixels(x1, y1);
    const QPointF b = toPixels(x2, y2);
    applyZoom(ctx, hdc);
    hdc.fillPath(linePath(a.x(), a.y(), b.x(), b.y(), ctx.StrokeWidth), opaque(color));
}

void gdip_FillBezier(const DrawingContext& ctx, DrawTarget& hdc, float x1, float y1, float x2, float y2,
                     float x3, float y3, qint32 color)
{
    applyZoom(ctx, hdc);
    hdc.fillPath(crescentPath(toPixels(x1, y1), toPixels(x2, y2), toPixels(x3, y3)), opaque(color));
}

void gdip_DrawBezier(const DrawingContext& ctx, DrawTarget& hdc, float x1, float y1, float x2, float y2,
                     float x3, float y3, qint32 color)
{
    const QPointF p1 = toPixels(x1, y1);
    const QPointF p2 = toPixels(x2, y2);
    const QPointF p3 = toPixels(x3, y3);
    applyZoom(ctx, hdc);
    if (ctx.OutlineCurves) {
        hdc.fillPath(outlineCurvePath(p1, p2, p3), opaque(color));
        return;
    }
    hdc.strokePath(penCurvePath(rounded(p1), rounded(p2), rounded(p3)), ctx.StrokeWidth, opaque(color));
}

TextRun textRunFor(const DrawingContext& ctx, const QString& text, float x, float y, float rateW, float rateH,
                   const QString& fontName, int fontSize, qint32 color, int textType)
{
    // Sizes outside the metric tables have no note width. The throw happens before the zoom is set
    // or anything reaches the target.
    const std::optional<double> noteWidth = textcode::notationMetrics().NoteWidthUnits(fontSize);
    if (!noteWidth)
        throw DrawError(int(DrawStatus::InvalidParameter),
                        QStringLiteral("Font size out of range: %1").arg(fontSize));

    TextRun run;
    run.text = text;
    run.family = fontName;
    run.pixelSize = fontSize * kPixelsPerPoint;
    run.bold = (ctx.TextStyle & 1) != 0;
    run.italic = (ctx.TextStyle & 2) != 0;
    run.argb = opaque(color);
    run.textRecord = ctx.TextRecordOnPage;
    const TextFont font = TextFont::find(fontName, run.pixelSize, run.bold, run.italic);
    // Replaced by the family the lookup settled on, so targets and bounds use the resolved name.
    run.family = font.familyName();

    // Example: x = 1500 twips, note width 10 and size 12 give x0 = 100 - 3.8 = 96.2 and an em of
    // 15.6, so the pen starts at 96.2 + 2.6 = 98.8.
    const qreal x0 = x / kTpp - *noteWidth * kNoteWidthShift;
    const qreal y0 = y / kTpp;
    const qreal pen = x0 + run.pixelSize * kDefaultFormatLeadingEm;
    // Any stretch, or textType 1, forces outlines, since only the outline carries the stretch.
    run.asPath = rateW != 1 || rateH != 1 || textType == 1;
    if (run.asPath) {
        run.origin = QPointF(x0, y0);
        run.baseline = QPointF(pen, y0 + font.ascent());
        // Scales about (x0, y0), so the box's top-left corner stays put: a point at x0 + d maps to
        // x0 + rateW * d.
        const QTransform scaleAboutOrigin(rateW, 0, 0, rateH, x0 * (1 - rateW), y0 * (1 - rateH));
        run.outline = scaleAboutOrigin.map(font.outline(text, run.baseline));
        run.outline.setFillRule(Qt::WindingFill);
    } else {
        run.origin = QPointF(x0 + kStringNudge, y0);
        run.baseline = QPointF(pen + kStringNudge, y0 + font.ascent());
    }
    return run;
}

QPainterPath textRunOutline(const TextRun& run)
{
    if (run.asPath)
        return run.outline;
    // Strings the target draws carry no outline, so it is rebuilt from the run's family, size and
    // style.
    return TextFont::find(run.family, run.pixelSize, run.bold, run.italic).outline(run.text, run.baseline);
}

void gdip_DrawText(const DrawingContext& ctx, DrawTarget& hdc, const QString& text, float x, float y, float rateW,
                   float rateH, const QString& fontName, int fontSize, qint32 color, int textType)
{
    const TextRun run = textRunFor(ctx, text, x, y, rateW, rateH, fontName, fontSize, color, textType);
    applyZoom(ctx, hdc);
    hdc.drawText(run);
}

void gdip_FlatNoteLinkLine(const DrawingContext& ctx, DrawTarget& hdc, float x1, float y, float x2, qint32 tCmd,
                           qint32 color)
{
    // Only the coordinates are converted from twips; the stroke width is already in pixels.
    const QPainterPath path = flatTiePath(x1 / kTpp, y / kTpp, x2 / kTpp, tCmd, ctx.StrokeWidth);
    if (path.isEmpty())
        return;
    applyZoom(ctx, hdc);
    hdc.fillPath(path, opaque(color));
}

void gdip_FillEllipse(const DrawingContext& ctx, DrawTarget& hdc, float x, float y, float w, float h,
                      qint32 color)
{
    // Unlike the other figures, the ellipse box is taken as given, in pixels.
    QPainterPath path = windingPath();
    path.addEllipse(QRectF(x, y, w, h));
    applyZoom(ctx, hdc);
    hdc.fillPath(path, opaque(color));
}

void gdip_pic(const DrawingContext& ctx, DrawTarget& hdc, const QString& filePath, float x, float y, float w,
              float h)
{
    // Each value is rounded to whole pixels: 1507 twips is about 100.47 pixels and becomes 100.
    const auto px = [](float twips) { return textcode::roundHalfEven(twips / kTpp); };
    const QRectF box(px(x), px(y), px(w), px(h));
    // The checks run in order: the file, then the decode budget, then the decode itself. Each
    // failure throws before the zoom is set.
    if (!QFileInfo(filePath).isFile())
        throw DrawError(int(DrawStatus::FileNotFound));
    QImageReader reader(filePath);
    if (!platform::pictures::withinDecodeBudget(reader))
        throw DrawError(int(DrawStatus::OutOfMemory));
    const QImage image = reader.read();
    if (image.isNull())
        throw DrawError(int(DrawStatus::OutOfMemory));
    applyZoom(ctx, hdc);
    hdc.drawImage(image, box);
}

}  // namespace cantivo::render::draw
