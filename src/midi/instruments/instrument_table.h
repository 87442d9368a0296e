#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/db/database.h"

namespace cantivo::midi {

// One row of table `tract` as the instrument dialog shows it.
struct TrackRow {
    std::int64_t key = 0;  // the row id
    int t = 0;             // channel 0..15
    std::string n;         // the instrument item text
    int q = 0;             // General MIDI program
    friend bool operator==(const TrackRow&, const TrackRow&) = default;
};

// The instrument table of a document: at most one row per channel, listed by channel (then row
// id, so positions stay stable). Every change first takes one undo snapshot through `snapshot`,
// which marks the document modified; a refused snapshot leaves the table alone.
class InstrumentTable {
public:
    enum class AddResult { kAdded, kTrackInUse, kRefused };

    InstrumentTable(db::Database& db, std::function<bool()> snapshot);

    // "select * from tract order by t".
    std::vector<TrackRow> rows() const;
    // `cmdadd`: a row for the channel with the program's item, unless the channel has one.
    AddResult add(int channel, int program);
    // `cmddel`: removes the row at that list position; false when there is none.
    bool remove(int position);
    // `cboeffect` Click: the row at that list position takes the program's item.
    bool apply(int position, int program);

private:
    bool snapshot();

    db::Database& db_;
    std::function<bool()> snapshot_;
};

}  // namespace cantivo::midi
