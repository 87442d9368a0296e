/*
 * Implements the drawing primitives. Each primitive records its arguments as a DisplayItem, then
 * hands a gdip_ call to output(), which chooses between the given target and the metafile target
 * by ctx.MetaOutputMode. DrawStrItems parses a recorded list line by line and passes each item
 * back through the same primitives, so a replay goes through the same visibility, recording and
 * output-mode checks. Bar numbers are recorded by bar index rather than by text. Their text is
 * worked out at draw time by barNumberText from ctx.RecordFirstBar and ctx.barNumbers.
 */
#include "render/draw/primitives.h"

#include "core/code/rounding.h"
#include "render/draw/display_list.h"
#include "render/draw/draw_error.h"
#include "render/draw/gdip_layer.h"
#include "render/draw/text_font.h"

#include <cmath>

namespace cantivo::render::draw {

namespace {

// The twips-to-pixels factor comes from DrawingContext, so sizes measured in pixels convert back
// to the twips the primitives take.
constexpr float kTwipsPerPx = DrawingContext::kTwipsPerPixel;
// The reference screen has 96 pixels per inch, a point is 1/72 inch.
constexpr qreal kScreenPixelsPerPoint = 96.0 / 72.0;
// Padding of a bar number's box: 2 px either side of the text.
constexpr float kBarNumberPadTwips = 2 * kTwipsPerPx;
// This is the value of ctx.MetaOutputMode that sends drawing to ctx.metafileTarget instead of the
// given target.
constexpr int kMetafileMode = 1;

// Runs `draw` on the target of the current output mode.
template <typename Draw>
void output(DrawingContext& ctx, DrawTarget& hdc, Draw&& draw)
{
    // The lambda's bool says whether it is drawing into the metafile; DrawBezier and
    // DrawAntiAliasText draw differently there.
    if (ctx.MetaOutputMode != kMetafileMode) {
        draw(hdc, false);
        return;
    }
    // With no open metafile, the caller has already recorded the item but nothing is drawn.
    if (!ctx.metafileTarget)
        return;
    // DrawError is caught only here, in metafile mode; errors from the page target reach the
    // caller.
    try {
        draw(*ctx.metafileTarget, true);
    } catch (const DrawError&) {
        // The rest of the page is still written to the metafile.
    }
}

void record(DrawingContext& ctx, const DisplayItem& item)
{
    if (ctx.DisplayListRecording)
        appendDisplayItem(ctx.DisplayListBuffer, item);
}

// Fills item.v in the order given, starting at index 0; the callers pass two to six values, for
// example six for DB.
DisplayItem coordinates(DisplayCode code, std::initializer_list<float> values, qint32 colour)
{
    DisplayItem item;
    item.code = code;
    int i = 0;
    for (float v : values)
        item.v[i++] = v;
    item.colour = colour;
    return item;
}

// Sets TextStyle for the length of a scope.
class TextStyleScope {
public:
    // Restoring in the destructor puts TextStyle back even when the drawing inside the scope
    // throws.
    TextStyleScope(DrawingContext& ctx, qint32 style) : ctx_(ctx), saved_(ctx.TextStyle) { ctx.TextStyle = style; }
    ~TextStyleScope() { ctx_.TextStyle = saved_; }
    TextStyleScope(const TextStyleScope&) = delete;
    TextStyleScope& operator=(const TextStyleScope&) = delete;

private:
    DrawingContext& ctx_;
    qint32 saved_;
};

}  // namespace

int wholeFontSize(float fontSize)
{
    // Halves round to even: 10.5 gives 10 and 11.5 gives 12. A result of 0.4, NaN or 1000.6 falls
    // outside 1..1000, so each gives 0.
    const double whole = textcode::roundHalfEven(fontSize);
    if (!std::isfinite(whole) || whole < 1 || whole > 1000)
        return 0;
    return int(whole);
}

void DrawLine(DrawingContext& ctx, DrawTarget& hdc, float x1, float y1, float x2, float y2, qint32 color)
{
    if (!ctx.DrawVisible)
        return;
    record(ctx, coordinates(DisplayCode::DL, {x1, y1, x2, y2}, color));
    output(ctx, hdc, [&](DrawTarget& t, bool) { gdip_DrawLine(ctx, t, x1, y1, x2, y2, color); });
}

void DrawBezier(DrawingContext& ctx, DrawTarget& hdc, float x1, float y1, float x2, float y2, float x3, float y3,
                qint32 color)
{
    if (!ctx.DrawVisible)
        return;
    record(ctx, coordinates(DisplayCode::DB, {x1, y1, x2, y2, x3, y3}, color));
    output(ctx, hdc, [&](DrawTarget& t, bool metafile) {
        // Metafiles always get the pen curve. The filled crescent is drawn only on the page
        // target, and only while ThinCurves is clear.
        if (ctx.ThinCurves || metafile)
            gdip_DrawBezier(ctx, t, x1, y1, x2, y2, x3, y3, color);
        else
            gdip_FillBezier(ctx, t, x1, y1, x2, y2, x3, y3, color);
    });
}

void DrawBezier2(DrawingContext& ctx, DrawTarget& hdc, float x1, float y1, float x2, float y2, float x3,
                 float y3, qint32 color)
{
    if (!ctx.DrawVisible)
        return;
    record(ctx, coordinates(DisplayCode::DB2, {x1, y1, x2, y2, x3, y3}, color));
    output(ctx, hdc, [&](DrawTarget& t, bool) { gdip_DrawBezier(ctx, t, x1, y1, x2, y2, x3, y3, color); });
}

void DrawAntiAliasText(DrawingContext& ctx, DrawTarget& hdc, const QString& text, float x, float y, float rateW,
                       float rateH, const QString& fontName, float fontSize, qint32 color)
{
    if (!ctx.DrawVisible)
        return;
    // The font size is recorded unrounded, and TextStyle is kept in n1 so that a replay can set
    // the style again before drawing.
    if (ctx.DisplayListRecording) {
        DisplayItem item = coordinates(DisplayCode::DT, {x, y, rateW, rateH}, color);
        item.text = text;
        item.fontName = fontName;
        item.fontSize = fontSize;
        item.n1 = ctx.TextStyle;
        appendDisplayItem(ctx.DisplayListBuffer, item);
    }
    const int size = wholeFontSize(fontSize);
    output(ctx, hdc, [&](DrawTarget& t, bool metafile) {
        // Text becomes outlines (type 1) only in the metafile and only while TextAsCurves is set;
        // the page target always gets type 0.
        const int textType = metafile && ctx.TextAsCurves ? 1 : 0;
        gdip_DrawText(ctx, t, text, x, y, rateW, rateH, fontName, size, color, textType);
    });
}

void FillEllipse(DrawingContext& ctx, DrawTarget& hdc, float x, float y, float w, float h, qint32 color)
{
    if (!ctx.DrawVisible)
        return;
    record(ctx, coordinates(DisplayCode::FE, {x, y, w, h}, color));
    output(ctx, hdc, [&](DrawTarget& t, bool) { gdip_FillEllipse(ctx, t, x, y, w, h, color); });
}

void FlatNoteLinkLine(DrawingContext& ctx, DrawTarget& hdc, float x1, float y, float x2, qint32 tCmd,
                      qint32 color)
{
    if (!ctx.DrawVisible)
        return;
    DisplayItem item = coordinates(DisplayCode::FNLL, {x1, y, x2}, color);
    item.n1 = tCmd;
    record(ctx, item);
    output(ctx, hdc, [&](DrawTarget& t, bool) { gdip_FlatNoteLinkLine(ctx, t, x1, y, x2, tCmd, color); });
}

std::optional<QString> barNumberText(qint32 CurRecbars, qint32 RecordFirstBar, const BarNumberOptions& options)
{
    // The sum is widened to 64 bits so it cannot overflow qint32. For example, bar 3 of a record
    // starting at bar 8, counting from bar 1, gives n = 10.
    const qint64 n = qint64(CurRecbars) + RecordFirstBar - options.countFromBar;
    if (n < 0)
        return std::nullopt;
    // A number shows at index 0 of the record when atLineStart is set, on every interval-th bar
    // counted from n = 0, and always at n = 0. With interval 5, n = 4 and n = 9 qualify because n
    // + 1 is a multiple of 5.
    const bool atLineStart = options.atLineStart && CurRecbars == 0;
    const bool onInterval = options.interval > 0 && (n + 1) % options.interval == 0;
    if (!atLineStart && !onInterval && n != 0)
        return std::nullopt;
    const QString number = QString::number(n + options.startNumber);
    // Hidden entries are compared after startNumber is added. With startNumber 1, n = 9 gives
    // "10", and a list "10, 12" hides it because each entry is trimmed.
    const QStringList hidden = options.hiddenNumbers.split(u',');
    for (const QString& entry : hidden) {
        if (entry.trimmed() == number)
            return std::nullopt;
    }
    QString text = options.templateText;
    // Every %BN% in the template is replaced; a template without it is returned unchanged.
    text.replace(QStringLiteral("%BN%"), number);
    return text;
}

QSizeF measureTextTwips(const QString& text, const QString& fontName, float fontSize)
{
    // The point size is converted to pixels on the 96 dpi reference screen, so 12 pt becomes 16
    // px. The height is ascent plus descent.
    const TextFont font = TextFont::find(fontName, fontSize * kScreenPixelsPerPoint, false, false);
    return {font.advanceWidth(text) * kTwipsPerPx, (font.ascent() + font.descent()) * kTwipsPerPx};
}

void DrawBarNumber(DrawingContext& ctx, DrawTarget& hdc, float x, float y, qint32 CurRecbars, qint32 boxed,
                   const QString& fontName, float fontSize, qint32 color)
{
    // This is recorded before the DrawVisible check and with the bar index rather than the text,
    // so a replay recomputes the number from the options the context holds at that time.
    if (ctx.DisplayListRecording) {
        DisplayItem item = coordinates(DisplayCode::DBN, {x, y}, color);
        item.n1 = CurRecbars;
        item.n2 = boxed;
        item.fontName = fontName;
        item.fontSize = fontSize;
        appendDisplayItem(ctx.DisplayListBuffer, item);
    }
    if (!ctx.DrawVisible)
        return;
    const std::optional<QString> text = barNumberText(CurRecbars, ctx.RecordFirstBar, ctx.barNumbers);
    if (!text)
        return;

    const int size = wholeFontSize(fontSize);
    output(ctx, hdc, [&](DrawTarget& t, bool) {
        const QSizeF box = measureTextTwips(*text, fontName, fontSize);
        // The box width is the text's advance plus 2 px of padding on each side; its height runs
        // from y down by ascent plus descent.
        const float right = x + float(box.width()) + 2 * kBarNumberPadTwips;
        const float bottom = y + float(box.height());
        // Only boxed == 1 draws the frame; any other value draws the text alone.
        if (boxed == 1) {
            gdip_DrawLine(ctx, t, x, y, right, y, color);
            gdip_DrawLine(ctx, t, x, y, x, bottom, color);
            gdip_DrawLine(ctx, t, x, bottom, right, bottom, color);
            gdip_DrawLine(ctx, t, right, y, right, bottom, color);
        }
        // Bar numbers are upright whatever the last text's style was, so that a replayed list
        // shows them as the first drawing did.
        TextStyleScope regular(ctx, 0);
        // The text starts one pad in from the box's left edge and is drawn at scale 1 in both
        // directions.
        gdip_DrawText(ctx, t, *text, x + kBarNumberPadTwips, y, 1, 1, fontName, size, color, 0);
    });
}

int DrawStrItems(DrawingContext& ctx, DrawTarget& display, QStringView DRStr)
{
    int skipped = 0;
    // Lines end at \n, and a trailing \r is dropped; empty or all-space lines are passed over
    // without being counted.
    while (!DRStr.isEmpty()) {
        const qsizetype end = DRStr.indexOf(u'\n');
        QStringView line = end < 0 ? DRStr : DRStr.first(end);
        DRStr = end < 0 ? QStringView() : DRStr.sliced(end + 1);
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;

        const std::optional<DisplayItem> parsed = parseDisplayLine(line);
        if (!parsed) {
            // An unknown code is ignored silently; a known one that cannot be read is counted.
            const qsizetype sep = line.indexOf(kFieldSeparator);
            // The code is the text before the first field separator, or the whole line when there
            // is no separator.
            const QStringView code = sep < 0 ? line : line.first(sep);
            for (DisplayCode c : {DisplayCode::DL, DisplayCode::DB, DisplayCode::DB2, DisplayCode::DT,
                                  DisplayCode::FE, DisplayCode::FNLL, DisplayCode::DBN}) {
                if (displayCodeName(c) == code) {
                    ++skipped;
                    break;
                }
            }
            continue;
        }
        const DisplayItem& item = *parsed;
        const auto& v = item.v;
        switch (item.code) {
        case DisplayCode::DL:
            DrawLine(ctx, display, v[0], v[1], v[2], v[3], item.colour);
            break;
        case DisplayCode::DB:
            DrawBezier(ctx, display, v[0], v[1], v[2], v[3], v[4], v[5], item.colour);
            break;
        case DisplayCode::DB2:
            DrawBezier2(ctx, display, v[0], v[1], v[2], v[3], v[4], v[5], item.colour);
            break;
        case DisplayCode::DT:
            // The recorded style is set on the context before the text is drawn and is left in
            // place afterwards.
            ctx.TextStyle = item.n1;
            DrawAntiAliasText(ctx, display, item.text, v[0], v[1], v[2], v[3], item.fontName, item.fontSize,
                              item.colour);
            break;
        case DisplayCode::FE:
            FillEllipse(ctx, display, v[0], v[1], v[2], v[3], item.colour);
            break;
        case DisplayCode::FNLL:
            FlatNoteLinkLine(ctx, display, v[0], v[1], v[2], item.n1, item.colour);
            break;
        case DisplayCode::DBN:
            // While bar numbers are off, DBN items are neither drawn nor recorded again, because
            // DrawBarNumber is not called.
            if (ctx.showBarNumbers)
                DrawBarNumber(ctx, display, v[0], v[1], item.n1, item.n2, item.fontName, item.fontSize,
                              item.colour);
            break;
        }
    }
    // Only lines with a known code that failed to parse are counted.
    return skipped;
}

}  // namespace cantivo::render::draw
