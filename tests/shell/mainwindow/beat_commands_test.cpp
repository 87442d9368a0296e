/*
 * Drives the main window's time signature window and the tuplet palette button with Qt mouse and
 * key events, on a fixture document with one score line. The inline editor is opened by a double
 * click on the canvas, and the tests check the text that the commands write into it. The window
 * reports messages to a KeyUi, which records their keys instead of showing boxes. Modal dialogs
 * are handled from a zero-delay timer that runs inside their own event loop.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "core/lang/language_service.h"
#include "document/schema/document_schema.h"
#include "editor/beat_ui/frm_chg_beat.h"
#include "editor/inline_editor_ui/txt_temp.h"
#include "midi/midiload_ui/frm_midi_load.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "render/draw/text_font.h"
#include "render/fonts/notation_fonts.h"
#include "shell/mainwindow/canvas_clicks.h"
#include "shell/mainwindow/beat_commands.h"
#include "editor/palettes_ui/palette_button.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/palette_commands.h"
#include "shell/mainwindow/fixture_document.h"

namespace cantivo::shell {
namespace {

// Messages by key instead of boxes.
class KeyUi : public document::RecordUi {
 public:
  // The text and title keys are joined by '|', so a test compares one string per message; the icon
  // is ignored.
  void showMessage(const QString& textKey, const QString& titleKey, document::MessageIcon) override {
    messages << textKey + "|" + titleKey;
  }
  // Only the text key of an HTML message is kept.
  void showHtmlMessage(const QString&, const QString& textKey) override { messages << textKey; }
  // Every URL is refused, so a test never opens a browser.
  bool confirmOpenUrl(const QUrl&) override { return false; }
  void openUrl(const QUrl&) override {}
  QStringList messages;
};

// The title-and-score-line window, the record commands' messages collected by key.
class BeatCommandsTest : public testing::ScoreLineWindowTest {
 protected:
  void SetUp() override {
    ScoreLineWindowTest::SetUp();
    // After a fatal failure in the base fixture the window may not exist, so nothing more is set
    // up.
    if (HasFatalFailure()) return;
    // From here on, every record message the editing layer shows lands in ui.messages.
    window->editing().setRecordUi(&ui);
  }

  editor::inline_editor_ui::TxtTemp& box() { return window->editing().TxtTemp(); }
  // The editor open on the score line with characters [from, to) selected.
  void openAndSelect(int from, int to) {
    testing::doubleClickCanvas(window->canvas(), QPoint(200, 115));
    ASSERT_TRUE(box().isVisible());
    // QTextCursor is a value, so the changed selection only takes effect once it is set back on
    // the editor.
    QTextCursor cursor = box().textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    box().setTextCursor(cursor);
  }
  template <typename T>
  T* child(const char* name) {
    T* w = window->findChild<T*>(QLatin1String(name));
    // The failure is non-fatal and null is returned, so callers that dereference must check first,
    // as the test below does with ASSERT_TRUE.
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  KeyUi ui;
};

TEST_F(BeatCommandsTest, NoteToolShowsTheBeatWindowAtFourFourAndItsImageClosesIt) {
  // The panel keyed kPitchBox is the window holding the time signature combos, the names being
  // crossed as noted below.
  QWidget* beatWindow = window->panel(Panel::kPitchBox);
  ASSERT_TRUE(beatWindow);
  EXPECT_FALSE(beatWindow->isVisible());
  QTest::mouseClick(child<QToolButton>("Image1_12"), Qt::LeftButton);
  EXPECT_TRUE(beatWindow->isVisible());
  auto* numerators = child<QComboBox>("cbojiepai");
  auto* denominators = child<QComboBox>("cbojiepai2");
  ASSERT_TRUE(numerators && denominators);
  // Twelve numerators with index 3 showing 4 imply a list starting at 1; denominators 4 at index 1
  // and 16 at index 3 imply one starting at 2 and doubling.
  EXPECT_EQ(numerators->count(), 12);
  EXPECT_EQ(numerators->currentIndex(), 3);
  EXPECT_EQ(denominators->itemText(3), "16");
  EXPECT_EQ(denominators->currentIndex(), 1);
  EXPECT_EQ(child<QLabel>("LabJiePai")->text(), "4");
  EXPECT_EQ(child<QLabel>("LabJiePai2")->text(), "4");
  EXPECT_EQ(child<QLabel>("BeatChgWin")->text(), "Time Signature");
  // The labels follow the combos at once, with no Add click: index 5 gives 6, index 2 gives 8.
  numerators->setCurrentIndex(5);
  denominators->setCurrentIndex(2);
  EXPECT_EQ(child<QLabel>("LabJiePai")->text(), "6");
  EXPECT_EQ(child<QLabel>("LabJiePai2")->text(), "8");
  QTest::mouseClick(child<QToolButton>("imgnote11"), Qt::LeftButton);
  EXPECT_FALSE(beatWindow->isVisible());
}

TEST_F(BeatCommandsTest, AddToWritesTheTimeSignatureOverTheSelection) {
  QTest::mouseClick(child<QToolButton>("Image1_12"), Qt::LeftButton);
  openAndSelect(0, 2);  // "1 "
  auto* add = child<QPushButton>("cmdaddJiePai");
  QTest::mouseClick(add, Qt::LeftButton);
  // Adding 4/4 over the selected "1 " puts two marks in its place, and focus goes back to the
  // editor.
  EXPECT_EQ(box().toPlainText(), QString::fromStdU32String(U"\u039A\u0392") + "2 3 1 / 3 4 5 0 \"");
  EXPECT_EQ(QApplication::focusWidget(), &box());

  child<QComboBox>("cbojiepai")->setCurrentText("12");
  child<QComboBox>("cbojiepai2")->setCurrentText("16");
  QTest::mouseClick(add, Qt::LeftButton);
  // A second Add with 12/16 puts its own two marks after the first pair and leaves the rest of the
  // line unchanged.
  EXPECT_EQ(box().toPlainText(), QString::fromStdU32String(U"\u039A\u0392\u03A9\u0395") + "2 3 1 / 3 4 5 0 \"");
  EXPECT_TRUE(ui.messages.isEmpty());
  // The record takes it on commit.
  QTest::keyClick(&box(), Qt::Key_Return, Qt::ControlModifier);
  // Reads the committed line back from the mem table of the working copy, the row whose t is 1.
  db::Recordset mem(*window->editing().workingCopy(), document::memTable(),
                    db::Query().where("t", db::Op::kEq, 1LL));
  EXPECT_EQ(QString::fromStdString(mem.value("datap").toText()),
            QString::fromStdU32String(U"\u039A\u0392\u03A9\u0395") + "2 3 1 / 3 4 5 0 \"");
}

TEST_F(BeatCommandsTest, AddToWithTheEditorHiddenSaysSoAndChangesNothing) {
  QTest::mouseClick(child<QToolButton>("Image1_12"), Qt::LeftButton);
  ASSERT_FALSE(box().isVisible());
  QTest::mouseClick(child<QPushButton>("cmdaddJiePai"), Qt::LeftButton);
  // With no editor open the command only reports Err_NoInTextBox under the Msg_Tips title.
  EXPECT_EQ(ui.messages, QStringList{"Err_NoInTextBox|Msg_Tips"});
  EXPECT_FALSE(box().isVisible());
  EXPECT_TRUE(box().toPlainText().isEmpty());
}

// Acts on the modal dialog of type D as soon as it shows.
template <typename D>
void whenShown(std::function<void(D&)> act) {
  // A zero-delay timer fires only once events are processed, here inside the modal dialog's exec
  // loop that the click starts. The ASSERT returns from this lambda only.
  QTimer::singleShot(0, [act] {
    auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    act(*d);
  });
}

TEST_F(BeatCommandsTest, PaletteButtonWritesTheTupletCountOnlyOnOk) {
  using editor::beat_ui::frmchgbeat;
  // Palette button 88 opens the tuplet dialog over the selection; it must be enabled, or the click
  // does nothing.
  editor::palettes_ui::PaletteButton* button = palettes(*window)->button(88);
  ASSERT_TRUE(button);
  ASSERT_TRUE(button->isEnabled());
  openAndSelect(2, 3);  // "2"
  QString shownWith;
  whenShown<frmchgbeat>([&](frmchgbeat& d) {
    shownWith = d.Combo1->currentText();
    d.Combo1->setEditText("12");
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
  });
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(shownWith, "6");
  // The "2" is replaced by an "i" followed by two marks for the count 12.
  EXPECT_EQ(box().toPlainText(), QString::fromStdU32String(U"1 i\u2524\u252C 3 1 / 3 4 5 0 \""));

  // Esc after that OK: the mailbox still said "OK", yet nothing goes in.
  const QString before = box().toPlainText();
  // Escape closes the dialog as Cancel, which overwrites the "OK" left in the shared mailbox, so
  // the text stays unchanged.
  whenShown<frmchgbeat>([](frmchgbeat& d) { QTest::keyClick(&d, Qt::Key_Escape); });
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(box().toPlainText(), before);
  EXPECT_EQ(window->mailbox().text, "Cancel");

  // "1a" keeps the dialog open; an empty number then writes "i" alone.
  bool stayed = false;
  whenShown<frmchgbeat>([&](frmchgbeat& d) {
    // "1a" is not a number, so OK leaves the dialog open; the empty entry that follows is
    // accepted.
    d.Combo1->setEditText("1a");
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    stayed = d.isVisible();
    d.Combo1->setEditText("");
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
  });
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(stayed);
  // The expected text keeps everything before " 3" and adds a bare "i" there, right after the
  // earlier tuplet marks.
  EXPECT_EQ(box().toPlainText(), before.left(before.indexOf(" 3")) + "i 3 1 / 3 4 5 0 \"")
      << qPrintable(box().toPlainText());
}

TEST_F(BeatCommandsTest, NoteToolFourteenImportsAMidiFile) {
  bool shown = false;
  whenShown<midi::midiload::frmMidiLoad>([&](midi::midiload::frmMidiLoad& d) {
    shown = true;
    // Rejecting closes the MIDI import dialog without loading anything, so the test only checks
    // that tool 14 shows it.
    d.reject();
  });
  QTest::mouseClick(child<QToolButton>("Image1_14"), Qt::LeftButton);
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace cantivo::shell
