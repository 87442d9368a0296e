/*
 * Draws the arcs over notes in twips. coreLYX picks an arc's left end and shape from its ArcStart
 * and sets its width and rise, then hands it to lianyinxian. lianyinxian draws a curved arc as one
 * or two Bezier curves, or passes it on to lianyinxian2, which draws a flat arc as a link line or
 * as a row of bracket and bar glyphs. Both drawers put the optional number over the middle through
 * drawNumber, with the stroke width held at 1 by StrokeScope and the context's text style restored
 * afterwards.
 */
#include "render/engrave/arcs.h"

#include <cmath>

#include "core/code/rounding.h"

namespace cantivo::engrave {

namespace {

using textcode::roundHalfEven;
using textcode::wholePart;

// Glyph unit of the flat-arc font at its size.
constexpr double kFlatGlyphUnit = 96;
// Point size of the flat-arc glyphs; kFlatGlyphUnit is the advance each glyph is laid out with, in
// twips.
constexpr double kFlatGlyphSize = 16;
// Twips from the top of the glyph row down to the arc's base line, so the glyphs' ink lands on the
// base.
constexpr double kFlatGlyphRowDrop = 360;
constexpr double kFlatArcBaseDropPx = 7;
// Height given to every flat arc; lianyinxian keeps the arc's bottom at y + h by starting it this
// far above.
constexpr double kFlatArcHeightTwips = 100;
// TextStyle value set on the context while the number is drawn.
constexpr double kItalicStyle = 2;

// The number over a tuplet: half the line's size, italic.
layout::FontSpec numberMeasureFont(const ArcStyle& style) {
    // The size is half the line's, cut by wholePart, so a 16-point line measures its number at 8
    // points.
    return {kTupletMeasureFamily, wholePart(style.font.sizePoints / 2), false, true};
}

// The number is measured in one family and drawn in another at the same size. Its left edge sits
// 0.6 of its width left of centreX, and it is raised by heightShare of its height; with h = 200
// twips and a share of 0.15 it stands 30 twips above `top`. Each byte becomes one code point,
// which holds for ASCII digits.
void drawNumber(Canvas& canvas, const ArcStyle& style, const std::string& number, double centreX, double top,
                double heightShare) {
    const std::u32string text(number.begin(), number.end());
    const layout::FontSpec measure = numberMeasureFont(style);
    const double w = canvas.width(text, measure);
    const double h = canvas.height(text, measure);
    auto& ctx = canvas.ctx();
    const qint32 style0 = ctx.TextStyle;
    ctx.TextStyle = kItalicStyle;
    canvas.text(text, centreX - 0.6 * w, top - heightShare * h,
                {kTupletNumberFamily, measure.sizePoints, false, true});
    ctx.TextStyle = style0;
}

// Restores the line width when an arc is done.
class StrokeScope {
public:
    // Holds the width at 1 for the whole arc, and the destructor restores it on every return path,
    // including the early hand-off to the flat drawer; copying is deleted so the restore runs only
    // once.
    explicit StrokeScope(render::draw::DrawingContext& ctx) : ctx_(ctx), saved_(ctx.StrokeWidth) { ctx.StrokeWidth = 1; }
    ~StrokeScope() { ctx_.StrokeWidth = saved_; }
    StrokeScope(const StrokeScope&) = delete;
    StrokeScope& operator=(const StrokeScope&) = delete;

private:
    render::draw::DrawingContext& ctx_;
    float saved_;
};

}  // namespace

void lianyinxian(Canvas& canvas, const ArcStyle& style, double x, double y, double w, double h,
                 const std::string& number, ArcShape shape, bool forceFlat) {
    // A wide arc flags DrewForOutputMode even under metafile output, where it is still drawn
    // curved.
    const bool metafile = canvas.ctx().MetaOutputMode == 1;
    const bool wideArc = !forceFlat && style.settings.arc2Flat && w > style.settings.arc2FlatTwips;
    if (wideArc) canvas.ctx().DrewForOutputMode = true;
    if (forceFlat || (wideArc && !metafile)) {
        lianyinxian2(canvas, style, x, y - kFlatArcHeightTwips + h, w, kFlatArcHeightTwips, number, shape);
        return;
    }
    StrokeScope stroke(canvas.ctx());
    const double w1 = style.digitWidthTwips;
    // The curve is inset by a tenth of a digit width at each end. With w = 1200 and w1 = 100: wp =
    // 1180, xp = x + 10, and a numbered closed arc leaves a gap from about x + 502 to x + 698 for
    // the number.
    const double wp = w - w1 / 5;
    const double xp = x + w1 / 10;
    switch (shape) {
    case ArcShape::Closed:
        if (number.empty()) {
            canvas.bezier(xp, y + h, xp + wp / 2, y - 2 * h, xp + wp, y + h);
        } else {
            canvas.bezier(xp, y + h, xp + wp / 10, y, xp + 5 * wp / 12, y);
            canvas.bezier(xp + 7 * wp / 12, y, xp + 9 * wp / 10, y, xp + wp, y + h);
        }
        break;
    case ArcShape::OpenRight:
        canvas.bezier(xp, y + h, xp + wp / 15, y, xp + wp, y);
        break;
    case ArcShape::OpenLeft:
        canvas.bezier(xp, y, xp + wp - wp / 15, y, xp + wp, y + h);
        break;
    }
    if (!number.empty()) drawNumber(canvas, style, number, xp + wp / 2, y, 0.15);
}

// The height argument is unused: the glyph row and link line take their own height from the fixed
// pixel constants.
void lianyinxian2(Canvas& canvas, const ArcStyle& style, double x, double y, double w, double /*h*/,
                  const std::string& number, ArcShape shape) {
    StrokeScope stroke(canvas.ctx());
    const double px = kTwipsPerPixel;
    const double b = y + kFlatArcBaseDropPx * px;
    // Arcs narrower than 20 pixels stand 4 pixels above their base, wider ones 8.
    const double e = (w < 4 * 5 * px ? 4 : 8) * px;
    if (style.settings.fllType == 1) {
        // End codes: 0 for closed without a number, 1 for closed with one, 2 for open right, 3 for
        // open left.
        int endCode = 0;
        switch (shape) {
        case ArcShape::Closed: endCode = number.empty() ? 0 : 1; break;
        case ArcShape::OpenRight: endCode = 2; break;
        case ArcShape::OpenLeft: endCode = 3; break;
        }
        canvas.flatLink(x, b, x + w, endCode);
    } else {
        auto& ctx = canvas.ctx();
        const qint32 style0 = ctx.TextStyle;
        ctx.TextStyle = 0;
        const layout::FontSpec glyphs{kFlatArcGlyphFamily, kFlatGlyphSize, false, false};
        const double L = kFlatGlyphUnit;
        const double top = b - e - kFlatGlyphRowDrop;
        // Bar counts are rounded half to even, and a count of zero or less draws nothing. With w =
        // 960 and L = 96, a closed arc without a number draws (960 − 288) / 96 = 7 bars from x +
        // 124.8, one more at x + 739.2, then "}" at x + 816.
        auto bars = [&](double count, double at) {
            const long n = static_cast<long>(roundHalfEven(count));
            if (n > 0) canvas.text(std::u32string(static_cast<std::size_t>(n), U'|'), at, top, glyphs);
        };
        switch (shape) {
        case ArcShape::Closed:
            canvas.text(U"{", x, top, glyphs);
            if (number.empty()) {
                bars((w - 3 * L) / L, x + 1.3 * L);
                if (L < w - 3 * L) canvas.text(U"|", x + w - 2.3 * L, top, glyphs);
            } else {
                // Two equal runs of bars leave the middle free for the number; with w = 1920, r =
                // 816 − 192 = 624, and 6.5 rounds to 6 bars on each side.
                const double r = (w - 3 * L) / 2 - 2 * L;
                bars(r / L, x + 1.3 * L);
                bars(r / L, x + w / 2 + 2.3 * L);
                if (L < r) canvas.text(U"|", x + w - 2.3 * L, top, glyphs);
            }
            canvas.text(U"}", x + w - 1.5 * L, top, glyphs);
            break;
        case ArcShape::OpenRight:
            canvas.text(U"{", x, top, glyphs);
            bars((w - L) / L, x + 1.3 * L);
            break;
        case ArcShape::OpenLeft:
            bars((w - 2 * L) / L, x);
            if (L < w - 2 * L) canvas.text(U"|", x + w - 2.3 * L, top, glyphs);
            canvas.text(U"}", x + w - 1.5 * L, top, glyphs);
            break;
        }
        ctx.TextStyle = style0;
    }
    if (!number.empty()) drawNumber(canvas, style, number, x + w / 2, b - e, 0.18);
}

void coreLYX(Canvas& canvas, const ArcStyle& style, double lineLeft, const ArcStart& start, double endX,
             double baseY, const std::string& number) {
    // Half a digit width is added to endX, so the arc reaches into the ending digit.
    const double half = wholePart(style.digitWidthTwips / 2);
    double startX = lineLeft;
    ArcShape shape = ArcShape::OpenLeft;
    bool flat = true;
    if (start.kind == ArcStart::Kind::Ordinary) {
        startX = start.x;
        shape = ArcShape::Closed;
        flat = false;
    } else if (start.kind == ArcStart::Kind::Continued) {
        startX = start.x;
    }
    const double w = endX + half - startX;
    // A start right of its end (an ordinary start, or a continued one carried over from an
    // earlier voice line) leaves nothing to draw.
    if (w <= 0) return;
    // The rise grows with the width: a digit height of 300 and w = 2000 give 10 + 100 = 110 twips,
    // and the arc's ends stay at baseY because y is passed as baseY − h.
    const double h = style.digitHeightTwips / 30 + w / 20;
    lianyinxian(canvas, style, startX, baseY - h, w, h, number, shape, flat);
}

}  // namespace cantivo::engrave
