/*
 * Tests that while Play all or Export MIDI walks the score lines, the window refuses every
 * command, shortcut, tab switch, page edit and close that could change or switch the document, and
 * that Stop still works. SetUp opens a second document and swaps the file dialogs and MIDI hooks
 * for counting or fake ones. duringTheWalk queues a check that runs from inside the walk's own
 * event processing, and expectLockedOut probes the lock from there.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMetaObject>
#include <QTest>
#include <QToolButton>

#include "document/tabstrip/tab_strip.h"
#include "editor/inline_editor_ui/txt_temp.h"
#include "platform/synth/fake_midi_player.h"
#include "shell/mainwindow/canvas_clicks.h"
#include "shell/mainwindow/file_commands.h"
#include "shell/mainwindow/main_toolbar.h"
#include "shell/mainwindow/midi_commands.h"
#include "shell/mainwindow/window_fixture.h"

namespace cantivo::shell {
namespace {

// Play all and Export MIDI let events run between score lines; a check queued before the
// command runs in the middle of the walk.
class WalkLockTest : public testing::ThreePageWindowTest {
 protected:
  void SetUp() override {
    ThreePageWindowTest::SetUp();
    if (HasFatalFailure()) return;
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    // A second document in the tab strip, the first one shown again.
    other_ = dir_.filePath("other.cvd");
    render::output::testing::makeThreePageDocument(other_, home_);
    ASSERT_TRUE(window_->openDocumentPath(other_));
    // Shows the first document again, so a later click on tab 1 would be a visible switch of
    // CurrentDocIndex.
    window_->documents().LoadMutilFile(0);
    ASSERT_EQ(window_->documents().CurrentDocIndex(), 0);
    FileDialogs dialogs;
    dialogs.open = [this](const QString&, const QStringList&) {
      ++openAsked_;
      return QString();
    };
    dialogs.save = [this](const QString&, const QStringList&, int*, const QString&) {
      ++saveAsked_;
      return QString();
    };
    setFileDialogs(*window_, dialogs);
    midi_ = window_->findChild<MidiCommands*>(QStringLiteral("MidiCommands"));
    ASSERT_NE(midi_, nullptr);
    midi_->message = [this](const QString& text) { messages_ << text; };
    // Play and export use a fake player, skip the play bar and get a fixed save path, so the walk
    // needs no real MIDI output or dialog.
    midi_->makePlayer = [] { return std::make_unique<synth::FakeMidiFilePlayer>(1000); };
    midi_->runPlayBar = [](midi::frmplaybar&) {};
    midi_->askSavePath = [this](const QString&) { return dir_.filePath("out.mid"); };
  }

  // Runs check once, when the walk lets events run between score lines. Events that run
  // before (the busy panel's rounds) pass it on to the next round.
  void duringTheWalk(std::function<void()> check) {
    QMetaObject::invokeMethod(
        window_.get(),
        [this, check] {
          // The walk has started but is not yet between score lines, as when the busy panel's
          // rounds pump events. The check is queued again so that it lands in a later round.
          if (window_->walkRunning() && !midi_->PlayWalkBusy()) {
            duringTheWalk(check);
            return;
          }
          // Recorded so the test can tell afterwards whether the check really ran inside the walk;
          // expectLockedOut asserts it first.
          walking_ = midi_->PlayWalkBusy();
          check();
        },
        Qt::QueuedConnection);
  }

  bool enabled(const char* id) { return window_->commands().action(QLatin1String(id))->isEnabled(); }

  // Every way to change or switch the document is shut; nothing gets through.
  void expectLockedOut() {
    ASSERT_TRUE(walking_);
    for (const char* id : {"mnufilenew", "mnufileopenjp", "mnufileclose0", "mnufileopenmidi", "mnufilesavejp",
                           "mnufileMID", "mnuplaycur", "mnuplaysel", "mnueditauto", "mnudeitundo",
                           "mnuoptpre", "mnuoptlang"}) {
      // Ids the command table does not contain are skipped rather than failed.
      if (!window_->commands().contains(QLatin1String(id))) continue;
      EXPECT_FALSE(enabled(id)) << id;
      // A false return means the command refused to run, not only that its action is greyed out.
      EXPECT_FALSE(window_->commands().trigger(QLatin1String(id))) << id;
    }
    EXPECT_FALSE(window_->closeDocumentButton()->isEnabled());
    EXPECT_FALSE(window_->toolbar().button(0)->isEnabled());
    const int documents = window_->documents().count();
    // Ctrl+N and Ctrl+O must not get through: the document count stays the same and the open
    // dialog hook is never called.
    QTest::keyClick(window_.get(), Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(window_.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(window_->documents().count(), documents);
    EXPECT_EQ(openAsked_, 0);
    // A click on the second tab must leave the first document current.
    QTest::mouseClick(window_->tabStrip()->labTab(1), Qt::LeftButton);
    EXPECT_EQ(window_->documents().CurrentDocIndex(), 0);
    // The page takes no editing either.
    testing::doubleClickCanvas(window_->canvas(), QPoint(300, 500));
    EXPECT_FALSE(window_->editing().session().visible);
    // Closing the window waits for the walk, which stops.
    QCloseEvent close;
    // An unaccepted close event means the window refused to close during the walk, and the walk
    // must have stopped by the time sendEvent returns.
    QApplication::sendEvent(window_.get(), &close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_FALSE(midi_->PlayWalkBusy());
  }

  QString other_;
  MidiCommands* midi_ = nullptr;
  int openAsked_ = 0, saveAsked_ = 0;
  bool walking_ = false;
};

TEST_F(WalkLockTest, PlayAllLocksEverythingButStopAndUnlocksAfterwards) {
  bool checked = false;
  duringTheWalk([&] {
    checked = true;
    EXPECT_TRUE(enabled("mnuplaystop"));
    EXPECT_TRUE(window_->toolbar().button(13)->isEnabled());
    expectLockedOut();
  });
  // The click returns only after the walk ends, so the check queued above has already run when the
  // next lines look at checked.
  QTest::mouseClick(window_->toolbar().button(12), Qt::LeftButton);
  EXPECT_TRUE(checked);
  EXPECT_FALSE(midi_->PlayWalkBusy());
  EXPECT_EQ(window_->documents().CurrentDocIndex(), 0);
  EXPECT_EQ(window_->documents().count(), 2);
  // Once the walk ends, the commands it locked are enabled again.
  for (const char* id : {"mnufilenew", "mnufileopenjp", "mnufileclose0", "mnuplaycur"}) EXPECT_TRUE(enabled(id)) << id;
  EXPECT_TRUE(window_->tabStrip()->isEnabled());
  EXPECT_TRUE(window_->canvas()->isEnabled());
}

TEST_F(WalkLockTest, StopEndsTheWalkFromTheToolbar) {
  bool stopped = false;
  duringTheWalk([&] {
    // Stop, pressed from inside the walk, must end it before the click returns.
    QTest::mouseClick(window_->toolbar().button(13), Qt::LeftButton);
    stopped = !midi_->PlayWalkBusy();
  });
  // mnuplaycur starts a walk too; walking_ confirms that the queued check ran inside it.
  ASSERT_TRUE(window_->commands().trigger(QStringLiteral("mnuplaycur")));
  EXPECT_TRUE(walking_);
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(enabled("mnufilenew"));
}

TEST_F(WalkLockTest, ExportMidiLocksTheWindowWhileItWalks) {
  bool checked = false;
  duringTheWalk([&] {
    checked = true;
    expectLockedOut();
  });
  // Export walks the score lines the same way play does; askSavePath supplies out.mid, whose
  // existence afterwards shows that the export finished.
  ASSERT_TRUE(window_->commands().trigger(QStringLiteral("mnufileMID")));
  EXPECT_TRUE(checked);
  EXPECT_EQ(window_->documents().CurrentDocIndex(), 0);
  EXPECT_TRUE(enabled("mnufileopenjp"));
  EXPECT_TRUE(QFileInfo::exists(dir_.filePath("out.mid")));
}

}  // namespace
}  // namespace cantivo::shell
