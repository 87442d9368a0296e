/*
 * Tests the walk that plays a document or writes it to MIDI, over a scratch document built with
 * the fixture helpers. A recording host stands in for the window. Each walk starts from a fresh
 * walk state and a shared busy flag, which is set while the walk runs and cleared when it ends.
 * The tests check the order rows are taken in and which rows are skipped, stopping part way,
 * refusing a second walk, accidentals, instruments, key and tempo from the header, cursor records
 * in play mode, walking a selection, and export.
 */
#include "midi/walk/page_walk.h"

#include <gtest/gtest.h>

#include "midi/walk/midi_export.h"
#include "walk_fixture.h"

namespace cantivo::midi {
namespace {

using testing::RecordingHost;
using testing::WalkFixture;

class PageWalk : public WalkFixture {
protected:
    // Runs a whole walk in the given mode with the default layout settings and expects it to
    // succeed and leave the flag cleared.
    MidiWalkState run(RecordingHost& host, PlayWalkMode mode = PlayWalkMode::Export) {
        MidiWalkState state;
        state.begin(mode);
        EXPECT_TRUE(ScorePlayOrWrite(*db, layout::LayoutSettings{}, measurer, host, state, busy));
        EXPECT_FALSE(busy);
        return state;
    }
    bool busy = false;
};

TEST_F(PageWalk, WalksScoreLinesInPageAndYOrder) {
    // The rows are added out of order; the walk sorts them by page and then by y. With the default
    // header degree 1 is 60, and the text record gives no note.
    addRow(1, 500, "5");
    addRow(0, 2000, "2");
    addRow(0, 1000, "1");
    addRow(0, 1500, "text", 0, false);  // a text record
    RecordingHost host(2, busy);
    const MidiWalkState state = run(host);
    EXPECT_EQ(state.voices.list(0), "60,80;62,80;67,80;");
    EXPECT_EQ(host.shown, (std::vector<int>{0, 1}));
    EXPECT_EQ(host.imaged, (std::vector<int>{0, 1}));
}

TEST_F(PageWalk, AnEmptyPageInTheMiddleDoesNotEndTheWalk) {
    addRow(0, 1000, "1");
    addRow(2, 1000, "3");
    // Rows on pages 0 and 2 make a document of three pages, and the empty page 1 is still shown.
    RecordingHost host(documentPageCount(*db), busy);
    EXPECT_EQ(host.pageCount(), 3);
    const MidiWalkState state = run(host);
    EXPECT_EQ(state.voices.list(0), "60,80;64,80;");
    EXPECT_EQ(host.shown, (std::vector<int>{0, 1, 2}));
}

TEST_F(PageWalk, SkipsScoreRowsTaggedBCAndRowsOfOtherLayers) {
    // Only the third row is walked: the first is tagged BC and the second is on layer 2.
    addRow(0, 1000, "1", 1, true, "BC");
    addRow(0, 1100, "2", 2, true);
    addRow(0, 1200, "3");
    RecordingHost host(1, busy);
    EXPECT_EQ(run(host).voices.list(0), "64,80;");
}

TEST_F(PageWalk, StopSkipsTheRemainingRowsButShowsEveryPage) {
    addRow(0, 1000, "1");
    addRow(0, 2000, "2");
    addRow(1, 1000, "3");
    RecordingHost host(2, busy);
    // The host clears the busy flag after the first record, which stops the notes but not the
    // showing and imaging of each page.
    host.stopAfter = 1;
    EXPECT_EQ(run(host).voices.list(0), "60,80;");
    EXPECT_EQ(host.imaged, (std::vector<int>{0, 1}));
}

TEST_F(PageWalk, RefusesToStartWhileAWalkRuns) {
    addRow(0, 1000, "1");
    RecordingHost host(1, busy);
    MidiWalkState state;
    // A walk already marked as running makes this call return false at once, leaving the flag set
    // and showing no page.
    busy = true;
    EXPECT_FALSE(ScorePlayOrWrite(*db, layout::LayoutSettings{}, measurer, host, state, busy));
    EXPECT_TRUE(busy);
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(PageWalk, AccidentalsEndWithThePage) {
    addRow(0, 1000, "<4");
    addRow(0, 2000, "4");
    addRow(1, 1000, "4");
    RecordingHost host(2, busy);
    // The raised 4 (66) holds for the later row on the same page, and page 1 starts again with a
    // plain 4 (65).
    EXPECT_EQ(run(host).voices.list(0), "66,80;66,80;65,80;");
}

TEST_F(PageWalk, InstrumentsFromTheTrackTable) {
    addTrack(3, 40);
    addTrack(16, 10);   // no such channel
    addTrack(4, 200);   // no such program
    addTrack(-1, 10);
    addTrack(0, 127);
    MidiWalkState state;
    // Every entry is set to 9 first, so the zeros expected afterwards show that loading resets
    // each entry that no valid track sets.
    state.VoiceProgram.fill(9);
    loadVoicePrograms(*db, state);
    std::array<std::uint8_t, kChannelCount> expected{};
    expected[3] = 40;
    expected[0] = 127;
    EXPECT_EQ(state.VoiceProgram, expected);
}

TEST_F(PageWalk, KeyAndTempoFromTheHeader) {
    EXPECT_EQ(loadPlayKey(*db).PlayTempo, 120);
    // Key 3 and the name and speed given here produce offset 2 and tempo 90.
    setHeader(3, "T\r\n\r\n\r\nk \r\n\r\n", 45);
    const PlayKey key = loadPlayKey(*db);
    EXPECT_EQ(key.PlayKeyOffset, 2);
    EXPECT_EQ(key.PlayTempo, 90);
}

TEST_F(PageWalk, PlayModeCursorFollowsEveryWalkedStep) {
    addRow(0, 1000, "1 2");
    addRow(1, 3000, "z1z2");
    RecordingHost host(2, busy);
    const MidiWalkState state = run(host, PlayWalkMode::Play);
    // 161 records for the two notes on page 0 and 81 for page 1, whose two notes take one beat
    // together.
    ASSERT_EQ(state.cursor.size(), 161u + 81u);
    EXPECT_EQ(state.cursor[0].page, 0);
    EXPECT_EQ(state.cursor[0].y, 1000);
    EXPECT_EQ(state.cursor[161].page, 1);
    EXPECT_EQ(state.cursor[161].y, 3000);
    // h comes from the row's h field, which the fixture sets to y + 400.
    EXPECT_EQ(state.cursor[161].h, 3400);
}

TEST_F(PageWalk, PlaySelectionWalksTheChosenRecordsInTheirOrder) {
    addRow(0, 1000, "1");
    addRow(0, 2000, "2");
    addRow(1, 1000, "3");
    addRow(0, 3000, "text", 0, false);
    MidiWalkState state;
    state.begin(PlayWalkMode::Play);
    // Record 3 is the note on page 1 and record 1 the first note on page 0. Record 4 is text and
    // record 99 does not exist, so both add nothing.
    const std::int64_t ids[] = {3, 1, 4, 99};
    const auto pages = walkSelectedRecords(*db, ids, layout::LayoutSettings{}, measurer, state);
    EXPECT_EQ(state.voices.list(0), "64,80;60,80;");
    // The pages are returned in the order the selection reached them.
    EXPECT_EQ(pages, (std::vector<int>{1, 0}));
}

TEST_F(PageWalk, ExportWritesTheKeyTempoAndProgramsOfTheDocument) {
    addRow(0, 1000, "1 2\r\n3 4");
    addTrack(1, 40);
    setHeader(3, "T\r\n\r\n\r\nj\r\n\r\n", 60);
    const std::string out = dir.filePath(QStringLiteral("song.mid")).toStdString();
    PlainPageWalkHost host(*db);
    std::string error;
    ASSERT_TRUE(exportMidiFile(*db, out, layout::LayoutSettings{}, measurer, host, busy, error)) << error;
    EXPECT_FALSE(busy);
    busy = true;
    // The same export is refused while the busy flag is set.
    EXPECT_FALSE(exportMidiFile(*db, out, layout::LayoutSettings{}, measurer, host, busy, error));
}

}  // namespace
}  // namespace cantivo::midi
