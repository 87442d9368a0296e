#pragma once

#include <string>

#include "midi/walk/page_walk.h"

namespace cantivo::midi {

// A host that walks the document's pages without showing them (tools, tests).
class PlainPageWalkHost : public PageWalkHost {
public:
    explicit PlainPageWalkHost(db::Database& db) : db_(db) {}
    int pageCount() override { return documentPageCount(db_); }
    // Nothing is shown, no play bar takes page pictures and there is no Stop to click.
    void showPage(int) override {}
    void savePageImage(int) override {}
    void letEventsRun() override {}

private:
    db::Database& db_;
};

// Export MIDI after the file was chosen: the page walk in export mode with the document's key,
// tempo and instruments, then the file. False with a reason when the file was not written.
bool exportMidiFile(db::Database& db, const std::string& path, const layout::LayoutSettings& settings,
                    const layout::TextMeasurer& measurer, PageWalkHost& host, bool& busy, std::string& error);

// The same walk in play mode: the event lists and the cursor records, ready for "data.tmp" and
// "pos.x". False when a walk was already running.
bool walkForPlay(db::Database& db, const layout::LayoutSettings& settings, const layout::TextMeasurer& measurer,
                 PageWalkHost& host, MidiWalkState& state, bool& busy);

}  // namespace cantivo::midi
