/*
 * Runs the page walk for an export or for play. Export refuses a running walk, then reads every
 * record and the key up front, so a database error becomes an error text before anything is
 * walked, and finally writes the file. Play falls back to the default key when the key cannot be
 * read and returns the walk's own result.
 */
#include "midi/walk/midi_export.h"

#include "midi/midifile/midi_file_writer.h"
#include "platform/db/db_error.h"

namespace cantivo::midi {

bool exportMidiFile(db::Database& db, const std::string& path, const layout::LayoutSettings& settings,
                    const layout::TextMeasurer& measurer, PageWalkHost& host, bool& busy, std::string& error) {
    MidiWalkState state;
    state.begin(PlayWalkMode::Export);
    if (busy) {
        error = "a walk of the score is already running";
        return false;
    }
    try {
        // Both calls are made only for their exceptions. Their results are discarded.
        documentPageCount(db);
        readEveryRecord(db);
    } catch (const db::DbError& e) {
        error = std::string("the records of the document cannot be read: ") + e.what();
        return false;
    }
    try {
        state.applyKey(loadPlayKey(db));
    } catch (const db::DbError& e) {
        error = std::string("the key of the document cannot be read: ") + e.what();
        return false;
    }
    ScorePlayOrWrite(db, settings, measurer, host, state, busy);
    // The walk's result is not checked. The file is written from whatever the walk built, even
    // after Stop ended it early.
    return WriteMidiFile(path, state, error);
}

bool walkForPlay(db::Database& db, const layout::LayoutSettings& settings, const layout::TextMeasurer& measurer,
                 PageWalkHost& host, MidiWalkState& state, bool& busy) {
    // begin runs before the busy check, so the caller's state is reset even when the call returns
    // false.
    state.begin(PlayWalkMode::Play);
    if (busy) return false;
    try {
        state.applyKey(loadPlayKey(db));
    } catch (const db::DbError&) {
        // An empty key applies the defaults, so play goes on when the header cannot be read.
        state.applyKey({});
    }
    return ScorePlayOrWrite(db, settings, measurer, host, state, busy);
}

}  // namespace cantivo::midi
