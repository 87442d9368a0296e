/*
 * Picks the bar-number font and decides from bar-line facts and the record's exp whether a number
 * is drawn. It then hands the number to DrawBarNumber, with the context's visibility switched only
 * for that call.
 */
#include "render/ornaments/bar_numbers.h"

#include <QString>

#include "document/options/record_exp.h"
#include "render/draw/primitives.h"

namespace cantivo::ornaments {

BarNumberFont barNumberFontFor(const document::DocumentSettings& doc, const document::BarNumberSettings* pageRecord) {
    BarNumberFont font;
    // Visibility always comes from the document, even when a page record supplies the font.
    font.shown = doc.showsBarCount;
    if (pageRecord) {
        font.fontName = pageRecord->fontName;
        font.fontSize = pageRecord->fontSize;
        font.boxed = pageRecord->BarShowBorder ? 1 : 0;
    } else {
        font.fontName = doc.barNumFontName;
        font.fontSize = doc.barNumFontSize;
    }
    return font;
}

void PrintText(render::draw::DrawingContext& ctx, render::draw::DrawTarget& target, double x, double y, int barIndex,
               const BarNumberFont& font, qint32 colour) {
    if (font.fontName.empty()) return;
    const bool visible = ctx.DrawVisible;
    ctx.DrawVisible = font.shown;
    try {
        render::draw::DrawBarNumber(ctx, target, float(x), float(y), barIndex, font.boxed,
                                    QString::fromStdString(font.fontName), float(font.fontSize), colour);
    } catch (...) {
        // Visibility is restored before rethrowing, so a failed draw does not leave the context's
        // visibility changed for later drawing.
        ctx.DrawVisible = visible;
        throw;
    }
    ctx.DrawVisible = visible;
}

bool barNumberAtBarLine(const BarLineFacts& f) {
    // All five facts must hold. For example, a line that has drawn fewer bars than an earlier
    // voice line gets no number here.
    return f.barsDrawnOnLine >= f.mostBarsEarlierLines && f.beforeLastSlot && !f.barNumbersOff && f.hasRunningNumber &&
           f.noteSinceBar;
}

bool barNumberAtRecordEnd(bool barNumbersOff, bool hasRunningNumber) { return !barNumbersOff && hasRunningNumber; }

bool barNumbersOffIn(std::string_view exp) {
    return !document::RecordExp::parse(exp).barsCounted();
}

}  // namespace cantivo::ornaments
