/*
 * Tests a MIDI keyboard that types into the main window's inline note editor. The fixture writes a
 * document with one score line and opens it. It then builds a MidiKeyboard over a FakeMidiInput
 * and a host bound to the window and the midikeyfun check box. Messages from the fake arrive on a
 * thread of their own and reach the editor only while the Qt event loop runs, so the tests wait on
 * the editor's text. The tests cover plain keys, function keys with the box checked, a hidden
 * editor, and closing in the middle of a burst.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

#include "core/lang/language_service.h"
#include "document/schema/document_schema.h"
#include "editor/inline_editor_ui/txt_temp.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/midiin/fake_midi_input.h"
#include "render/draw/text_font.h"
#include "render/fonts/notation_fonts.h"
#include "shell/mainwindow/canvas_clicks.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/midi_commands.h"
#include "shell/mainwindow/tool_window.h"
#include "shell/mainwindow/program_folder_fixture.h"
#include "support/hang_guard.h"

namespace cantivo::shell {
namespace {

// A document with one score line, opened in the window, and a MIDI keyboard over a fake input
// whose messages come from a thread of their own.
class MidiKeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(render::registerNotationFonts(render::notationFontDir()).ok());
        const QString home = dir.filePath("home");
        seedProgramFolder(home);
        lang.LoadLanguageFile(home + "/language.ini");
        const QString path = dir.filePath("song.cvd");
        document::createEmptyDocument(path.toStdString());
        {
            auto db = db::Database::open(path.toStdString());
            db::Recordset mem(db, document::memTable());
            mem.addNew();
            mem.set("p", 0);
            mem.set("t", 1);
            mem.set("x", 900.0);
            mem.set("y", 1500.0);
            mem.set("w", 11000.0);
            mem.set("h", 2100.0);
            mem.set("datap", std::string("1 2"));
            mem.set("note", true);
            mem.set("bak", std::string("DQY"));
            mem.set("fn", std::string("rododudarodo"));
            mem.set("fs", 16);
            mem.update();
        }
        window = std::make_unique<frmmain>(lang);
        window->setMessageSink([](const QString&, const QString&) {});
        window->show();
        window->activateWindow();
        // Waits until activation has taken effect, so later clicks and keys go to this window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_TRUE(window->openDocumentPath(path));
        midikeyfun = window->findChild<widgets::owCheck*>(QStringLiteral("midikeyfun"));
        ASSERT_NE(midikeyfun, nullptr);
        auto fake = std::make_unique<midiin::FakeMidiInput>();
        // input keeps a raw pointer to the fake after ownership moves into the keyboard. The
        // pointer stays valid until keyboard.reset() in TearDown.
        input = fake.get();
        keyboard = std::make_unique<midi::MidiKeyboard>(std::move(fake),
                                                        std::make_unique<MidiKeyWindowHost>(*window, midikeyfun));
        // midiInInit opens the input, so every test starts with the keyboard open.
        ASSERT_TRUE(keyboard->midiInInit());
    }
    void TearDown() override {
        // The keyboard is destroyed before the window, because its host refers to the window.
        keyboard.reset();
        window.reset();
        render::draw::TextFont::releaseCachedFonts();
        qunsetenv("CANTIVO_HOME");
    }

    editor::inline_editor_ui::TxtTemp& box() { return window->editing().TxtTemp(); }
    // Double-clicks the canvas at (200, 115), asserts that the inline editor is shown, and puts
    // the cursor at the end so typed notes are appended.
    void openEditor() {
        testing::doubleClickCanvas(window->canvas(), QPoint(200, 115));
        ASSERT_TRUE(box().isVisible());
        box().moveCursor(QTextCursor::End);
    }
    // Lets the queued messages run until the text ends so.
    bool waitForTextEnding(const QString& tail) {
        // qWaitFor spins the event loop, which lets the deliveries queued from the input thread
        // run. It gives up after kHangGuardMs.
        return QTest::qWaitFor([&] { return box().toPlainText().endsWith(tail); }, kHangGuardMs);
    }

    QTemporaryDir dir;
    lang::LanguageService lang;
    std::unique_ptr<frmmain> window;
    widgets::owCheck* midikeyfun = nullptr;
    midiin::FakeMidiInput* input = nullptr;
    std::unique_ptr<midi::MidiKeyboard> keyboard;
};

TEST_F(MidiKeyboardTest, TheCheckBoxSitsOnTheMouseInputWindow) {
    EXPECT_EQ(midikeyfun->parentWidget(), window->toolWindow(Panel::kMouseBox));
    // The label is the language file's text for that key.
    EXPECT_EQ(midikeyfun->text(), lang.GetLangText(QStringLiteral("使用MIDI键盘模拟电脑功能")));
    EXPECT_FALSE(midikeyfun->isChecked());
}

TEST_F(MidiKeyboardTest, KeysFromTheInputThreadTypeNotesOnTheUiThread) {
    openEditor();
    window->editing().noteEntry().setNoteLength(4);
    // With note length 4 set, the three keys are expected to type z1z2z3.
    input->send({0x643C90, 0x643E90, 0x644090});
    // waitSent returns once the fake's thread has sent everything. Delivery to the UI thread is
    // still queued, so the text check below waits as well.
    input->waitSent();
    EXPECT_TRUE(waitForTextEnding(QStringLiteral("z1z2z3"))) << box().toPlainText().toStdString();
    // A release with velocity types nothing.
    input->send({0x403C80});
    input->waitSent();
    // A short wait gives any delivery of the release time to arrive before the text is checked.
    QTest::qWait(50);
    EXPECT_TRUE(box().toPlainText().endsWith(QStringLiteral("z1z2z3")));
}

TEST_F(MidiKeyboardTest, FunctionKeysSetTheLengthAndType) {
    openEditor();
    midikeyfun->setChecked(true);
    input->send({0x642690, 0x642590, 0x642A90, 0x643C90});  // 38: quarter-eighths, 37 blank, 42 bar, 60
    input->waitSent();
    // The expected tail " /z1" is the blank, then the bar, then the note 60. The length left set
    // afterwards is 4.
    EXPECT_TRUE(waitForTextEnding(QStringLiteral(" /z1"))) << box().toPlainText().toStdString();
    EXPECT_EQ(window->editing().noteEntryState().noteLength, 4);
}

// The editor is never opened, so even the length key does nothing and the length stays 8.
TEST_F(MidiKeyboardTest, NothingIsTypedWhileTheEditorIsHidden) {
    window->editing().noteEntry().setNoteLength(8);
    midikeyfun->setChecked(true);
    input->send({0x642890, 0x643C90});  // 40 would set eighths
    input->waitSent();
    QTest::qWait(50);
    EXPECT_FALSE(box().isVisible());
    EXPECT_EQ(window->editing().noteEntryState().noteLength, 8);
}

TEST_F(MidiKeyboardTest, ClosingMidBurstDeliversNothingMore) {
    openEditor();
    // 500 messages sent 2 ms apart make a burst that is still running when the keyboard closes.
    input->send(std::vector<synth::ShortMessage>(500, 0x643C90), std::chrono::milliseconds(2));
    keyboard->midiInfini();
    // After a settling wait the text is sampled, and it must not change over another 100 ms.
    QTest::qWait(100);
    const QString after = box().toPlainText();
    QTest::qWait(100);
    EXPECT_EQ(box().toPlainText(), after);
    EXPECT_FALSE(keyboard->isOpen());
    // A second midiInfini closes nothing more, so the fake counts exactly one close.
    keyboard->midiInfini();
    EXPECT_EQ(input->closeCount(), 1);
}

}  // namespace
}  // namespace cantivo::shell
