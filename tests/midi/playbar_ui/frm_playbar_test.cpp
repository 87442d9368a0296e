/*
 * Drives the play bar window against a fake MIDI player and a page that only records what it is
 * asked to do. The fixture loads the two language items the window looks up and builds 100 cursor
 * records. The tests check the laid-out widgets, clicks on the buttons and the track, the note
 * shown when no audio device opens, and the closing of the window by hand and at the end of the
 * music.
 */
#include "midi/playbar_ui/frm_playbar.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "core/lang/language_service.h"
#include "platform/synth/fake_midi_player.h"

namespace cantivo::midi {
namespace {

// Records the page calls the bar makes: the last cursor line x (−1 once hidden), each page image
// shown, and how often the page was restored.
class RecordingPage : public PlayBarPage {
public:
    void showCursorLine(int x, int, int) override { lineX = x; }
    void hideCursorLine() override { lineX = -1; }
    void scrollToTop(int) override {}
    void showPageImage(int page) override { pages.push_back(page); }
    void restorePage() override { ++restored; }
    int lineX = -1, restored = 0;
    std::vector<int> pages;
};

class PlayBarWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // These items give the window its title and the text of the missing-device note checked
        // below.
        lang.LoadItems({QStringLiteral("播放控制=Playback"),
                        QStringLiteral("Msg_NoAudioDevice=No audio device was found.")});
        std::vector<PlayCursorRecord> cursor;
        // The first value of record k is 100 × k, so the line x read back in the tests shows which
        // record was chosen.
        for (int k = 0; k < 100; ++k) cursor.push_back({100 * k, 0, 600, 0, 1});
        bar = std::make_unique<frmplaybar>(lang, player, page, "data.tmp", cursor);
    }
    lang::LanguageService lang;
    // A 10000 ms piece, which is why the label ends in 00:10.
    synth::FakeMidiFilePlayer player{10000};
    RecordingPage page;
    std::unique_ptr<frmplaybar> bar;
};

TEST_F(PlayBarWindow, LooksAsTheFormIsLaidOut) {
    std::string error;
    ASSERT_TRUE(bar->Load(error));
    EXPECT_EQ(bar->windowTitle(), QStringLiteral("Playback"));
    EXPECT_EQ(bar->size(), QSize(298, 79));
    EXPECT_EQ(bar->imgzuobiao()->geometry(), QRect(16, 16, 265, 8));
    EXPECT_EQ(bar->imgMIDI(2)->geometry(), QRect(80, 40, 24, 24));
    EXPECT_EQ(bar->labmsg()->palette().color(QPalette::Window), QColor(0, 192, 0));
    EXPECT_EQ(bar->labmsg()->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    EXPECT_EQ(bar->labmsg()->text(), QStringLiteral("00:00/00:10"));
    // The bar opens with the play button shown as pressed.
    EXPECT_EQ(bar->pressedButton(), PlayBarView::kPlay);
    EXPECT_TRUE(bar->statusTimer().isActive());
    EXPECT_EQ(bar->statusTimer().interval(), 200);
    EXPECT_TRUE(bar->audioNote()->isHidden());
}

TEST_F(PlayBarWindow, ButtonsAndTrackDriveThePlayer) {
    std::string error;
    ASSERT_TRUE(bar->Load(error));
    bar->show();
    // Clicking the second button pauses a playing player and moves the pressed state to pause.
    QTest::mouseClick(bar->imgMIDI(1), Qt::LeftButton);
    EXPECT_EQ(player.mode(), synth::MidiFilePlayer::Mode::Paused);
    EXPECT_EQ(bar->pressedButton(), PlayBarView::kPause);
    // The middle of the track's travel: thumb left 16 + 120 pixels.
    QTest::mouseClick(bar->imgzuobiao(), Qt::LeftButton, {}, QPoint(120, 4));
    EXPECT_EQ(player.mode(), synth::MidiFilePlayer::Mode::Playing);
    // A click on the track seeks to 5000 of 10000 and also sets the paused player playing again.
    EXPECT_EQ(player.positionMs(), 5000);
    EXPECT_EQ(bar->imgzz()->x(), 136);
    // The status update is called directly, so the test does not wait for the 200 ms timer.
    bar->controller().StatusUpdate();
    EXPECT_EQ(page.lineX, 5000);
    EXPECT_EQ(bar->labmsg()->text(), QStringLiteral("00:05/00:10"));
}

TEST_F(PlayBarWindow, SaysWhenThereIsNoAudioDevice) {
    // Setting a problem text on the fake player is what makes Load show the note.
    player.audioProblem_ = "no audio device could be opened";
    std::string error;
    ASSERT_TRUE(bar->Load(error));
    EXPECT_FALSE(bar->audioNote()->isHidden());
    EXPECT_EQ(bar->audioNote()->text(), QStringLiteral("No audio device was found."));
    // The window grows past its form height to make room for the note.
    EXPECT_GT(bar->height(), 79);
}

TEST_F(PlayBarWindow, ClosingStopsThePlayerAndGivesThePageBack) {
    std::string error;
    ASSERT_TRUE(bar->Load(error));
    bar->show();
    // Closing stops the timer, closes the player and restores the page exactly once.
    bar->close();
    EXPECT_FALSE(bar->statusTimer().isActive());
    EXPECT_EQ(player.mode(), synth::MidiFilePlayer::Mode::NotOpen);
    EXPECT_EQ(page.restored, 1);
    // Destroying the closed window must not restore the page a second time.
    bar.reset();
    EXPECT_EQ(page.restored, 1);
}

TEST_F(PlayBarWindow, TheEndOfTheMusicClosesTheWindow) {
    std::string error;
    ASSERT_TRUE(bar->Load(error));
    bar->show();
    bar->controller().StatusUpdate();
    // Moving to 10000, the full length, makes the next status update end the playback.
    player.advance(10000);
    bar->controller().StatusUpdate();
    // The close is checked only after pending events have run.
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(page.restored, 1);
}

}  // namespace
}  // namespace cantivo::midi
