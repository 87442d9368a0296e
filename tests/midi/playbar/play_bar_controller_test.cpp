/*
 * Drives PlayBarController with a fake player and a view that records each call the controller
 * makes on it. The fake player's position moves only when advance() is called, and StatusUpdate()
 * polls it to move the cursor line, label, thumb, scroll and page image. Button and mouse handlers
 * act on the player directly. The fixture loads a ten-second file over 100 cursor records in
 * SetUp, so every fixture test starts playing at position 0.
 */
#include "midi/playbar/play_bar_controller.h"

#include <gtest/gtest.h>

#include "platform/synth/fake_midi_player.h"

namespace cantivo::midi {
namespace {

using Mode = synth::MidiFilePlayer::Mode;

// Each override stores the last value it received, or counts its calls, so tests can check what
// the controller asked the view to do.
class RecordingView : public PlayBarView {
public:
    void setPressedButton(Button b) override { pressed = b; }
    void setLabel(const std::string& text) override { label = text; }
    void setThumbLeft(double twips) override { thumb = twips; }
    void showCursorLine(int x, int y1, int y2) override {
        lineShown = true;
        lineX = x;
        lineY1 = y1;
        lineY2 = y2;
    }
    void hideCursorLine() override { lineShown = false; }
    void scrollToTop(int y) override { scrolledTo = y; }
    void showPageImage(int page) override { pagesShown.push_back(page); }
    void restorePage() override { ++restored; }
    void closeBar() override { ++closed; }

    Button pressed = kStop;
    std::string label;
    // The -1 starting values show that the controller never set the thumb or scrolled.
    double thumb = -1;
    bool lineShown = false;
    int lineX = 0, lineY1 = 0, lineY2 = 0, scrolledTo = -1, restored = 0, closed = 0;
    std::vector<int> pagesShown;
};

// Ten seconds of music over 100 cursor records: 50 on page 0, 50 on page 1.
std::vector<PlayCursorRecord> twoPages() {
    std::vector<PlayCursorRecord> records;
    // The first field steps by 10 from 1000, which the cursor's x checks rely on. Records below
    // index 50 span y 900 to 1500 on page 0, and the rest span y 4000 to 4600 on page 1.
    for (int k = 0; k < 100; ++k)
        records.push_back({1000 + 10 * k, k < 50 ? 900 : 4000, static_cast<std::int16_t>(k < 50 ? 1500 : 4600),
                           static_cast<std::int16_t>(k < 50 ? 0 : 1), 1});
    return records;
}

class PlayBar : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(bar.Load(error)) << error;
    }
    // The length is given in milliseconds, which the label 00:00/00:10 confirms.
    synth::FakeMidiFilePlayer player{10000};
    RecordingView view;
    // It is declared after player and view because members initialise in declaration order and it
    // takes references to both.
    PlayBarController bar{player, view, "/work/doc/data.tmp", twoPages()};
};

TEST_F(PlayBar, LoadOpensThePlayFileAndPlays) {
    EXPECT_EQ(player.openedPath, "/work/doc/data.tmp");
    EXPECT_EQ(player.mode(), Mode::Playing);
    EXPECT_EQ(view.pressed, PlayBarView::kPlay);
    EXPECT_EQ(view.label, "00:00/00:10");
}

TEST_F(PlayBar, TheCursorFollowsThePositionFromPageToPage) {
    player.advance(2000);
    bar.StatusUpdate();
    // 2000 of 10000 ms over 100 records gives index 20, whose x is 1000 + 10 x 20 = 1200.
    EXPECT_EQ(bar.cursorIndex(), 20u);
    EXPECT_TRUE(view.lineShown);
    EXPECT_EQ(view.lineX, 1200);
    EXPECT_EQ(view.lineY1, 900);
    EXPECT_EQ(view.lineY2, 1500);
    EXPECT_EQ(view.scrolledTo, 900);
    EXPECT_TRUE(view.pagesShown.empty());  // page 0 is on show already
    EXPECT_EQ(view.label, "00:02/00:10");

    player.advance(4000);
    bar.StatusUpdate();
    EXPECT_EQ(bar.cursorIndex(), 60u);
    // Index 60 lies on page 1, so that page's image is shown and the view scrolls to its y1.
    EXPECT_EQ(view.pagesShown, std::vector<int>{1});
    EXPECT_EQ(view.scrolledTo, 4000);
    EXPECT_EQ(bar.pageOnShow(), 1);
    player.advance(100);
    bar.StatusUpdate();
    EXPECT_EQ(view.pagesShown, std::vector<int>{1});  // shown once
    // The thumb travels 3600 twips from 240, and at 6100 of 10000 ms it has passed 240 + 3600 x
    // 0.6.
    EXPECT_GT(view.thumb, 240 + 3600 * 0.6);
}

TEST_F(PlayBar, ThePositionStandingStillDriftsTheCursorOn) {
    player.advance(2000);
    bar.StatusUpdate();
    EXPECT_EQ(bar.cursorIndex(), 20u);
    // When the position has not moved since the last update, the cursor still steps on by two
    // records.
    bar.StatusUpdate();  // same position: two records an interval later
    EXPECT_EQ(bar.cursorIndex(), 22u);
    player.advance(200);
    bar.StatusUpdate();
    // At 2200 ms the index is worked out from the position again, which gives 22.
    EXPECT_EQ(bar.cursorIndex(), 22u);  // the new position wins again
}

TEST_F(PlayBar, PauseChangesNothingAndPlayResumes) {
    player.advance(3000);
    bar.StatusUpdate();
    bar.buttonDown(PlayBarView::kPause);
    EXPECT_EQ(view.pressed, PlayBarView::kPause);
    EXPECT_EQ(player.mode(), Mode::Paused);
    player.advance(2000);
    const std::string label = view.label;
    bar.StatusUpdate();
    EXPECT_EQ(view.label, label);
    EXPECT_EQ(view.closed, 0);
    bar.buttonDown(PlayBarView::kPlay);
    EXPECT_EQ(player.mode(), Mode::Playing);
    // Play after Pause resumes from the paused position without opening the file again.
    EXPECT_EQ(player.positionMs(), 3000);  // not reopened
    EXPECT_EQ(std::count(player.calls.begin(), player.calls.end(), "open"), 1);
}

TEST_F(PlayBar, PlayAtTheStartReopensTheFile) {
    bar.buttonDown(PlayBarView::kPause);
    bar.buttonDown(PlayBarView::kPlay);
    // Pause at position 0 followed by Play opens the file a second time.
    EXPECT_EQ(std::count(player.calls.begin(), player.calls.end(), "open"), 2);
    EXPECT_EQ(player.mode(), Mode::Playing);
}

TEST_F(PlayBar, StopRewindsHidesTheLineAndCloses) {
    player.advance(6000);
    bar.StatusUpdate();
    bar.buttonDown(PlayBarView::kStop);
    bar.StatusUpdate();
    EXPECT_EQ(view.closed, 1);
    EXPECT_FALSE(view.lineShown);
    // Stop rewinds the thumb to the start of its travel and goes back to page 0.
    EXPECT_DOUBLE_EQ(view.thumb, 240);
    EXPECT_EQ(bar.pageOnShow(), 0);
    EXPECT_EQ(view.pressed, PlayBarView::kStop);
    bar.Unload();
    EXPECT_EQ(view.restored, 1);
    EXPECT_EQ(player.mode(), Mode::NotOpen);
    // A second Unload restores nothing more.
    bar.Unload();
    EXPECT_EQ(view.restored, 1);
}

TEST_F(PlayBar, TheEndOfTheFileCloses) {
    // This update sees the player playing, which a later stop needs before it closes the bar.
    bar.StatusUpdate();
    player.advance(20000);
    bar.StatusUpdate();
    EXPECT_EQ(view.closed, 1);
}

// A player that stops before any status update saw it playing (a file with nothing to play)
// leaves the bar open at its start; Stop closes it all the same, and only once.
TEST(PlayBarLoad, StopClosesABarThatNeverSawThePlayerPlaying) {
    synth::FakeMidiFilePlayer player(0);
    RecordingView view;
    PlayBarController bar(player, view, "data.tmp", {});
    std::string error;
    ASSERT_TRUE(bar.Load(error));
    player.advance(10);
    ASSERT_EQ(player.mode(), Mode::Stopped);
    bar.StatusUpdate();
    // No update saw the player playing, so its stop alone leaves the bar open.
    EXPECT_EQ(view.closed, 0);
    EXPECT_EQ(view.label, "00:00/00:00");

    bar.buttonDown(PlayBarView::kStop);
    EXPECT_EQ(view.closed, 1);
    EXPECT_EQ(view.pressed, PlayBarView::kStop);
    bar.StatusUpdate();
    // Once the bar is closed, further Stop and Play presses neither close it again nor restart the
    // player.
    bar.buttonDown(PlayBarView::kStop);
    bar.buttonDown(PlayBarView::kPlay);
    EXPECT_EQ(view.closed, 1);
    EXPECT_EQ(player.mode(), Mode::Stopped);
}

TEST_F(PlayBar, ClickingTheTrackSeeksAndPlays) {
    bar.buttonDown(PlayBarView::kPause);
    // The argument is an offset along the thumb's travel, so half of 3600 seeks to 5000 of 10000
    // ms.
    bar.trackMouseDown(1800);  // the middle of the track's travel
    EXPECT_EQ(player.positionMs(), 5000);
    EXPECT_EQ(player.mode(), Mode::Playing);
    EXPECT_DOUBLE_EQ(view.thumb, 240 + 1800);
}

TEST_F(PlayBar, DraggingTheThumbPastTheEndsStopsThere) {
    bar.thumbMouseDown(100);
    // The offset is clamped to the far end of the travel, at 240 + 3600 = 3840 and the full 10000
    // ms.
    bar.thumbMouseMove(true, 100 + 99999);
    EXPECT_DOUBLE_EQ(view.thumb, 3840);
    EXPECT_EQ(player.positionMs(), 10000);
    // A move with no button held is ignored.
    bar.thumbMouseMove(false, -99999);  // no button: nothing
    EXPECT_DOUBLE_EQ(view.thumb, 3840);
    bar.thumbMouseDown(100);
    bar.thumbMouseMove(true, -99999);
    EXPECT_DOUBLE_EQ(view.thumb, 240);
    // Seeking to 0 starts the file afresh.
    EXPECT_EQ(player.positionMs(), 0);
    EXPECT_EQ(player.calls.back(), "play");
    // One open came from Load and the second from the seek to 0.
    EXPECT_EQ(std::count(player.calls.begin(), player.calls.end(), "open"), 2);
}

TEST(PlayBarLoad, AFileThatCannotBeOpenedSaysWhy) {
    synth::FakeMidiFilePlayer player;
    // failOpen makes the fake's open fail, so Load returns false with a message.
    player.failOpen = true;
    RecordingView view;
    PlayBarController bar(player, view, "/none/data.tmp", {});
    std::string error;
    EXPECT_FALSE(bar.Load(error));
    EXPECT_FALSE(error.empty());
}

// A length of 0 and no records leave both the record index and the thumb with nothing to scale by.
// The bar still closes once the player stops.
TEST(PlayBarLoad, AnEmptyScoreEndsAtOnceWithoutDividingByZero) {
    synth::FakeMidiFilePlayer player(0);
    RecordingView view;
    PlayBarController bar(player, view, "data.tmp", {});
    std::string error;
    ASSERT_TRUE(bar.Load(error));
    bar.StatusUpdate();
    player.advance(10);
    bar.StatusUpdate();
    EXPECT_EQ(view.closed, 1);
    EXPECT_EQ(view.label, "00:00/00:00");
}

}  // namespace
}  // namespace cantivo::midi
