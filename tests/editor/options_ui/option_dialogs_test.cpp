/*
 * Drives the Qt option dialogs with real key and mouse events from QTest, using a language service
 * with no file loaded, so labels and messages show their keys. watch() installs a notifier that
 * records each message key instead of showing it, then shows the dialog and waits for it, so key
 * and mouse events reach a visible window. Tests assert which errors appeared, whether the dialog
 * stayed open, what settings() already holds after a refused OK, and how linked controls answer
 * real clicks and typing.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "core/lang/language_service.h"
#include "editor/options_ui/frm_hx_shezhi.h"
#include "editor/options_ui/frm_jsx_setup.h"
#include "editor/options_ui/frm_page_options.h"

namespace cantivo::editor::options {
namespace {

using document::DocumentSettings;

// The box is selected and cleared with Backspace before typing, so it goes through an empty state
// and each keystroke reaches the dialog as an edit.
void retype(QLineEdit* box, const QString& text) {
  box->setFocus();
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Backspace);
  QTest::keyClicks(box, text);
}

// Clicks near the left edge at mid height rather than at the widget centre. This is a real mouse
// click, so the dialog's click handlers run, as the bar-number test needs.
void clickOn(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }

class OptionDialogsTest : public ::testing::Test {
 protected:
  template <typename D>
  void watch(D& d) {
    // Each message key is kept in `shown` instead of being displayed, so a refused OK leaves no
    // window open.
    d.setNotifier([this](QWidget*, const QString& key) { shown.append(key); });
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  }
  lang::LanguageService lang;
  QStringList shown;
};

TEST_F(OptionDialogsTest, SpacingDialogTakesTheBoxesBeforeABadOne) {
  DocumentSettings s;
  frmJSXsetup d(s, 15, lang);
  watch(d);
  EXPECT_EQ(d.Text[kText12]->text(), "60");
  EXPECT_TRUE(d.headings[0]->font().bold());
  retype(d.Text[kText1], "6");
  retype(d.Text[kText5], "x");
  // The bad Text5 keeps the dialog open and moves the focus to that box. Text1, read before it, is
  // already in settings(), while the later ppSpacePx is not.
  QTest::mouseClick(d.Command1, Qt::LeftButton);
  EXPECT_EQ(shown, QStringList{"Err_InputInvalid"});
  EXPECT_TRUE(d.isVisible());
  EXPECT_TRUE(d.Text[kText5]->hasFocus());
  EXPECT_EQ(d.settings().ctlNoteSpacePx, 6);
  EXPECT_EQ(d.settings().ppSpacePx, s.ppSpacePx);
  retype(d.Text[kText5], "2");
  retype(d.Text[kText13], "25");
  QTest::mouseClick(d.Command1, Qt::LeftButton);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.settings().ctlNoteSpacePx, 6);
  EXPECT_EQ(d.settings().ppSpacePx, 2);
  EXPECT_EQ(d.settings().ctlLeftCt, 0.25f);
}

TEST_F(OptionDialogsTest, NoteWidthDialogTakesTheWidthsBeforeABadOne) {
  DocumentSettings s;
  frmNoteSetup d(s, lang);
  watch(d);
  retype(d.Text1[0], "14");
  retype(d.Text1[3], "thin");
  QTest::mouseClick(d.Command1, Qt::LeftButton);
  EXPECT_EQ(shown, QStringList{"Err_InputInvalid"});
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.settings().noteWidth[0], 14.0f);
  // The fourth width is 0 in default settings and stays 0 until a good value is read.
  EXPECT_EQ(d.settings().noteWidth[3], 0.0f);
  retype(d.Text1[3], "5");
  QTest::mouseClick(d.Command1, Qt::LeftButton);
  EXPECT_EQ(d.settings().noteWidth[0], 14.0f);
  EXPECT_EQ(d.settings().noteWidth[3], 5.0f);
}

TEST_F(OptionDialogsTest, ChordDialogShowsTheStoredModeAndModeClicksSelectTheirDefault) {
  // The stored number 112 opens the dialog in the second mode, with "12" selected and the font tip
  // shown.
  frmHxShezhi d(112, lang);
  d.show();
  EXPECT_TRUE(d.Option1[1]->isChecked());
  EXPECT_EQ(d.List1->currentItem()->text(), "12");
  EXPECT_EQ(d.labPlsSelect->text(), "ChordFontTips");
  // Switching mode fills the list with that mode's six entries and selects its default, "5". Row 3
  // then gives the number 8.
  clickOn(d.Option1[0]);
  EXPECT_EQ(d.List1->count(), 6);
  EXPECT_EQ(d.List1->currentItem()->text(), "5");
  d.List1->setCurrentRow(3);
  EXPECT_EQ(d.number(), 8);
  // Going back selects the font default "12" again rather than the earlier pick, and the number
  // returns to 112.
  clickOn(d.Option1[1]);
  EXPECT_EQ(d.List1->currentItem()->text(), "12");
  EXPECT_EQ(d.number(), 112);
}

TEST_F(OptionDialogsTest, BarNumberLinkedControlsReactToClicksOnly) {
  DocumentSettings s;
  s.barNumFontName = "Sans";
  frmSetBar d(s, false, {"Sans", "Serif"}, lang);
  watch(d);
  // Typing "0" in Text2 ticks owCheck1 and "2" unticks it. Clicking owCheck1 in turn writes "0"
  // into Text2.
  retype(d.Text2, "0");
  EXPECT_TRUE(d.owCheck1->isChecked());
  retype(d.Text2, "2");
  EXPECT_FALSE(d.owCheck1->isChecked());
  clickOn(d.owCheck1);
  EXPECT_EQ(d.Text2->text(), "0");
  retype(d.Text1, "No.");
  EXPECT_FALSE(d.Check1->isChecked());
  EXPECT_EQ(d.Text2->text(), "0") << "a tick set by a text change fires no rule";
  // A text of "%BN%" alone ticks Check1, and any prefix unticks it.
  retype(d.Text1, "%BN%");
  EXPECT_TRUE(d.Check1->isChecked());
  retype(d.Text1, "No.");
  d.Check1->setFocus();
  QTest::keyClick(d.Check1, Qt::Key_Space);
  EXPECT_EQ(d.Text1->text(), "%BN%") << "the space bar clicks as the mouse does";
}

TEST_F(OptionDialogsTest, BarNumberFontNotInstalledIsKeptAndBadSizesRefused) {
  DocumentSettings s;
  s.barNumFontName = "Gone Font";
  frmSetBar d(s, true, {"Sans", "Serif"}, lang);
  watch(d);
  // A font not in the installed list is added to the combo box and selected, which makes three
  // entries here.
  EXPECT_EQ(d.cbowtype->currentText(), "Gone Font");
  EXPECT_EQ(d.cbowtype->count(), 3);
  // The second constructor argument shows as Check1's tick and comes back from border().
  EXPECT_TRUE(d.Check1->isChecked());
  retype(d.txtFontSize, "61");
  QTest::mouseClick(d.cmdOK, Qt::LeftButton);
  EXPECT_EQ(shown, QStringList{"Err_InputInvalid"});
  EXPECT_TRUE(d.isVisible());
  retype(d.txtFontSize, "10");
  QTest::mouseClick(d.cmdOK, Qt::LeftButton);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.settings().barNumFontName, "Gone Font");
  EXPECT_EQ(d.settings().barNumFontSize, 10);
  EXPECT_TRUE(d.border());
}

TEST_F(OptionDialogsTest, FrameDialogTurnsMarginsIntoTheFrame) {
  frmBX d({1191, 842, 10716, 15998}, 11906, 16838, {0, 0}, lang);
  watch(d);
  // Each margin is shown in whole millimetres measured from the page edge; the ruler step of 0
  // shows as "0".
  EXPECT_EQ(d.Text1[2]->text(), "21");  // 1191 twips
  EXPECT_EQ(d.Text2[0]->text(), "0");
  for (QLineEdit* box : d.Text1) retype(box, "20");
  retype(d.Text2[1], "x");
  QTest::mouseClick(d.cmdOK, Qt::LeftButton);
  EXPECT_EQ(shown, QStringList{"Err_InputInvalid"});
  retype(d.Text2[1], "5");
  QTest::mouseClick(d.cmdOK, Qt::LeftButton);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  // Four margins of 20 mm give the same frame as readFrameRuler on this page size.
  EXPECT_EQ(d.frame(), (document::PageFrameTwips{1134, 1134, 10772, 15704}));
  EXPECT_EQ(d.ruler().vertical, 284);
}

TEST_F(OptionDialogsTest, GridDialogUnitsTypingAndItsCheckAtOk) {
  frmWGX d({200, 200}, 15, lang);
  watch(d);
  d.Combo1[0]->setCurrentIndex(2);  // mm
  EXPECT_EQ(d.Text1[0]->text(), "4");
  // Changing the unit rewrites the box in the new unit and replaces the working value: 200 twips
  // shows as 4 mm, which holds 227 twips.
  EXPECT_EQ(d.workingTwips(0), 227);
  d.Combo1[0]->setCurrentIndex(0);
  // Going back to twips shows 227, not the starting 200.
  EXPECT_EQ(d.Text1[0]->text(), "227");
  d.Combo1[1]->setCurrentIndex(1);  // pixels
  EXPECT_EQ(d.Text1[1]->text(), "13");
  EXPECT_EQ(d.workingTwips(1), 195);
  // Typing is read as it happens: an emptied box is reported at once and again at OK.
  d.Text1[0]->selectAll();
  QTest::keyClick(d.Text1[0], Qt::Key_Backspace);
  EXPECT_EQ(shown, QStringList{"Err_InputInvalid"});
  // The emptied box is reported at once, and the working value keeps its last good 227.
  EXPECT_EQ(d.workingTwips(0), 227);
  QTest::mouseClick(d.cmdOK, Qt::LeftButton);
  EXPECT_EQ(shown, (QStringList{"Err_InputInvalid", "Err_InputInvalid"}));
  // Typing over a selection never leaves the box empty, unlike retype().
  const auto typeOver = [](QLineEdit* box, const QString& text) {
    box->selectAll();
    QTest::keyClicks(box, text);
  };
  typeOver(d.Text1[0], "99");
  EXPECT_EQ(d.workingTwips(0), 99);
  QTest::mouseClick(d.cmdOK, Qt::LeftButton);
  EXPECT_EQ(shown.last(), "GridSettingTips");
  // No message comes while "99" is typed; the smallest-grid check runs only at OK, which adds the
  // third message and keeps the dialog open.
  EXPECT_EQ(shown.size(), 3);
  EXPECT_TRUE(d.isVisible());
  typeOver(d.Text1[0], "100");
  QTest::mouseClick(d.cmdOK, Qt::LeftButton);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.grid().horizontal, 100);
  // The vertical grid is the 13 pixels from before, read as 13 × 15 = 195 twips.
  EXPECT_EQ(d.grid().vertical, 195);
}

}  // namespace
}  // namespace cantivo::editor::options
