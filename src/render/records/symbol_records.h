#pragma once

#include <QString>

#include <optional>
#include <string_view>

#include "render/draw/drawing_context.h"
#include "render/draw/draw_target.h"
#include "core/code/text_measurer.h"
#include "render/records/mark_drawings.h"

namespace cantivo::render::records {

// The drawing routine a symbol record's text names, with its kind argument.
enum class SymbolRoutine { JianRuoQiang, BoLangXian, zhixian, lianyinxian, lianyinxian2, fangfuxian, printline, ShuXian };

struct SymbolCall {
    SymbolRoutine routine;
    int kind = 0;  // hairpin kind, wave kind, line count, slur shape, bracket kind; printline: 1 ">zpkh", 0 ">dkh"
    bool operator==(const SymbolCall&) const = default;
};

// The symbol a record text line names (">jianqiang", ">BLX1" ...); empty for anything else,
// pictures (">img...") included. Names compare exactly.
std::optional<SymbolCall> symbolFor(std::u32string_view line);

// A symbol's box in page twips and what else of its record the drawing needs.
struct SymbolBox {
    double x = 0;
    double y = 0;
    double right = 0;   // `w`
    double bottom = 0;  // `h`
    double width() const { return right - x; }
    double height() const { return bottom - y; }
};

struct SymbolRecordExtras {
    QString bak;            // `bak`: ">lianyinxian1" takes its number text from the fourth character
    QString bracketKind;    // `exp` field 2, the kind of a ">zpkh" bracket ("1" when empty)
    qint32 colour = 0;      // `fc`
};

// Everything a symbol drawing draws through.
struct SymbolCanvas {
    draw::DrawingContext& ctx;
    draw::DrawTarget& target;
    const layout::TextMeasurer& measurer;
    MarkDrawings& marks;
};

// Hairpins: 1 crescendo, 2 decrescendo, 3 and 4 the same left open / right open by 0.4 of the
// height. Other kinds draw nothing.
void JianRuoQiang(draw::DrawingContext& ctx, draw::DrawTarget& target, double x, double y, double right,
                  double bottom, int kind, qint32 colour);
// One to three horizontal lines at 11, 15 and 19 32nds of the height.
void zhixian(draw::DrawingContext& ctx, draw::DrawTarget& target, double x, double y, double right, double bottom,
             int count, qint32 colour);
// One vertical stroke at x.
void ShuXian(draw::DrawingContext& ctx, draw::DrawTarget& target, double x, double top, double bottom,
             qint32 colour);
// Wavy lines of repeated "ZAzi" glyphs: kind 1 horizontal ("s"), kind 2 vertical ("t"). Boxes that
// would need a glyph size outside 1 to 60 points draw nothing.
void BoLangXian(SymbolCanvas& canvas, double x, double y, double right, double bottom, int kind, qint32 colour);

// Draws the named symbol into its box.
void drawSymbol(SymbolCanvas& canvas, const SymbolCall& call, const SymbolBox& box, const SymbolRecordExtras& extras);

}  // namespace cantivo::render::records
