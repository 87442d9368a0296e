/*
 * Turns the document's pages into MIDI events. Each page's rows are read from the record table in
 * y order, and each score-layer row becomes a walk record handed to RecordToMidiEvents along with
 * views of the rows after it on that page. ScorePlayOrWrite drives the whole document through a
 * PageWalkHost: it loads voice programs first and clears accidentals on every page that has rows.
 * walkSelectedRecords walks chosen records one at a time. The busy flag is shared with the caller;
 * it refuses a nested walk and, once cleared during letEventsRun, stops converting rows.
 */
#include "midi/walk/page_walk.h"

#include <algorithm>
#include <vector>

#include "core/code/utf.h"
#include "document/options/document_options.h"
#include "document/pages/page_ops.h"
#include "document/schema/document_schema.h"
#include "midi/events/record_walk.h"
#include "platform/db/db_error.h"
#include "platform/db/recordset.h"
#include "render/compositor/page_row.h"
#include "render/layout/document_layout_settings.h"

namespace cantivo::midi {

namespace {

using render::compositor::PageRow;

// Qt text goes through UTF-8 into UTF-32, so the walk sees one element per code point.
std::u32string toU32(const QString& text) { return textcode::utf8ToU32(text.toStdString()); }

std::vector<PageRow> rowsOfPage(db::Database& db, int page) {
    // Ordering by y makes index order top to bottom, so the rows after index k are the ones below
    // it.
    db::Recordset cursor(db, document::memTable(), db::Query().where("p", db::Op::kEq, page).orderBy("y"));
    std::vector<PageRow> rows;
    for (; !cursor.eof(); cursor.moveNext()) rows.push_back(render::compositor::readPageRow(cursor));
    return rows;
}

WalkRecord walkRecordOf(const PageRow& row) {
    WalkRecord r;
    r.fields.xTwips = row.x;
    r.fields.yTwips = row.y;
    r.fields.rightTwips = row.w;
    r.fields.bottomTwips = row.h;
    // An empty font name leaves the record's default in place instead of overwriting it.
    if (!row.fn.isEmpty()) r.fields.fontName = row.fn.toStdString();
    r.fields.fontSize = row.fs;
    r.fields.bold = row.fb;
    r.fields.italic = row.fi;
    r.fields.bak = row.bak.toStdString();
    if (row.exp) r.fields.exp = row.exp->toStdString();
    r.fields.layer = row.t;
    r.text = toU32(row.datap);
    r.note = row.note;
    r.page = row.p;
    return r;
}

// Built once per page and shared by every row walked on it.
std::vector<layout::PageRecordView> viewsOf(std::span<const PageRow> rows) {
    std::vector<layout::PageRecordView> views;
    views.reserve(rows.size());
    for (const PageRow& row : rows) {
        layout::PageRecordView view;
        view.layer = row.t;
        view.yTwips = row.y;
        view.text = toU32(row.datap);
        view.font = {row.fn.toStdString(), row.fs, row.fb, row.fi};
        views.push_back(std::move(view));
    }
    return views;
}

// One record with the page's records after it.
void walkRow(const std::vector<PageRow>& rows, const std::vector<layout::PageRecordView>& views, std::size_t k,
             const layout::LayoutSettings& settings, const layout::TextMeasurer& measurer, MidiWalkState& state) {
    // Views after k: with 5 rows and k = 2 these are views 3 and 4. For the last row the span is
    // empty.
    const std::span<const layout::PageRecordView> following(views.data() + k + 1, views.size() - k - 1);
    RecordToMidiEvents(walkRecordOf(rows[k]), following, settings, measurer, state);
}

}  // namespace

int documentPageCount(db::Database& db) {
    db::Recordset cursor(db, document::memTable());
    // Counts empty pages too: rows on pages 0, 1 and 4 give 5 pages.
    return document::highestPage(cursor) + 1;
}

void readEveryRecord(db::Database& db) {
    db::Recordset cursor(db, document::memTable());
    // Each row is read and then thrown away. Only a DbError matters.
    for (; !cursor.eof(); cursor.moveNext()) render::compositor::readPageRow(cursor);
}

layout::LayoutSettings documentLayoutSettings(db::Database& db) {
    db::Recordset header(db, document::headerTable());
    // With no header row the default layout settings are used.
    if (header.eof()) return {};
    return layout::layoutSettingsFrom(document::LoadOptions(header, std::string()));
}

PlayKey loadPlayKey(db::Database& db) {
    db::Recordset header(db, document::headerTable());
    if (header.eof()) return {};
    const db::Value diao = header.value("diao");
    const db::Value speed = header.value("speed");
    // A null key or speed becomes 0 before the overload of loadPlayKey is called.
    return loadPlayKey(diao.isNull() ? 0 : static_cast<int>(diao.toInt()), header.value("name").toText(),
                       speed.isNull() ? 0 : speed.toDouble());
}

void loadVoicePrograms(db::Database& db, MidiWalkState& state) {
    // Everything is zeroed first, so channels missing from tract keep program 0 and earlier values
    // never carry over.
    state.VoiceProgram.fill(0);
    db::Recordset tract(db, document::tractTable(), db::Query().orderBy("t"));
    for (; !tract.eof(); tract.moveNext()) {
        const db::Value t = tract.value("t");
        const db::Value q = tract.value("q");
        if (t.isNull() || q.isNull()) continue;
        const std::int64_t channel = t.toInt();
        const std::int64_t program = q.toInt();
        // A later row with the same channel overwrites an earlier one.
        if (channel < 0 || channel >= kChannelCount || program < 0 || program > 127) continue;
        state.VoiceProgram[static_cast<std::size_t>(channel)] = static_cast<std::uint8_t>(program);
    }
}

bool ScorePlayOrWrite(db::Database& db, const layout::LayoutSettings& settings, const layout::TextMeasurer& measurer,
                      PageWalkHost& host, MidiWalkState& state, bool& busy) {
    // The check comes before the flag is set, so a nested call returns false and leaves the
    // running walk's flag alone.
    if (busy) return false;
    busy = true;
    try {
        loadVoicePrograms(db, state);
        const int pages = host.pageCount();
        for (int j = 0; j < pages; ++j) {
            host.showPage(j);
            const std::vector<PageRow> rows = rowsOfPage(db, j);
            if (!rows.empty()) {
                // Accidentals do not carry from one page to the next.
                state.pitch.clearAccidentals();
                const std::vector<layout::PageRecordView> views = viewsOf(rows);
                // busy is checked before each row: when Stop clears it during letEventsRun, this
                // page's remaining rows are skipped, yet every later page is still shown and
                // imaged.
                for (std::size_t k = 0; k < rows.size() && busy; ++k) {
                    if (rows[k].t != layout::kScoreLayer) continue;
                    walkRow(rows, views, k, settings, measurer, state);
                    host.letEventsRun();
                }
            }
            // Called for pages without rows as well, so every page index gets a picture.
            host.savePageImage(j);
        }
    } catch (const db::DbError&) {
        // The walk ends here; the lists keep what was built.
    }
    busy = false;
    return true;
}

std::vector<int> walkSelectedRecords(db::Database& db, std::span<const std::int64_t> ids,
                                     const layout::LayoutSettings& settings, const layout::TextMeasurer& measurer,
                                     MidiWalkState& state) {
    std::vector<int> pages;
    // This walk neither checks nor sets busy and does not use a host.
    loadVoicePrograms(db, state);
    state.pitch.clearAccidentals();
    for (const std::int64_t id : ids) {
        db::Recordset one(db, document::memTable(), db::Query().where("bh", db::Op::kEq, static_cast<long long>(id)));
        if (one.eof()) continue;
        // The record is read once to learn its page, then the whole page is read so it sits among
        // its neighbours in y order.
        const int page = static_cast<int>(render::compositor::readPageRow(one).p);
        const std::vector<PageRow> rows = rowsOfPage(db, page);
        const auto it = std::find_if(rows.begin(), rows.end(), [&](const PageRow& r) { return r.bh == id; });
        if (it == rows.end()) continue;
        // The views are rebuilt for every id, even when several ids share a page.
        walkRow(rows, viewsOf(rows), static_cast<std::size_t>(it - rows.begin()), settings, measurer, state);
        // Pages are kept distinct in the order first met: ids on pages 3, 1, 3 give {3, 1}.
        if (std::find(pages.begin(), pages.end(), page) == pages.end()) pages.push_back(page);
    }
    return pages;
}

}  // namespace cantivo::midi
