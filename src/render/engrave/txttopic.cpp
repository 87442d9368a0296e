/*
 * Engraves one score record in stages. It lays out its voice lines, draws them through a Canvas,
 * then adds the bar number and, for several voice lines, the system bracket. The result is filled
 * stage by stage, so a caller that gets completed false still receives what earlier stages
 * produced. Drawing-layer errors are caught, end the record and set DrawVisible back to true.
 */
#include "render/engrave/txttopic.h"

#include <string>

#include "render/draw/draw_error.h"
#include "render/engrave/canvas.h"

namespace cantivo::engrave {

namespace {

// `exp` item 1 "0" switches bar numbers off.
bool barNumbersOff(const std::optional<std::string>& exp) {
    // Item 1 is the text between the first and second comma: "5,0,3" gives "0" and switches
    // numbers off. Without `exp`, "0," makes item 1 empty, so numbers stay on. Text without a
    // comma also leaves them on.
    const std::string text = exp.value_or("0,");
    const std::size_t first = text.find(',');
    if (first == std::string::npos) return false;
    const std::size_t second = text.find(',', first + 1);
    return text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1) == "0";
}

}  // namespace

TxtTopicResult txttopic(render::draw::DrawingContext& ctx, render::draw::DrawTarget& display,
                        const TxtTopicInput& input, const layout::TextMeasurer& measurer, LineExtras* extras) {
    // Without caller extras a local default is used, which draws no marks, so `marks` is always
    // usable.
    LineExtras none;
    LineExtras& marks = extras ? *extras : none;
    const auto& record = input.line.record;
    TxtTopicResult result;

    ctx.DrawVisible = true;
    ctx.StrokeWidth = 1;
    // Bold counts 1 and italic 2, so bold italic gives 3.
    ctx.TextStyle = (record.bold ? 1 : 0) + (record.italic ? 2 : 0);

    const layout::ScoreLineLayout laidOut = layout::layoutScoreLine(input.line, measurer);
    const layout::FirstPass& pass = laidOut.pass;
    // These are set before the failure check, so a failed layout still reports its bands and
    // heights.
    result.lyricBandTops = pass.lyricBandTops;
    result.lyricRecordsToRedraw = pass.lyricRecordsToRedraw;
    result.lastVoiceLine = pass.lines.empty() ? 0 : int(pass.lines.size()) - 1;
    result.voiceLineHeights = laidOut.positions.VoiceLineHeights;
    // A layout error ends the record before anything is drawn; its `h` stays.
    if (pass.failed) return result;

    Canvas canvas(ctx, display, measurer, input.colour);
    DrawingRecord drawing;
    drawing.xTwips = record.xTwips;
    drawing.yTwips = record.yTwips;
    drawing.layer = record.layer;
    drawing.textStyle = ctx.TextStyle;
    drawing.barNumbersOff = barNumbersOff(record.exp);
    drawing.barNumbers = input.barNumbers;

    DrawingResult drawn;
    try {
        drawn = drawScoreLines(canvas, pass, drawing, input.settings, marks);
    } catch (const render::draw::DrawError&) {
        // The drawing layer failed: the record ends where it is, as on any engraving error.
        ctx.DrawVisible = true;
        return result;
    }
    result.voiceLineTops = std::move(drawn.voiceLineTops);
    result.noteXPositions = std::move(drawn.noteXPositions);
    result.noteDigitWidths = std::move(drawn.noteDigitWidths);
    result.noteCounts = std::move(drawn.noteCounts);
    // An incomplete drawing keeps the note positions but leaves bottomTwips at 0.
    if (!drawn.completed) return result;

    try {
        // Bar numbers need all three: not switched off by `exp`, a first bar in the context, and a
        // font name.
        if (!drawing.barNumbersOff && ctx.RecordFirstBar >= 0 && !input.barNumbers.fontName.empty()) {
            // A bar number that is not shown still goes through barNumber, with DrawVisible false.
            ctx.DrawVisible = input.barNumbers.shown;
            canvas.barNumber(record.xTwips, record.yTwips, 0, input.barNumbers.boxed, input.barNumbers.fontName,
                             input.barNumbers.fontSize);
            ctx.DrawVisible = true;
        }
        // bottomTwips is set only after drawing completes. The bracket gets the line tops from
        // drawing and the heights from layout.
        result.bottomTwips = laidOut.bottomTwips;
        if (pass.lines.size() > 1) marks.systemBracket(result.voiceLineTops, result.voiceLineHeights, laidOut.bottomTwips);
    } catch (const render::draw::DrawError&) {
        // The throw may come from barNumber while DrawVisible holds the style's shown flag, so it
        // is reset here.
        ctx.DrawVisible = true;
        return result;
    }
    result.completed = true;
    return result;
}

}  // namespace cantivo::engrave
