/*
 * Helpers that build score records and walk them through RecordToMidiEvents, so that the event
 * tests can compare one voice's event list with a string.
 */
#pragma once

#include <string>
#include <vector>

#include "midi/events/record_walk.h"
#include "render/layout/fixed_measurer.h"

namespace cantivo::midi::testing {

// A note record at the given page and vertical position, spanning 500 to 9000 twips across and 400
// twips down, with font size 16.
inline WalkRecord scoreRecord(std::u32string text, int page = 0, double y = 1000) {
    WalkRecord r;
    r.text = std::move(text);
    r.note = true;
    r.page = page;
    r.fields.xTwips = 500;
    r.fields.yTwips = y;
    r.fields.rightTwips = 9000;
    r.fields.bottomTwips = y + 400;
    r.fields.fontSize = 16;
    return r;
}

// Sets noteWidth only; every other layout setting keeps its default.
inline layout::LayoutSettings plainSettings() {
    layout::LayoutSettings s;
    s.noteWidth = {4, 3, 2, 1};
    return s;
}

// Walks the records one after another, as the rows of one page.
inline MidiWalkState walk(const std::vector<WalkRecord>& records, int keyOffset = 0,
                          PlayWalkMode mode = PlayWalkMode::Export) {
    MidiWalkState state;
    state.begin(mode);
    state.pitch.setKeyOffset(keyOffset);
    layout::testing::FixedMeasurer measurer;
    // Each record is walked with the same state, so accidentals, ties and voice timing carry from
    // one record to the next.
    for (const WalkRecord& r : records) RecordToMidiEvents(r, {}, plainSettings(), measurer, state);
    return state;
}

inline std::string voice0(std::u32string text, int keyOffset = 0) {
    return walk({scoreRecord(std::move(text))}, keyOffset).voices.list(0);
}

}  // namespace cantivo::midi::testing
