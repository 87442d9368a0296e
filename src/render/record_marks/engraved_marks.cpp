/*
 * Adapts the MarkDrawings calls of text and symbol records to the engraver's arc routines and to
 * the ornament routines. Each method wraps the given drawing context and target in a short-lived
 * canvas that carries the shared text measurer and the record's colour. It converts the QString
 * arguments to the standard strings those routines take and forwards the coordinates unchanged.
 * Fonts, engraving settings and note positions all come from the Setup held since construction, so
 * one EngravedMarks serves every mark of one record.
 */
#include "render/record_marks/engraved_marks.h"

#include "render/engrave/arcs.h"
#include "render/engrave/canvas.h"
#include "render/ornaments/line_titles.h"
#include "render/ornaments/ornament_canvas.h"
#include "render/ornaments/system_brackets.h"
#include "render/ornaments/voltas.h"

namespace cantivo::render::records {

void EngravedMarks::ShowLineTitle(draw::DrawingContext& ctx, draw::DrawTarget& target, double x, double y,
                                  double height, const QString& titleSpec, int voiceNumber, qint32 colour)
{
    // The canvas lives only for this call, and titles are set in the language's system font, not
    // the record's font.
    ornaments::OrnamentCanvas canvas(ctx, target, measurer_, colour);
    ornaments::ShowLineTitle(canvas, setup_.systemFont, x, y, height, titleSpec.toStdString(), voiceNumber);
}

void EngravedMarks::lianyinxian(draw::DrawingContext& ctx, draw::DrawTarget& target, double x, double y,
                                double width, double height, const QString& number, int shape, bool forceFlat,
                                qint32 colour)
{
    engrave::Canvas canvas(ctx, target, measurer_, colour);
    // The arc style is measured against the glyph "1" in the record's font, so the arc's number
    // label follows that font; both measurements run again on every call.
    const engrave::ArcStyle style{setup_.settings, setup_.recordFont, measurer_.widthTwips(U"1", setup_.recordFont),
                                  measurer_.heightTwips(U"1", setup_.recordFont)};
    engrave::lianyinxian(canvas, style, x, y, width, height, number.toStdString(), engrave::ArcShape(shape),
                         forceFlat);
}

void EngravedMarks::lianyinxian2(draw::DrawingContext& ctx, draw::DrawTarget& target, double x, double y,
                                 double width, double height, const QString& number, int shape, qint32 colour)
{
    engrave::Canvas canvas(ctx, target, measurer_, colour);
    const engrave::ArcStyle style{setup_.settings, setup_.recordFont, measurer_.widthTwips(U"1", setup_.recordFont),
                                  measurer_.heightTwips(U"1", setup_.recordFont)};
    // Same style as lianyinxian, but this routine takes no forceFlat flag.
    engrave::lianyinxian2(canvas, style, x, y, width, height, number.toStdString(), engrave::ArcShape(shape));
}

void EngravedMarks::fangfuxian(draw::DrawingContext& ctx, draw::DrawTarget& target, double x, double y,
                               double right, double height, int kind, const QString& label, qint32 colour)
{
    ornaments::OrnamentCanvas canvas(ctx, target, measurer_, colour);
    ornaments::VoltaLabel volta;
    volta.text = label.toStdU32String();
    // Bracket labels use the system font's family with the record font's point size.
    ornaments::fangfuxian(canvas, ornaments::VoltaFonts{setup_.systemFont, setup_.recordFont.sizePoints}, x, y, right,
                          height, ornaments::VoltaKind(kind), volta);
}

void EngravedMarks::printline(draw::DrawingContext& ctx, draw::DrawTarget& target, double x, double y, double top,
                              double length, int mode, int kind, qint32 colour)
{
    ornaments::OrnamentCanvas canvas(ctx, target, measurer_, colour);
    ornaments::VoiceLines lines;
    // Without a score record above, the voice lines stay default-constructed and the ornament
    // routine gets no line-start positions.
    if (setup_.notes) {
        lines.tops = setup_.notes->VoiceLineTops;
        lines.heights = setup_.notes->VoiceLineHeights;
        lines.lastVoiceLine = setup_.notes->LastVoiceLine;
    }
    ornaments::printline(canvas, x, y, top, length, mode, kind, lines);
}

}  // namespace cantivo::render::records
