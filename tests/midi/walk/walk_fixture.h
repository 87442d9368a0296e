/*
 * A test fixture that creates an empty document in a temporary folder and keeps it open. Its
 * helpers add rows to the mem and tract tables and edit the header, and RecordingHost stands in
 * for the window a page walk draws on. Tests add their rows and then either run the walk in this
 * process or close the database so that another program can open the file.
 */
#pragma once

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/schema/document_schema.h"
#include "midi/walk/page_walk.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "render/layout/fixed_measurer.h"

namespace cantivo::midi::testing {

// A document in a scratch folder with the rows and header it is given.
class WalkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("song.cvd")).toStdString();
        document::createEmptyDocument(path);
        db = std::make_unique<db::Database>(db::Database::open(path));
    }

    // Adds one row at the given page and y, 400 units tall and with a fixed x and width. The
    // layer, the note flag and the bak tag default to a layer 1 note with no tag.
    void addRow(int page, double y, const std::string& datap, int layer = 1, bool note = true,
                const std::string& bak = {}) {
        db::Recordset mem(*db, document::memTable());
        mem.addNew();
        mem.set("x", 500.0);
        mem.set("y", y);
        mem.set("w", 9000.0);
        mem.set("h", y + 400);
        mem.set("t", layer);
        mem.set("p", page);
        mem.set("fn", "rododudarodo");
        mem.set("fs", 16.0);
        mem.set("datap", datap);
        mem.set("note", note);
        mem.set("bak", bak);
        mem.update();
    }

    // Adds a tract row with the given t and q, storing n as the decimal text of q.
    void addTrack(int t, int q) {
        db::Recordset tract(*db, document::tractTable());
        tract.addNew();
        tract.set("t", t);
        tract.set("q", q);
        tract.set("n", std::to_string(q));
        tract.update();
    }

    // Edits the header row that the empty document already has, instead of adding a row.
    void setHeader(int diao, const std::string& name, int speed) {
        db::Recordset header(*db, document::headerTable());
        header.edit();
        header.set("diao", diao);
        header.set("name", name);
        header.set("speed", speed);
        header.update();
    }

    QTemporaryDir dir;
    std::string path;
    std::unique_ptr<db::Database> db;
    layout::testing::FixedMeasurer measurer;
};

// Counts what the walk asked of its window; can press Stop after some records.
class RecordingHost : public PageWalkHost {
public:
    // The host refers to the fixture's busy flag, so the flag must outlive the host.
    RecordingHost(int pages, bool& busy) : pages_(pages), busy_(busy) {}
    int pageCount() override { return pages_; }
    void showPage(int page) override { shown.push_back(page); }
    void savePageImage(int page) override { imaged.push_back(page); }
    // Counts the records walked and clears the shared busy flag when the count reaches stopAfter.
    // The count starts at 1, so the default of −1 never matches.
    void letEventsRun() override {
        if (++records == stopAfter) busy_ = false;
    }

    std::vector<int> shown, imaged;
    int records = 0;
    int stopAfter = -1;

private:
    int pages_;
    bool& busy_;
};

}  // namespace cantivo::midi::testing
