#pragma once

#include <span>
#include <string>

#include "core/code/text_measurer.h"
#include "midi/events/walk_state.h"
#include "render/layout/layout_input.h"

namespace cantivo::midi {

// One `mem` row as the walk reads it.
struct WalkRecord {
    layout::ScoreRecordFields fields;  // box, font, `bak`, `exp`, layer
    std::u32string text;               // `datap`
    bool note = false;                 // a score line
    int page = 0;                      // `p`
};

// `RecordToMidiEvents`: walks one score line on the layout's time grid and adds its notes to the
// voice event lists (voice line v on voice v), and in play mode one cursor record per step.
// `following` are the page's records after it, in `y` order (lyrics widen the cursor steps).
// Returns false for a row that is not walked (no score line, tagged "BC", or one the layout
// cannot lay out).
bool RecordToMidiEvents(const WalkRecord& record, std::span<const layout::PageRecordView> following,
                        const layout::LayoutSettings& settings, const layout::TextMeasurer& measurer,
                        MidiWalkState& state);

}  // namespace cantivo::midi
