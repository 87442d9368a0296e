#pragma once

#include <optional>
#include <vector>

#include "render/draw/draw_target.h"
#include "render/draw/drawing_context.h"
#include "render/engrave/drawing_pass.h"
#include "render/engrave/engrave_settings.h"
#include "render/engrave/line_extras.h"
#include "render/layout/first_pass.h"
#include "render/layout/score_layout.h"
#include "core/code/text_measurer.h"

namespace cantivo::engrave {

struct TxtTopicInput {
    layout::ScoreLineInput line;  // text, record fields, layout settings, following records
    qint32 colour = 0;            // `fc`
    EngraveSettings settings;
    BarNumberStyle barNumbers;
};

// What the engraving of one score record leaves for the records after it on the page.
struct TxtTopicResult {
    bool completed = false;  // false: an error ended it; what was drawn stays
    // The record's new `h`; empty when the engraving did not complete.
    std::optional<double> bottomTwips;
    std::vector<double> voiceLineTops;
    std::vector<double> voiceLineHeights;
    std::vector<std::vector<double>> noteXPositions;
    std::vector<std::vector<double>> noteDigitWidths;
    std::vector<int> noteCounts;
    std::vector<double> lyricBandTops;
    std::vector<std::size_t> lyricRecordsToRedraw;  // indices into line.following
    int lastVoiceLine = 0;
};

// Engraves one score record: lays it out, spreads it over the record's width and draws it
// through the drawing primitives, recording into ctx's display list while it records.
TxtTopicResult txttopic(render::draw::DrawingContext& ctx, render::draw::DrawTarget& display,
                        const TxtTopicInput& input, const layout::TextMeasurer& measurer,
                        LineExtras* extras = nullptr);

}  // namespace cantivo::engrave
