/*
 * Maps a symbol record's line to a drawing routine and draws it into the record's box. symbolFor
 * looks the whole line up in a fixed table that yields a routine and a kind number. drawSymbol
 * then draws hairpins, straight lines, the vertical line or wavy lines here, and hands slurs,
 * section brackets and system brackets to the MarkDrawings in the canvas. The box is in page
 * twips, and every stroke drawn here is one unit wide.
 */
#include "render/records/symbol_records.h"

#include "core/code/rounding.h"
#include "render/draw/primitives.h"
#include "render/fonts/notation_fonts.h"

#include <array>
#include <cmath>

namespace cantivo::render::records {
namespace {

struct NamedSymbol {
    std::u32string_view name;
    SymbolCall call;
};

// Names must match the whole line exactly, so ">jianqiang" and ">jianqiang2" are distinct entries
// and a line with trailing text finds nothing; ">dkh" is the only bracket with kind 0.
constexpr std::array<NamedSymbol, 22> kSymbols{{
    {U">jianqiang", {SymbolRoutine::JianRuoQiang, 1}},
    {U">jianruo", {SymbolRoutine::JianRuoQiang, 2}},
    {U">jianqiang2", {SymbolRoutine::JianRuoQiang, 3}},
    {U">jianruo2", {SymbolRoutine::JianRuoQiang, 4}},
    {U">BLX1", {SymbolRoutine::BoLangXian, 1}},
    {U">BLX2", {SymbolRoutine::BoLangXian, 2}},
    {U">zhixian1", {SymbolRoutine::zhixian, 1}},
    {U">zhixian2", {SymbolRoutine::zhixian, 2}},
    {U">zhixian3", {SymbolRoutine::zhixian, 3}},
    {U">lianyinxian1", {SymbolRoutine::lianyinxian, 1}},
    {U">lianyinxian2", {SymbolRoutine::lianyinxian, 2}},
    {U">lianyinxian3", {SymbolRoutine::lianyinxian, 3}},
    {U">pdlyx1", {SymbolRoutine::lianyinxian2, 1}},
    {U">pdlyx2", {SymbolRoutine::lianyinxian2, 2}},
    {U">pdlyx3", {SymbolRoutine::lianyinxian2, 3}},
    {U">yueduanxian1", {SymbolRoutine::fangfuxian, 1}},
    {U">yueduanxian2", {SymbolRoutine::fangfuxian, 2}},
    {U">yueduanxian3", {SymbolRoutine::fangfuxian, 3}},
    {U">yueduanxian4", {SymbolRoutine::fangfuxian, 4}},
    {U">zpkh", {SymbolRoutine::printline, 1}},
    {U">dkh", {SymbolRoutine::printline, 0}},
    {U">shux", {SymbolRoutine::ShuXian, 0}},
}};

// Hairpins leave this share of the height open at a continued end (0.3 on each side).
constexpr double kContinuedOpening = 0.3;
// Straight lines sit at these 32nds of the box height.
constexpr std::array<double, 3> kLineRows{11, 15, 19};
constexpr double kRowUnits = 32;
// Wavy lines: the glyph size in points is a tenth of the box's cross size in twips.
constexpr double kWaveSizeDivisor = 10;
constexpr int kMinGlyphPoints = 1;
constexpr int kMaxGlyphPoints = 60;
// A vertical wave repeats every tenth of the glyph's height, overlapping into one wave.
constexpr double kVerticalWaveStep = 10;
// ">lianyinxian1" reads its arc number from `bak` at this position (0-based), at most this long.
constexpr int kSlurNumberStart = 3;
constexpr int kSlurNumberMax = 250;
// Section brackets are drawn in a band four times the record's height.
constexpr double kSectionBandFactor = 4;

// The drawing primitives take float coordinates.
float f(double v) { return static_cast<float>(v); }

void line(draw::DrawingContext& ctx, draw::DrawTarget& target, double x1, double y1, double x2, double y2,
          qint32 colour)
{
    draw::DrawLine(ctx, target, f(x1), f(y1), f(x2), f(y2), colour);
}

}  // namespace

// Linear scan of the 22 entries; gives nothing when no name matches.
std::optional<SymbolCall> symbolFor(std::u32string_view line)
{
    for (const NamedSymbol& symbol : kSymbols) {
        if (symbol.name == line)
            return symbol.call;
    }
    return std::nullopt;
}

void JianRuoQiang(draw::DrawingContext& ctx, draw::DrawTarget& target, double x, double y, double right,
                  double bottom, int kind, qint32 colour)
{
    ctx.StrokeWidth = 1;
    const double h = bottom - y;
    // m is the vertical middle of the box, where the closed hairpin ends meet.
    const double m = y + h / 2;
    const double open = kContinuedOpening * h;
    // Kind 1 opens from a point at the left middle to both right corners, and kind 2 closes to the
    // right middle. Kinds 3 and 4 are the same shapes with the narrow end left open by 0.3 of the
    // height: with y = 0 and bottom = 100, kind 3 draws from (x, 30) to (right, 0) and from (x,
    // 70) to (right, 100). Other kinds draw nothing.
    switch (kind) {
    case 1:
        line(ctx, target, x, m, right, y, colour);
        line(ctx, target, x, m, right, bottom, colour);
        break;
    case 2:
        line(ctx, target, x, y, right, m, colour);
        line(ctx, target, x, bottom, right, m, colour);
        break;
    case 3:
        line(ctx, target, x, y + open, right, y, colour);
        line(ctx, target, x, bottom - open, right, bottom, colour);
        break;
    case 4:
        line(ctx, target, x, y, right, y + open, colour);
        line(ctx, target, x, bottom, right, bottom - open, colour);
        break;
    default:
        break;
    }
}

void zhixian(draw::DrawingContext& ctx, draw::DrawTarget& target, double x, double y, double right, double bottom,
             int count, qint32 colour)
{
    ctx.StrokeWidth = 1;
    const double unit = (bottom - y) / kRowUnits;
    // count is capped at three rows; in a box 320 high the unit is 10, and the lines sit at y +
    // 110, 150 and 190.
    for (int i = 0; i < count && i < static_cast<int>(kLineRows.size()); ++i) {
        const double row = y + kLineRows[static_cast<std::size_t>(i)] * unit;
        line(ctx, target, x, row, right, row, colour);
    }
}

void ShuXian(draw::DrawingContext& ctx, draw::DrawTarget& target, double x, double top, double bottom,
             qint32 colour)
{
    ctx.StrokeWidth = 1;
    line(ctx, target, x, top, x, bottom, colour);
}

void BoLangXian(SymbolCanvas& canvas, double x, double y, double right, double bottom, int kind, qint32 colour)
{
    if (kind != 1 && kind != 2)
        return;
    const double w = right - x;
    const double h = bottom - y;
    // Kind 1 runs horizontally and takes its size from the height, and kind 2 runs vertically and
    // takes it from the width; a box 200 high gives 20-point glyphs.
    const double size = (kind == 1 ? h : w) / kWaveSizeDivisor;
    const int whole = draw::wholeFontSize(static_cast<float>(size));
    // Sizes that round outside 1..60 points draw nothing and are never measured.
    if (whole < kMinGlyphPoints || whole > kMaxGlyphPoints)
        return;

    const layout::FontSpec font{kLineSignFontFamily, size, false, false};
    const std::u32string_view glyph = kind == 1 ? U"s" : U"t";
    const double gw = canvas.measurer.widthTwips(glyph, font);
    const double gh = canvas.measurer.heightTwips(glyph, font);
    const QString text = QString::fromUcs4(glyph.data(), static_cast<qsizetype>(glyph.size()));
    const QString family = QString::fromLatin1(kLineSignFontFamily);
    if (kind == 1) {
        if (gw <= 0)
            return;
        // Glyphs are laid end to end: w = 1000 and gw = 300 give 3.33, which rounds to 3 glyphs at
        // x, x + 300 and x + 600.
        const double count = textcode::roundHalfEven(w / gw);
        // Places the glyph two thirds of its height above the band's middle.
        const double y0 = y - gh * 2 / 3 + h / 2;
        for (int i = 0; i < count; ++i)
            draw::DrawAntiAliasText(canvas.ctx, canvas.target, text, f(x + i * gw), f(y0), 1, 1, family, f(size),
                                    colour);
    } else {
        // Vertical glyphs step by a tenth of their height so they overlap into one line; the count
        // is the box height divided by that step.
        const double step = gh / kVerticalWaveStep;
        if (step <= 0)
            return;
        const double count = textcode::roundHalfEven(h / step);
        const double x0 = x - gw * 2 / 3 + w / 2;
        const double y0 = y - 0.6 * gh;
        for (int i = 0; i < count; ++i)
            draw::DrawAntiAliasText(canvas.ctx, canvas.target, text, f(x0), f(y0 + i * step), 1, 1, family, f(size),
                                    colour);
    }
}

void drawSymbol(SymbolCanvas& canvas, const SymbolCall& call, const SymbolBox& box, const SymbolRecordExtras& extras)
{
    draw::DrawingContext& ctx = canvas.ctx;
    draw::DrawTarget& target = canvas.target;
    const double w = box.width();
    const double h = box.height();
    const qint32 colour = extras.colour;
    switch (call.routine) {
    case SymbolRoutine::JianRuoQiang:
        JianRuoQiang(ctx, target, box.x, box.y, box.right, box.bottom, call.kind, colour);
        break;
    case SymbolRoutine::BoLangXian:
        BoLangXian(canvas, box.x, box.y, box.right, box.bottom, call.kind, colour);
        break;
    case SymbolRoutine::zhixian:
        zhixian(ctx, target, box.x, box.y, box.right, box.bottom, call.kind, colour);
        break;
    case SymbolRoutine::lianyinxian: {
        // Only ">lianyinxian1" carries a number, taken from bak starting at index 3 and at most
        // 250 characters long; the other shapes get none.
        const QString number =
            call.kind == 1 ? extras.bak.mid(kSlurNumberStart, kSlurNumberMax) : QString();
        canvas.marks.lianyinxian(ctx, target, box.x, box.y, w, h, number, call.kind, false, colour);
        break;
    }
    case SymbolRoutine::lianyinxian2:
        canvas.marks.lianyinxian2(ctx, target, box.x, box.y, w, h, QString(), call.kind, colour);
        break;
    case SymbolRoutine::fangfuxian:
        // The section bracket's band is four times the box height, for example 1200 for a box 300
        // high.
        canvas.marks.fangfuxian(ctx, target, box.x, box.y, box.right, kSectionBandFactor * h, call.kind, QString(),
                                colour);
        break;
    case SymbolRoutine::printline: {
        int kind = 1;
        // ">zpkh" reads its bracket kind from the record's field through textcode::wholePart. An
        // empty, non-numeric or infinite field leaves kind 1, as ">dkh" always has.
        if (call.kind == 1) {
            bool ok = false;
            const double field = extras.bracketKind.trimmed().toDouble(&ok);
            if (ok && std::isfinite(field))
                kind = static_cast<int>(textcode::wholePart(field));
        }
        // The bracket is centred horizontally in the box, with both y and top at the box top and
        // its length the box height rounded half to even.
        canvas.marks.printline(ctx, target, box.x + w / 2, box.y, box.y, textcode::roundHalfEven(h), call.kind, kind, colour);
        break;
    }
    case SymbolRoutine::ShuXian:
        // Also centred horizontally in the box, ending at the box bottom rounded half to even.
        ShuXian(ctx, target, box.x + w / 2, box.y, textcode::roundHalfEven(box.bottom), colour);
        break;
    }
}

}  // namespace cantivo::render::records
