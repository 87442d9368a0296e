/*
 * Drives the main window with real mouse and key events to check inline editing of page records. A
 * double click on the canvas opens the editor box over a record, or over an empty spot for a new
 * one. Keys go through the current key layout into the box, Ctrl+Return commits the text to the
 * memory table, and Escape leaves the box open. A gate question, stubbed per test, is asked before
 * a tool, zoom, tab switch, close or another double click may leave unsaved typing: Cancel keeps
 * the box, No drops the typing, Yes writes it. Results are read back with Recordset queries and
 * compared as page image bands; after writing the table directly, tests call printdata() so the
 * page shows the change.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QGlyphRun>
#include <QTest>
#include <QTextLayout>
#include <QTimer>

#include "document/schema/document_schema.h"
#include "document/tabstrip/tab_strip.h"
#include "editor/inline_editor_ui/txt_temp.h"
#include "editor/note_entry_ui/tiny_operation_window.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "render/draw/text_font.h"
#include "render/fonts/notation_fonts.h"
#include "core/lang/language_service.h"
#include "shell/mainwindow/canvas_clicks.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/main_toolbar.h"
#include "shell/mainwindow/fixture_document.h"
#include "shell/mainwindow/tool_window.h"
#include "widgets/dialogs/frm_lang.h"

namespace cantivo::shell {
namespace {

// A reference to the fixture's score-line text, so every expected string is built from that exact
// text.
constexpr auto& kLine = testing::kFixtureScoreLine;

// A window over a document with a title and one score line on page 0.
class PageEditingTest : public testing::ScoreLineWindowTest {
 protected:
  // The band of the score line on the page image (without the selection marks): rows 100 to 140.
  QImage scoreBand() const { return window->pageImage().copy(0, 95, 794, 50); }

  // Goes through the canvas helper so each test sends the same press, release and double-click
  // sequence a user would.
  void doubleClick(QPoint pixel) {
    testing::doubleClickCanvas(window->canvas(), pixel);
  }

  // Looked up again on each call, so a test always inspects the editor's current text, focus and
  // geometry.
  editor::inline_editor_ui::TxtTemp& box() { return window->editing().TxtTemp(); }
};

TEST_F(PageEditingTest, DoubleClickOpensTheScoreLineInItsFontAndBox) {
  // The release that ends the double click asks nothing about the record it opened.
  int asked = 0;
  // The stub counts every question and answers Cancel; a question during the double click's
  // release would make asked 1 here.
  window->editing().setGateQuestion([&] {
    ++asked;
    return GateAnswer::kCancel;
  });
  // Pixel (200, 115) lies inside the score line's band, rows 100 to 140.
  doubleClick(QPoint(200, 115));
  EXPECT_EQ(asked, 0);
  ASSERT_TRUE(box().isVisible());
  EXPECT_EQ(QApplication::focusWidget(), &box());
  EXPECT_EQ(window->editing().session().EditRecordId, score);
  EXPECT_EQ(box().toPlainText(), QString::fromUtf8(kLine));
  EXPECT_EQ(box().font().family(), "rododudarodo");
  // At 15 twips per pixel, the record's left edge at 900 twips gives x 60, and the box width is
  // (11000 - 900) / 15 = 673 pixels in integer division.
  EXPECT_EQ(box().geometry().topLeft(), QPoint(60, 100));
  EXPECT_EQ(box().geometry().width(), (11000 - 900) / 15);
  // A score-line record switches the editor into notation mode on layer 1; a text record opens on
  // layer 0 instead (see the new-record test).
  EXPECT_TRUE(window->editing().context().notationMode);
  EXPECT_EQ(window->editing().context().CurrentLayer, 1);
}

TEST_F(PageEditingTest, TypedNotesCommitWithCtrlEnterAndAreEngraved) {
  // Taken before typing, so the comparison after the commit shows that the committed notes were
  // drawn.
  const QImage before = scoreBand();
  doubleClick(QPoint(200, 115));
  ASSERT_TRUE(box().isVisible());
  // The number keys: a blank is typed, a digit is a note, "z" would be dropped, the slash
  // is a bar line, F2 makes eighths and Ctrl+1 a raised 1.
  QTest::keyClicks(&box(), " 6z 7 ");
  QTest::keyClick(&box(), Qt::Key_F2);
  // Ctrl let go a moment before the key still raises the note.
  QTest::keyPress(&box(), Qt::Key_1, Qt::ControlModifier);
  QTest::keyRelease(&box(), Qt::Key_1, Qt::NoModifier);
  QTest::keyClicks(&box(), "2 /");
  // A freshly opened editor starts at 8 (see the Ctrl test), so the 4 read here comes from F2.
  EXPECT_EQ(window->editing().noteEntryState().noteLength, 4);
  QTest::keyClick(&box(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_FALSE(box().isVisible());
  // The record keeps its text without the trailing blank.
  EXPECT_EQ(datap(score), std::string(kLine) + " 6 7 B<z1z2 /");
  EXPECT_NE(scoreBand(), before);
  EXPECT_TRUE(window->documents().current().DocModified);
}

TEST_F(PageEditingTest, EscapeKeepsTheTypingAndTogglesTheMouseToolWindow) {
  const QImage before = scoreBand();
  doubleClick(QPoint(200, 115));
  QTest::keyClicks(&box(), " 6 7");
  EXPECT_EQ(box().toPlainText(), QString::fromUtf8(kLine) + " 6 7");
  QWidget* mini = window->panel(Panel::kMouseToolBox);
  ASSERT_TRUE(mini);
  // Stored rather than assumed, because the tool window may already be showing when the editor
  // opens.
  const bool shown = mini->isVisible();
  QTest::keyClick(&box(), Qt::Key_Escape);
  EXPECT_NE(mini->isVisible(), shown);
  EXPECT_TRUE(box().isVisible());
  EXPECT_EQ(box().toPlainText(), QString::fromUtf8(kLine) + " 6 7");
  // Escape commits nothing: the record, the drawn band and the modified flag all keep their
  // earlier state.
  EXPECT_EQ(datap(score), kLine);
  EXPECT_EQ(scoreBand(), before);
  EXPECT_FALSE(window->documents().current().DocModified);
  // The typing goes only through the question's No (the free-select tool passes the gate).
  int asked = 0;
  window->editing().setGateQuestion([&] {
    ++asked;
    return GateAnswer::kNo;
  });
  // Button 11 is the free-select tool; mouse press and release are sent separately so the toolbar
  // sees both halves of the click.
  ToolButton* select = window->toolbar().button(11);
  QTest::mousePress(select, Qt::LeftButton);
  QTest::mouseRelease(select, Qt::LeftButton);
  // Answered No once, the gate closes the box and discards the typed " 6 7", leaving the record as
  // it was.
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(box().isVisible());
  EXPECT_EQ(datap(score), kLine);
}

TEST_F(PageEditingTest, ARecordTooTallForTheEditorStaysClosedAndUntouched) {
  std::string lines;
  for (int i = 1; i <= 100; ++i) lines += (i > 1 ? "\r\n" : "") + std::string("line ") + std::to_string(i);
  std::int64_t tall = 0;
  {
    // The braces end the recordset's scope before printdata() rereads the table for the page.
    db::Recordset mem(dbOf(), document::memTable());
    // The four numbers are the record's rectangle in twips, 900..6000 across and 3000..16000 down,
    // the same form ToggleSelRec takes later.
    tall = add(mem, 0, 900, 3000, 6000, 16000, lines, false, "Liberation Sans", 20);
  }
  window->editing().printdata();
  testing::MessageKeys ui;
  // Captures message keys instead of showing dialogs, so the refusal can be checked as
  // "Err_StrTooLong".
  window->editing().setRecordUi(&ui);
  // Another record's session first: its text is no snapshot for the tall one.
  doubleClick(QPoint(200, 115));
  QTest::keyClick(&box(), Qt::Key_Return, Qt::ControlModifier);
  ASSERT_FALSE(box().isVisible());

  // Pixel (100, 210) is twips (1500, 3150), inside the tall record's rectangle.
  doubleClick(QPoint(100, 210));
  // The refusal is reported exactly once, and the box stays hidden rather than opening with a cut
  // text.
  EXPECT_EQ(ui.keys, QStringList{"Err_StrTooLong"});
  EXPECT_FALSE(box().isVisible());
  // Neither a click elsewhere nor typing writes anything into it.
  QTest::mouseClick(window->canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(600, 700));
  // Keys sent to the hidden box, then a commit; neither may reach the tall record or the score
  // line.
  QTest::keyClicks(&box(), "x");
  QTest::keyClick(&box(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(datap(tall), lines);
  EXPECT_EQ(datap(score), kLine);
}

TEST_F(PageEditingTest, DoubleClickOnEmptyPageOpensANewRecordThatCommitCreates) {
  window->findChild<QListWidget*>("lstlayer")->setCurrentRow(0);  // a text record
  // Twips (4500, 9000) lie outside every fixture record, so the editor opens a new record rather
  // than an existing one.
  doubleClick(QPoint(300, 600));
  ASSERT_TRUE(box().isVisible());
  // The new-record id stays in the session until the commit inserts a row and gives it a real key.
  EXPECT_EQ(window->editing().session().EditRecordId, document::kNewRecordId);
  QTest::keyClicks(&box(), "Words");
  QTest::keyClick(&box(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_FALSE(box().isVisible());
  // Finds the inserted row by its text, since its key is only known after the commit.
  db::Recordset mem(dbOf(), document::memTable(), db::Query().where("datap", db::Op::kEq, std::string("Words")));
  ASSERT_FALSE(mem.eof());
  // The layer chosen in the list becomes the record's t field: row 0 gives 0.
  EXPECT_EQ(mem.value("t").toInt(), 0);
  // Pixel row 600 is 600 * 15 = 9000 twips; a tolerance of 15 allows one pixel of rounding.
  EXPECT_NEAR(mem.value("y").toDouble(), 600 * 15, 15);
}

TEST_F(PageEditingTest, ImSwitchCyclesTheLayoutAndSpellingOffersTheOtherOne) {
  doubleClick(QPoint(200, 115));
  auto& editor = window->editing().editor();
  // The number-key layout drops characters it has no code for, as the "z" in the typing test
  // shows.
  EXPECT_TRUE(editor.TypedCharsDropped());
  // Each trigger moves to the next of the three layouts: keyboard, then free input, then back to
  // number keys.
  ASSERT_TRUE(window->commands().trigger("mnuoptshurufa"));
  EXPECT_EQ(editor.keyLayout(), editor::inline_editor::KeyLayout::kKeyboard);
  ASSERT_TRUE(window->commands().trigger("mnuoptshurufa"));
  EXPECT_FALSE(editor.TypedCharsDropped());
  // In free input the box takes input-method text, and a typed "z" arrives with a quote before it
  // instead of being dropped.
  EXPECT_TRUE(box().testAttribute(Qt::WA_InputMethodEnabled));
  QTest::keyClicks(&box(), "z");
  EXPECT_TRUE(box().toPlainText().endsWith("\"z"));
  ASSERT_TRUE(window->commands().trigger("mnuoptshurufa"));
  EXPECT_EQ(editor.keyLayout(), editor::inline_editor::KeyLayout::kNumberKeys);

  QAction* spelling = window->commands().action("mnuoptUnd");
  ASSERT_TRUE(spelling);
  // The action's text names the change it will make next, so it reads "ReduceSemitone" while
  // sharps are in use and switches once flats are chosen.
  EXPECT_EQ(spelling->text(), lang.GetLangText("ReduceSemitone"));
  spelling->trigger();
  EXPECT_EQ(window->editing().noteEntryState().spelling, textcode::NoteEntryState::kFlats);
  EXPECT_EQ(spelling->text(), lang.GetLangText("IncreaseSemitone"));
  // The status bar reports the switch with its own text key, which differs from the action's text.
  EXPECT_TRUE(window->statusText()->text().contains(lang.GetLangText("RdcSemitone")));
}

TEST_F(PageEditingTest, CodeBoxMirrorsTheEditorAndReplacesItsText) {
  doubleClick(QPoint(200, 115));
  QLineEdit* code = window->codeBox();
  ASSERT_TRUE(code);
  // The code box is filled with the record text as soon as the editor opens.
  EXPECT_EQ(code->text(), QString::fromUtf8(kLine));
  QTest::keyClicks(&box(), " 5");
  EXPECT_EQ(code->text(), QString::fromUtf8(kLine) + " 5");
  // The mirror keeps its cursor at the end after each change in the editor.
  EXPECT_EQ(code->cursorPosition(), code->text().size());
  code->setFocus();
  code->selectAll();
  // With all selected, typing into the code box replaces the whole editor text and the session
  // text, not just the mirror.
  QTest::keyClicks(code, "1 2");
  EXPECT_EQ(box().toPlainText(), "1 2");
  EXPECT_EQ(window->editing().session().text, "1 2");
  // Hidden, the editor is empty and so is its mirror.
  window->editing().discard();
  EXPECT_EQ(code->text(), "");
}

TEST_F(PageEditingTest, TinyWindowShowsAndReplacesTheCharacterBeforeTheCaret) {
  doubleClick(QPoint(200, 115));
  auto* tiny = window->editing().tinyWindow();
  ASSERT_TRUE(tiny);
  QTest::keyClicks(&box(), " 5");
  // The tiny window's label shows the character just before the editor's caret, here the typed
  // "5".
  EXPECT_EQ(tiny->labcur()->text(), "5");
  // A key pressed in the tiny window replaces that character instead of inserting a new one.
  QTest::keyClick(tiny, Qt::Key_7);
  EXPECT_EQ(box().toPlainText(), QString::fromUtf8(kLine) + " 7");
  QTest::keyClick(tiny, Qt::Key_9, Qt::ShiftModifier);
  EXPECT_EQ(box().toPlainText(), QString::fromUtf8(kLine) + " \u03A3");
  // After image(0) the character before the caret is the blank ahead of Σ, so the caret has moved
  // one place left.
  QTest::mouseClick(tiny->image(0), Qt::LeftButton);
  EXPECT_EQ(tiny->labcur()->text(), " ");
  // Double-clicking the label removes that blank, joining Σ onto the record text.
  QTest::mouseDClick(tiny->labcur(), Qt::LeftButton);
  EXPECT_EQ(box().toPlainText(), QString::fromUtf8(kLine) + "\u03A3");
  // A numeric-pad digit gives nothing here.
  QTest::keyClick(tiny, Qt::Key_3, Qt::KeypadModifier);
  EXPECT_EQ(box().toPlainText(), QString::fromUtf8(kLine) + "\u03A3");
}

TEST_F(PageEditingTest, MarkingCommandsRewriteTheSelection) {
  doubleClick(QPoint(200, 115));
  QTextCursor cursor = box().textCursor();
  // Selects the first six characters, the notes "1 2 3 " of the fixture line, as the text the
  // marking commands rewrite.
  cursor.setPosition(0);
  cursor.setPosition(6, QTextCursor::KeepAnchor);  // "1 2 3 "
  box().setTextCursor(cursor);
  ASSERT_TRUE(window->commands().trigger("mnuNo1Legatolines"));
  EXPECT_TRUE(box().toPlainText().startsWith("Z1X X2X X3V 1 /")) << qPrintable(box().toPlainText());
  // The selection is widened to cover the rewritten text, so the next command works on the marked
  // group.
  EXPECT_EQ(box().textCursor().selectedText(), "Z1X X2X X3V ");
  ASSERT_TRUE(window->commands().trigger("mnuChord"));
  EXPECT_TRUE(box().toPlainText().startsWith("qZ1X X2X X3V w1 /")) << qPrintable(box().toPlainText());

  // A volta with a typed label: the label goes into the pending exp.
  window->editing().setLabelQuestion([](const std::string&) { return std::optional<std::string>("3.<|>0<|>1"); });
  ASSERT_TRUE(window->commands().trigger("mnuVoltaLabelLineComplete"));
  EXPECT_TRUE(box().toPlainText().startsWith("rU")) << qPrintable(box().toPlainText());
  // The label is held in the session's PendingExp until the commit.
  EXPECT_EQ(window->editing().session().PendingExp.substr(0, 16), "0,,,3.<|>0<|>1;,");
  QTest::keyClick(&box(), Qt::Key_Return, Qt::ControlModifier);
  db::Recordset mem(dbOf(), document::memTable(), db::Query().where("bh", db::Op::kEq, static_cast<long long>(score)));
  // The commit copies the pending exp into the record's exp field.
  EXPECT_EQ(mem.value("exp").toText().substr(0, 16), "0,,,3.<|>0<|>1;,");
}

TEST_F(PageEditingTest, ToolBoxLayoutComboAndNoteTools) {
  doubleClick(QPoint(200, 115));
  auto* layouts = window->findChild<QComboBox*>("cmbkeystyle");
  ASSERT_TRUE(layouts);
  EXPECT_EQ(layouts->count(), 3);
  // setCurrentIndex does not emit activated(), which Qt sends only on user interaction, so the
  // signal is emitted by hand.
  layouts->setCurrentIndex(2);
  emit layouts->activated(2);
  EXPECT_EQ(window->editing().editor().keyLayout(), editor::inline_editor::KeyLayout::kFreeInput);
  QTextCursor cursor = box().textCursor();
  cursor.setPosition(0);
  cursor.setPosition(6, QTextCursor::KeepAnchor);
  box().setTextCursor(cursor);
  auto* chord = window->findChild<QToolButton*>("Image1_11");
  ASSERT_TRUE(chord);
  QTest::mouseClick(chord, Qt::LeftButton);
  // Left button on the chord tool wraps the selection in chord marks; the right button removes
  // them again.
  EXPECT_TRUE(box().toPlainText().startsWith("q1 2 3 w1")) << qPrintable(box().toPlainText());
  QTest::mouseClick(chord, Qt::RightButton);
  EXPECT_TRUE(box().toPlainText().startsWith("1 2 3 1")) << qPrintable(box().toPlainText());
  // Grace notes: each tool's right button takes away its own brackets only.
  QTest::mouseClick(window->findChild<QToolButton*>("Image1_9"), Qt::LeftButton);
  QTest::mouseClick(window->findChild<QToolButton*>("Image1_10"), Qt::RightButton);
  // Two tools give two different bracket pairs on the same selection, so removing one must leave
  // the other in place.
  EXPECT_TRUE(box().toPlainText().startsWith("!1 2 3 @1")) << qPrintable(box().toPlainText());
  QTest::mouseClick(window->findChild<QToolButton*>("Image1_9"), Qt::RightButton);
  EXPECT_TRUE(box().toPlainText().startsWith("1 2 3 1")) << qPrintable(box().toPlainText());
}

// The glyphs a label is drawn with, 0 where no face of the machine has the character.
std::vector<quint32> glyphsOf(const QString& text, const QFont& font) {
  // A layout with one line shapes the whole text with the font's fallbacks, so glyphRuns() covers
  // every character.
  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  std::vector<quint32> glyphs;
  for (const QGlyphRun& run : layout.glyphRuns())
    for (quint32 glyph : run.glyphIndexes()) glyphs.push_back(glyph);
  return glyphs;
}

TEST_F(PageEditingTest, EveryButtonAndLabelOfTheWindowsIsDrawnWithoutAMissingGlyph) {
  int checked = 0;
  // Every top-level window counts, the editor's tool windows included, together with all of their
  // children.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    QList<QWidget*> widgets = top->findChildren<QWidget*>();
    widgets.prepend(top);
    for (QWidget* w : widgets) {
      QString text;
      if (auto* button = qobject_cast<QAbstractButton*>(w)) text = button->text();
      else if (auto* label = qobject_cast<QLabel*>(w)) text = label->text();
      // Strips the ampersand mnemonic markers, which are not drawn as characters.
      text.remove(QLatin1Char('&'));
      // Blank and rich text are skipped; rich text would be laid out from its markup, not from the
      // text checked here.
      if (text.trimmed().isEmpty() || Qt::mightBeRichText(text)) continue;
      ++checked;
      for (quint32 glyph : glyphsOf(text, w->font()))
        EXPECT_NE(glyph, 0u) << qPrintable(w->objectName()) << ": " << qPrintable(text);
    }
  }
  // The lower bound keeps the test from passing when the widget walk finds almost nothing to
  // check.
  EXPECT_GT(checked, 20);
}

TEST_F(PageEditingTest, PitchWindowTransposesTheSelectedRecords) {
  doubleClick(QPoint(200, 115));
  // Hides the editor but keeps the record selected, the selection the transpose works on.
  window->editing().HideTxtTemp();
  ASSERT_TRUE(window->editing().selection().isSingle());
  auto* value = window->findChild<QComboBox*>("cboZhuanDiao");
  auto* up = window->findChild<QPushButton*>("cmdZengDiao");
  ASSERT_TRUE(value && up);
  // The combo's text is the amount to transpose by; the button applies it to each selected record.
  value->setCurrentText("2");
  up->click();
  EXPECT_EQ(datap(score), "2 3 <4 2 / <4 5 6 0 \"");
  EXPECT_TRUE(window->documents().current().DocModified);

  // Out of range: the message, and the record stays.
  testing::MessageKeys ui;
  window->editing().setRecordUi(&ui);
  // With "40" some note falls outside the range, so the record is left exactly as the previous
  // step wrote it.
  value->setCurrentText("40");
  up->click();
  EXPECT_EQ(datap(score), "2 3 <4 2 / <4 5 6 0 \"");
  EXPECT_EQ(ui.keys, QStringList{"Err_NoteOutOfRange"});
  value->setCurrentText("x");
  up->click();
  // Text that is not a number gives a different key; last() is used because the list still holds
  // the earlier one.
  EXPECT_EQ(ui.keys.last(), "Err_InputInvalid");
}

TEST_F(PageEditingTest, ZoomingPassesTheGateBeforeItClosesTheEditor) {
  GateAnswer answer = GateAnswer::kCancel;
  int asked = 0;
  window->editing().setGateQuestion([&] {
    ++asked;
    return answer;
  });
  // Zoom in, zoom out, fit width and actual size on the mouse-tool window.
  for (const int button : {32, 33, 34, 35}) {
    SCOPED_TRACE(button);
    doubleClick(QPoint(200, 115));
    ASSERT_TRUE(box().isVisible());
    QTest::keyClicks(&box(), " 6");
    // Read before the press, so the check shows the zoom was not changed by the cancelled click.
    const ZoomFactor zoom = window->zoomFactor();
    asked = 0;
    answer = GateAnswer::kCancel;
    ToolButton* b = window->toolbar().button(button);
    QTest::mousePress(b, Qt::LeftButton);
    QTest::mouseRelease(b, Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(window->zoomFactor(), zoom);
    EXPECT_TRUE(box().isVisible());
    EXPECT_EQ(box().toPlainText(), QString::fromUtf8(kLine) + " 6");
    answer = GateAnswer::kNo;
    // Answer No, so DoTxttemp closes the box and drops the typing, and the zoom goes back to 1:1
    // for the next button.
    window->editing().DoTxttemp();
    window->setZoomFactor({1, 1});
  }
  // Yes keeps the typing in the record and zooms.
  doubleClick(QPoint(200, 115));
  QTest::keyClicks(&box(), " 7");
  answer = GateAnswer::kYes;
  ToolButton* in = window->toolbar().button(32);
  QTest::mousePress(in, Qt::LeftButton);
  QTest::mouseRelease(in, Qt::LeftButton);
  // With Yes the text is written first and only then does button 32 zoom, giving 1.25 from 1:1.
  EXPECT_EQ(window->zoomFactor(), (ZoomFactor{1.25, 1.25}));
  EXPECT_EQ(datap(score), std::string(kLine) + " 7");
}

TEST_F(PageEditingTest, ClosingTheWindowAsksAboutTheEditorsTypingFirst) {
  doubleClick(QPoint(200, 115));
  QTest::keyClicks(&box(), " 6");
  // Typing alone does not mark the document modified; only a kept commit does.
  ASSERT_FALSE(window->documents().current().DocModified);
  GateAnswer answer = GateAnswer::kCancel;
  window->editing().setGateQuestion([&] { return answer; });
  int saveAsked = 0;
  window->setSaveAnswer([&] {
    ++saveAsked;
    return document::SaveAnswer::kCancel;
  });
  // Cancel at the gate stops the close: close() returns false and the box keeps its text.
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(box().isVisible());
  EXPECT_EQ(box().toPlainText(), QString::fromUtf8(kLine) + " 6");
  // Kept, the typing makes the document one to be saved: its question comes next.
  answer = GateAnswer::kYes;
  // Yes writes the typing and marks the document modified, so the save question follows; its
  // Cancel keeps the window open.
  EXPECT_FALSE(window->close());
  EXPECT_EQ(saveAsked, 1);
  EXPECT_EQ(datap(score), std::string(kLine) + " 6");
  EXPECT_TRUE(window->isVisible());
}

TEST_F(PageEditingTest, GateAsksBeforeLeavingUnsavedText) {
  doubleClick(QPoint(200, 115));
  QTest::keyClicks(&box(), " 6");
  int asked = 0;
  GateAnswer answer = GateAnswer::kCancel;
  window->editing().setGateQuestion([&] {
    ++asked;
    return answer;
  });
  // DoTxttemp returns whether the editor may be left: false for Cancel, true for No.
  EXPECT_FALSE(window->editing().DoTxttemp());
  EXPECT_TRUE(box().isVisible());
  answer = GateAnswer::kNo;
  EXPECT_TRUE(window->editing().DoTxttemp());
  EXPECT_FALSE(box().isVisible());
  EXPECT_EQ(datap(score), kLine);
  // Hidden: no question.
  EXPECT_TRUE(window->editing().DoTxttemp());
  EXPECT_EQ(asked, 2);

  // Yes writes the text; double-clicking another record passes the gate first.
  doubleClick(QPoint(200, 115));
  QTest::keyClicks(&box(), " 7");
  answer = GateAnswer::kYes;
  // Pixel (100, 45) is on the title record; the gate runs before that record opens, so the Yes
  // writes " 7" into the score line.
  doubleClick(QPoint(100, 45));
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(datap(score), std::string(kLine) + " 7");
  EXPECT_EQ(window->editing().session().EditRecordId, title);
  EXPECT_TRUE(box().isVisible());
}


TEST_F(PageEditingTest, EveryLayerTypesNewRecordsInItsOwnSize) {
  auto* layers = window->findChild<QListWidget*>("lstlayer");
  auto* sizes = window->findChild<QComboBox*>("cmbfontSize");
  ASSERT_TRUE(layers && sizes);
  const struct {
    int from, to;
    const char* typed;
    int size;
  } cases[] = {{2, 1, "5", 16}, {0, 3, "x", 11}, {1, 0, "x", 20}, {3, 2, "x", 11}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    // Choosing another row first makes sure the list reports a change, since setting the current
    // row again sends no signal.
    layers->setCurrentRow(c.from);
    layers->setCurrentRow(c.to);
    ASSERT_EQ(window->editing().context().CurrentLayer, c.to);
    // The size combo shows the layer's size before any typing.
    EXPECT_EQ(sizes->currentText(), QString::number(c.size));
    doubleClick(QPoint(300, 600));
    ASSERT_TRUE(box().isVisible());
    QTest::keyClicks(&box(), c.typed);
    QTest::keyClick(&box(), Qt::Key_Return, Qt::ControlModifier);
    db::Recordset mem(dbOf(), document::memTable(), db::Query().where("t", db::Op::kEq, c.to));
    std::int64_t newest = 0;
    double size = 0;
    for (; !mem.eof(); mem.moveNext()) {
      // The newest key on the layer that is neither fixture record is the record this commit
      // created.
      if (mem.key() > newest && mem.key() != title && mem.key() != score) {
        newest = mem.key();
        size = mem.value("fs").toDouble();
      }
    }
    ASSERT_NE(newest, 0);
    EXPECT_EQ(size, c.size);
    // Out of the way of the next new record.
    db::Recordset gone(dbOf(), document::memTable(), db::Query().where("bh", db::Op::kEq, static_cast<long long>(newest)));
    // Removed so the next double click at the same spot opens a new record instead of this one.
    gone.remove();
    // Redraws the page so the removed record is no longer under the next double click.
    window->editing().printdata();
  }
}

TEST_F(PageEditingTest, TheToolBoxShowsTheFontAndSizeOfTheRecordBeingEdited) {
  auto* fonts = window->findChild<QComboBox*>("cbowtype");
  auto* sizes = window->findChild<QComboBox*>("cmbfontSize");
  ASSERT_TRUE(fonts && sizes);
  doubleClick(QPoint(100, 45));  // the title: 18 pt, layer 0 types 20
  ASSERT_TRUE(box().isVisible());
  EXPECT_EQ(sizes->currentText(), "18");
  EXPECT_EQ(fonts->currentText(), "Liberation Sans");
  // Leaving and coming back to the editor shows it again.
  window->canvas()->setFocus();
  // The combo is changed while the editor is out of focus; on regaining focus the editor shows its
  // record's 18 again.
  sizes->setCurrentIndex(0);
  box().setFocus();
  EXPECT_EQ(sizes->currentText(), "18");
}

TEST_F(PageEditingTest, ABoxReachingThePagesRightEdgeTakesNoReleasedKeys) {
  {
    db::Recordset mem(dbOf(), document::memTable(), db::Query().where("bh", db::Op::kEq, static_cast<long long>(score)));
    mem.edit();
    // With the box reaching past the page's edge, the keys below must not change the text.
    mem.set("w", 12000.0);  // beyond the page's 11907 twips
    mem.update();
  }
  window->editing().printdata();
  doubleClick(QPoint(200, 115));
  ASSERT_TRUE(box().isVisible());
  QTest::keyClicks(&box(), "5");
  QTest::keyClick(&box(), Qt::Key_Home);
  QTest::keyClick(&box(), Qt::Key_Delete);
  // The line starts "1 2 3 ", so a Delete after Home would have removed the "1"; equal text shows
  // none of the three keys changed it.
  EXPECT_EQ(box().toPlainText(), QString::fromUtf8(kLine));
}

TEST_F(PageEditingTest, TheVoltaLabelDialogStartsFromTheRecordsLabel) {
  {
    db::Recordset mem(dbOf(), document::memTable(),
                      db::Query().where("bh", db::Op::kEq, static_cast<long long>(score)));
    mem.edit();
    // Gives the score record a stored label, so the dialog has something other than an empty start
    // to offer.
    mem.set("exp", std::string("0,,,A<|>1<|>0;B;,,,,"));
    mem.update();
  }
  doubleClick(QPoint(200, 115));
  QTextCursor cursor = box().textCursor();
  cursor.setPosition(0);
  cursor.setPosition(4, QTextCursor::KeepAnchor);  // "1 2 "
  box().setTextCursor(cursor);
  std::vector<std::string> offered;
  // Records what the dialog is offered and answers with a new label, so no modal window opens.
  window->editing().setLabelQuestion([&](const std::string& current) {
    offered.push_back(current);
    return std::optional<std::string>("1.<|>0<|>0");
  });
  ASSERT_TRUE(window->commands().trigger("mnuVoltaLabelLineComplete"));
  // The dialog is offered exactly one value, the label already stored in the record.
  EXPECT_EQ(offered, std::vector<std::string>{"A<|>1<|>0"});
}

TEST_F(PageEditingTest, TransposedRecordsTakeNoAccidentalFromTheRecordBefore) {
  // The sharp ends the second voice line of the first record; the next record's voice line
  // plays its "1" natural, so it must be written a whole tone up as "2", not "<2".
  const auto setDatap = [this](std::int64_t id, const std::string& text) {
    db::Recordset mem(dbOf(), document::memTable(), db::Query().where("bh", db::Op::kEq, static_cast<long long>(id)));
    mem.edit();
    mem.set("datap", text);
    mem.update();
  };
  // The CRLF gives the score record a second voice line ending in the sharp "<1".
  setDatap(score, "1 2\r\n<1");
  std::int64_t next = 0;
  {
    db::Recordset mem(dbOf(), document::memTable());
    next = add(mem, 1, 900, 2600, 11000, 3200, "1 2 /", true, "rododudarodo", 16);
  }
  // Both records are selected with their rectangles in twips, so the transpose takes them in that
  // order.
  window->editing().selection().ToggleSelRec(score, {900, 1500, 11000, 2100}, 0);
  window->editing().selection().ToggleSelRec(next, {900, 2600, 11000, 3200}, 0);
  auto* value = window->findChild<QComboBox*>("cboZhuanDiao");
  auto* up = window->findChild<QPushButton*>("cmdZengDiao");
  ASSERT_TRUE(value && up);
  value->setCurrentText("2");
  up->click();
  EXPECT_EQ(datap(score), "2 3\r\n<2");
  // The next record's "1 2" become "2 3" with no sharp carried over from the first record.
  EXPECT_EQ(datap(next), "2 3 /");
}

TEST_F(PageEditingTest, CtrlMovesTheCodesOfTheNumberKeysASemitoneToo) {
  doubleClick(QPoint(200, 115));
  ASSERT_TRUE(box().isVisible());
  // Checks the length the Ctrl codes start from, since they depend on the note length.
  ASSERT_EQ(window->editing().noteEntryState().noteLength, 8);
  // The rest moves to the next code, "o", with sharps, and to note 95, "97", with flats.
  QTest::keyPress(&box(), Qt::Key_0, Qt::ControlModifier);
  // Ctrl is held for both press and release here, unlike the early-release case in the typing
  // test.
  QTest::keyRelease(&box(), Qt::Key_0, Qt::ControlModifier);
  // Switches to flats before the second Ctrl+0, so the two codes come from the two spellings.
  ASSERT_TRUE(window->commands().trigger("mnuoptUnd"));
  QTest::keyPress(&box(), Qt::Key_0, Qt::ControlModifier);
  QTest::keyRelease(&box(), Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(box().toPlainText(), QString::fromUtf8(kLine) + "o97");
}

TEST_F(PageEditingTest, ATabClickPassesTheGateBeforeAnotherDocumentShows) {
  // A second, untitled document, so there are two tabs to switch between.
  ASSERT_TRUE(window->openUntitled());
  ASSERT_EQ(window->documents().count(), 2);
  // Back to the first document, whose score line the editor opens below.
  QTest::mouseClick(window->tabStrip()->labTab(0), Qt::LeftButton);
  ASSERT_EQ(window->documents().CurrentDocIndex(), 0);
  doubleClick(QPoint(200, 115));
  QTest::keyClicks(&box(), " 6");
  GateAnswer answer = GateAnswer::kCancel;
  int asked = 0;
  window->editing().setGateQuestion([&] {
    ++asked;
    return answer;
  });
  QTest::mouseClick(window->tabStrip()->labTab(1), Qt::LeftButton);
  EXPECT_EQ(asked, 1);
  // Cancel at the gate keeps the first document shown and its editor text in place.
  EXPECT_EQ(window->documents().CurrentDocIndex(), 0);
  EXPECT_EQ(box().toPlainText(), QString::fromUtf8(kLine) + " 6");
  answer = GateAnswer::kYes;
  // Yes writes the typing into the first document before the second one shows and the box hides.
  QTest::mouseClick(window->tabStrip()->labTab(1), Qt::LeftButton);
  EXPECT_EQ(window->documents().CurrentDocIndex(), 1);
  EXPECT_FALSE(box().isVisible());
  // Back on the first tab, the committed text is in its score record.
  QTest::mouseClick(window->tabStrip()->labTab(0), Qt::LeftButton);
  EXPECT_EQ(datap(score), std::string(kLine) + " 6");
}

// The language chooser closes on the second press of a double click, and a window manager may hand
// the release of a click to the window under the pointer once the chooser is gone: the rest of a
// click begun in the chooser then reaches the page, and opens and commits nothing there.
TEST_F(PageEditingTest, TheRestOfAClickBegunInTheLanguageChooserLeavesThePageAlone) {
  // Copies the English language file into the test home, so the chooser has one entry to list.
  const QString home = dir.filePath("home");
  ASSERT_TRUE(QDir().mkpath(home + "/lang/English"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR) + "/lang/English/language.ini",
                          home + "/lang/English/language.ini"));
  const QPoint emptyPage(300, 600);
  struct Case {
    const char* name;
    std::vector<QEvent::Type> rest;
  };
  const Case cases[] = {
      {"a release", {QEvent::MouseButtonRelease}},
      {"the second click of a double click", {QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool chosen = false;
    // Queued with no delay so it runs inside the chooser's modal loop once trigger() has shown it.
    QTimer::singleShot(0, [&] {
      auto* chooser = qobject_cast<dialogs::frmlang*>(QApplication::activeModalWidget());
      ASSERT_NE(chooser, nullptr);
      QListWidget* list = chooser->lstLang;
      ASSERT_EQ(list->count(), 1);
      // The entry's double click: the chooser goes at its second press.
      const QPoint entry = list->visualItemRect(list->item(0)).center();
      // One base time with steps of 1, so the three events are close enough together to form a
      // double click on the entry.
      const quint64 t = testing::nextMouseTime();
      testing::sendLeftButton(list->viewport(), QEvent::MouseButtonPress, entry, t);
      testing::sendLeftButton(list->viewport(), QEvent::MouseButtonRelease, entry, t + 1);
      testing::sendLeftButton(list->viewport(), QEvent::MouseButtonDblClick, entry, t + 2);
      chosen = !chooser->isVisible();
      // If the chooser stayed open, rejecting it lets trigger() return so the loop can go on.
      if (!chosen) chooser->reject();
    });
    QAction* language = window->commands().action(QStringLiteral("mnuoptlang"));
    ASSERT_NE(language, nullptr);
    language->trigger();
    EXPECT_TRUE(chosen);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    const quint64 time = testing::nextMouseTime();
    // The remaining events reach the canvas at the empty spot, as a window manager would deliver
    // them.
    for (const QEvent::Type type : c.rest) testing::sendLeftButton(window->canvas(), type, emptyPage, time);
    EXPECT_FALSE(box().isVisible());
    EXPECT_TRUE(window->editing().selection().empty());
    EXPECT_FALSE(window->documents().current().DocModified);
  }
  // A click of the page's own opens the editor there.
  QTest::mouseClick(window->canvas(), Qt::LeftButton, Qt::NoModifier, emptyPage);
  EXPECT_TRUE(box().isVisible());
}

// A size chosen while typing lays the typing out again; one too large for the editor is refused,
// and the typing stays (the snapshot of the last key down lacks its character).
TEST_F(PageEditingTest, ASizeChosenWhileTypingKeepsEveryCharacterTyped) {
  std::string lines;
  // Thirty CRLF-joined lines fit the editor at 20 points but not at the combo's largest size.
  for (int i = 1; i <= 30; ++i) lines += (i > 1 ? "\r\n" : "") + std::string("line ") + std::to_string(i);
  std::int64_t text = 0;
  {
    db::Recordset mem(dbOf(), document::memTable());
    text = add(mem, 0, 900, 3000, 6000, 14000, lines, false, "Liberation Sans", 20);
  }
  window->editing().printdata();
  testing::MessageKeys ui;
  window->editing().setRecordUi(&ui);
  auto* sizes = window->findChild<QComboBox*>("cmbfontSize");
  ASSERT_NE(sizes, nullptr);
  doubleClick(QPoint(100, 210));
  ASSERT_TRUE(box().isVisible());
  ASSERT_EQ(window->editing().session().EditRecordId, text);
  QTest::keyClick(&box(), Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(&box(), "XYZ");
  const QString typed = box().toPlainText();
  ASSERT_TRUE(typed.endsWith("line 30XYZ"));
  // 21 points fits; 60 would make the box taller than the editor can hold.
  sizes->setFocus(Qt::MouseFocusReason);
  // Down moves to the next size, 21 from the record's 20, and the typing is laid out again at it.
  QTest::keyClick(sizes, Qt::Key_Down);
  EXPECT_EQ(window->editing().session().font.sizePoints, 21);
  // End jumps to the largest size, which is refused; the session size and the combo both stay at
  // 21.
  QTest::keyClick(sizes, Qt::Key_End);
  EXPECT_EQ(ui.keys, QStringList{"Err_StrTooLong"});
  EXPECT_EQ(window->editing().session().font.sizePoints, 21);
  EXPECT_EQ(sizes->currentText(), "21");
  EXPECT_EQ(box().toPlainText(), typed);
  box().setFocus(Qt::MouseFocusReason);
  // Focus returns to the box first, so the commit key reaches the editor and not the combo.
  QTest::keyClick(&box(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_FALSE(box().isVisible());
  EXPECT_EQ(datap(text), lines + "XYZ");
}

// A record without a font name is drawn like any other: a score line in the notation font, a
// text in the language's system font.
TEST_F(PageEditingTest, RecordsWithoutAFontNameAreDrawn) {
  // Counts pixels darker than mid-gray 128, so anti-aliased edges alone count little.
  const auto inked = [](const QImage& area) {
    int dark = 0;
    for (int y = 0; y < area.height(); ++y)
      for (int x = 0; x < area.width(); ++x) dark += qGray(area.pixel(x, y)) < 128;
    return dark;
  };
  // Pixel rows 200 to 260 match the text record's 3000 to 3900 twips; rows 300 to 360 cover the
  // score record's 4500 to 5100.
  const QImage textBefore = window->pageImage().copy(60, 200, 340, 60);
  const QImage scoreBefore = window->pageImage().copy(60, 300, 700, 60);
  // Both areas are blank first, so any ink found later comes from the two new records.
  ASSERT_EQ(inked(textBefore), 0);
  ASSERT_EQ(inked(scoreBefore), 0);
  {
    db::Recordset mem(dbOf(), document::memTable());
    // An empty font name: the text must still be drawn, in the language's system font.
    add(mem, 0, 900, 3000, 6000, 3900, "Without a font", false, "", 18);
    add(mem, 1, 900, 4500, 11000, 5100, kLine, true, "", 16);
  }
  window->editing().printdata();
  EXPECT_GT(inked(window->pageImage().copy(60, 200, 340, 60)), 20);
  EXPECT_GT(inked(window->pageImage().copy(60, 300, 700, 60)), 20);
}

}  // namespace
}  // namespace cantivo::shell
