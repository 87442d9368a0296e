#pragma once

#include <cstdint>
#include <span>

#include "core/code/text_measurer.h"
#include "midi/events/walk_state.h"
#include "platform/db/database.h"
#include "render/layout/layout_input.h"

namespace cantivo::midi {

// What the page walk asks of the window it runs in.
class PageWalkHost {
public:
    virtual ~PageWalkHost() = default;
    // Entries of the page list.
    virtual int pageCount() = 0;
    // Selects the page, so that it is the current page and is redrawn.
    virtual void showPage(int page) = 0;
    // Saves the page picture at zoom 1 as "m<page>.tmp" for the play bar.
    virtual void savePageImage(int page) = 0;
    // Lets pending events run between records, so that Stop can be clicked.
    virtual void letEventsRun() = 0;
};

// Pages of the document as the page list counts them after loading: the highest `p` + 1.
int documentPageCount(db::Database& db);
// Reads every record as the walk reads it; throws the DbError of the first that cannot be read,
// so an export does not end early in silence.
void readEveryRecord(db::Database& db);

// The layout settings of the document's options (equal bars, lyric widths, note widths).
layout::LayoutSettings documentLayoutSettings(db::Database& db);

// `loadPlayKey` from the document's `header` row; the defaults without one.
PlayKey loadPlayKey(db::Database& db);

// `VoiceProgram` from table `tract`, all 0 first; rows whose channel `t` is outside 0..15 or
// whose program `q` is outside 0..127 are left out.
void loadVoicePrograms(db::Database& db, MidiWalkState& state);

// `ScorePlayOrWrite`: walks every page of the page list, each score line (layer 1) in `y` order,
// through `RecordToMidiEvents`. Pages without rows are shown and passed over. Once `busy` is
// cleared (Stop) the remaining rows are skipped but the pages still shown and imaged. Does
// nothing and returns false when a walk is already running; always leaves `busy` false.
bool ScorePlayOrWrite(db::Database& db, const layout::LayoutSettings& settings, const layout::TextMeasurer& measurer,
                      PageWalkHost& host, MidiWalkState& state, bool& busy);

// The walk of Play selection: the records in the given order, each with the records after it
// on its page; rows that are not score lines are passed over. Returns the pages met, in order.
std::vector<int> walkSelectedRecords(db::Database& db, std::span<const std::int64_t> ids,
                                     const layout::LayoutSettings& settings, const layout::TextMeasurer& measurer,
                                     MidiWalkState& state);

}  // namespace cantivo::midi
