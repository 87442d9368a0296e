/*
 * Reads and changes the document's instrument table, where each row ties a channel to a General
 * MIDI program and its item text. Each change first checks the channel and program ranges or the
 * current row list, then asks the snapshot callback, and only then opens a recordset to write.
 * Positions given by callers are indexes into rows(), which is ordered by channel.
 */
#include "midi/instruments/instrument_table.h"

#include "document/schema/document_schema.h"
#include "midi/events/walk_state.h"
#include "midi/instruments/gm_instruments.h"
#include "platform/db/recordset.h"

namespace cantivo::midi {

namespace {

bool isChannel(int channel) { return channel >= 0 && channel < kChannelCount; }
bool isProgram(int program) { return program >= 0 && program < kProgramCount; }

// A null channel or program reads as 0.
TrackRow readRow(const db::Recordset& cursor) {
    TrackRow row;
    row.key = cursor.key();
    const db::Value t = cursor.value("t");
    const db::Value q = cursor.value("q");
    row.t = t.isNull() ? 0 : static_cast<int>(t.toInt());
    row.q = q.isNull() ? 0 : static_cast<int>(q.toInt());
    row.n = cursor.value("n").toText();
    return row;
}

}  // namespace

InstrumentTable::InstrumentTable(db::Database& db, std::function<bool()> snapshot)
    : db_(db), snapshot_(std::move(snapshot)) {}

// With no callback set, every change goes ahead.
bool InstrumentTable::snapshot() { return !snapshot_ || snapshot_(); }

std::vector<TrackRow> InstrumentTable::rows() const {
    db::Recordset cursor(db_, document::tractTable(), db::Query().orderBy("t"));
    std::vector<TrackRow> out;
    for (; !cursor.eof(); cursor.moveNext()) out.push_back(readRow(cursor));
    return out;
}

InstrumentTable::AddResult InstrumentTable::add(int channel, int program) {
    if (!isChannel(channel) || !isProgram(program)) return AddResult::kRefused;
    db::Recordset same(db_, document::tractTable(), db::Query().where("t", db::Op::kEq, channel));
    // An existing row for the channel is reported before any snapshot is taken.
    if (!same.eof()) return AddResult::kTrackInUse;
    if (!snapshot()) return AddResult::kRefused;
    db::Recordset cursor(db_, document::tractTable());
    cursor.addNew();
    // The row keeps both the item text and the program number, and the dialog list shows the
    // stored text.
    cursor.set("n", std::string(instrumentItems()[static_cast<std::size_t>(program)]));
    cursor.set("q", program);
    cursor.set("t", channel);
    cursor.update();
    return AddResult::kAdded;
}

bool InstrumentTable::remove(int position) {
    // Each call reads the list again, so a position means the row at that index in channel order
    // at this moment.
    const std::vector<TrackRow> list = rows();
    if (position < 0 || position >= static_cast<int>(list.size())) return false;
    if (!snapshot()) return false;
    db::Recordset cursor(db_, document::tractTable());
    if (!cursor.moveToKey(list[static_cast<std::size_t>(position)].key)) return false;
    cursor.remove();
    return true;
}

bool InstrumentTable::apply(int position, int program) {
    const std::vector<TrackRow> list = rows();
    if (position < 0 || position >= static_cast<int>(list.size()) || !isProgram(program)) return false;
    if (!snapshot()) return false;
    db::Recordset cursor(db_, document::tractTable());
    if (!cursor.moveToKey(list[static_cast<std::size_t>(position)].key)) return false;
    cursor.edit();
    cursor.set("n", std::string(instrumentItems()[static_cast<std::size_t>(program)]));
    cursor.set("q", program);
    cursor.update();
    return true;
}

}  // namespace cantivo::midi
