/*
 * Runs the first pass and spreadLine, then places note heads: each grid position's x start is the
 * running sum of unit widths from the record's left edge, voice lines stack down from the record
 * top, and each head is centred in its position's note unit.
 */
#include "render/layout/score_layout.h"

#include "render/layout/spreading.h"

namespace cantivo::layout {

std::vector<double> gridStarts(const FirstPass& pass) {
    const std::size_t positions = static_cast<std::size_t>(pass.endPosition) + 1;
    // One more entry than positions, so x[p+1] is the end of position p; with left 100 and widths
    // 10, 20 this gives 100, 110, 130.
    std::vector<double> x(positions + 1, pass.leftTwips);
    for (std::size_t p = 0; p < positions; ++p) {
        x[p + 1] = x[p] + (p < pass.grid.size() ? pass.grid.unitWidth[p] : 0);
    }
    return x;
}

LineTops voiceLineTops(const FirstPass& pass, double recordTopTwips) {
    LineTops result;
    double top = recordTopTwips;
    for (const VoiceLineLayout& line : pass.lines) {
        result.tops.push_back(top);
        top += line.digitHeightTwips + line.extraSpacePx * kTwipsPerPixel;
    }
    result.below = top;
    return result;
}

NotePositions placeNotes(const FirstPass& pass, const ScoreRecordFields& record) {
    NotePositions out;
    out.LastVoiceLine = static_cast<int>(pass.lines.size()) - 1;
    for (const VoiceLineLayout& line : pass.lines) out.VoiceLineHeights.push_back(line.digitHeightTwips);
    if (record.layer != kScoreLayer) return out;

    out.LyricBandTop = pass.lyricBandTops;
    out.VoiceLineTops = voiceLineTops(pass, record.yTwips).tops;
    const std::vector<double> x0 = gridStarts(pass);
    for (const VoiceLineLayout& line : pass.lines) {
        std::vector<double> xs;
        for (const Slot& slot : line.slotList.all()) {
            const auto g = static_cast<std::size_t>(slot.gridUnits);
            if (slot.noteHeads == 0 || g >= pass.grid.size() || g >= x0.size()) continue;
            // Every voice's head of one position starts at the same x.
            const double x = x0[g] + pass.grid.leadIn[g] + (pass.grid.noteUnit[g] - line.digitWidthTwips) / 2;
            for (int k = 0; k < slot.noteHeads; ++k) xs.push_back(x);
        }
        out.NoteCounts.push_back(static_cast<int>(xs.size()));
        out.NoteDigitWidths.emplace_back(xs.size(), line.digitWidthTwips);
        out.NoteXPositions.push_back(std::move(xs));
    }
    return out;
}

ScoreLineLayout layoutScoreLine(const ScoreLineInput& input, const TextMeasurer& measurer) {
    ScoreLineLayout layout;
    layout.pass = runFirstPass(input, measurer);
    spreadLine(layout.pass);
    // A failed pass returns with default positions and bottom.
    if (layout.pass.failed) return layout;
    layout.positions = placeNotes(layout.pass, input.record);
    const FirstPass& pass = layout.pass;
    if (pass.lines.size() == 1) {
        // A single line's bottom leaves out its extra space, which several lines include through
        // voiceLineTops.
        layout.bottomTwips = input.record.yTwips + pass.lines.front().digitHeightTwips;
    } else {
        layout.bottomTwips = voiceLineTops(pass, input.record.yTwips).below;
    }
    return layout;
}

}  // namespace cantivo::layout
