/*
 * Exercises frmchgbeat, the editable beat-count dialog, and askBeatDigits, which shows it modally
 * and returns the digit codes of the typed number or nothing. Dialog and caller exchange results
 * through a DialogMailbox. Its string seeds the combo and receives the codes on OK, while its text
 * records OK or Cancel. Tests that run the modal call queue their actions with whenShown
 * beforehand, since the call blocks until the dialog closes.
 */
#include "editor/beat_ui/frm_chg_beat.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "core/lang/language_service.h"

namespace cantivo::editor::beat_ui {
namespace {

// Acts on the beat-digit dialog as soon as it shows modally.
void whenShown(std::function<void(frmchgbeat&)> act) {
  // A zero timer fires once the modal loop is spinning, so the active modal widget is the dialog
  // opened by the call that follows.
  QTimer::singleShot(0, [act] {
    auto* d = qobject_cast<frmchgbeat*>(QApplication::activeModalWidget());
    // An ASSERT inside a lambda only returns from the lambda, but it still records the failure.
    ASSERT_NE(d, nullptr);
    act(*d);
  });
}

TEST(FrmChgBeat, LoadsTheCountsAndTheMailboxString) {
  lang::LanguageService lang;
  dialogs::DialogMailbox mailbox{.text = "Cancel", .string = "7"};
  frmchgbeat d(mailbox, lang);
  d.show();
  // Eleven entries run from 2 to 12, and the mailbox string "7" becomes the edit text.
  ASSERT_EQ(d.Combo1->count(), 11);
  EXPECT_EQ(d.Combo1->itemText(0), "2");
  EXPECT_EQ(d.Combo1->itemText(10), "12");
  EXPECT_EQ(d.Combo1->currentText(), "7");
  EXPECT_TRUE(d.Combo1->isEditable());
}

TEST(FrmChgBeat, OkGivesTheDigitCodesOfTheTypedNumber) {
  lang::LanguageService lang;
  dialogs::DialogMailbox mailbox;
  // "10" shows that the codes follow the typed digit order, and an empty text gives an empty code
  // string rather than nothing.
  const std::pair<QString, std::u32string> cases[] = {
      {"6", U"\u2551"}, {"12", U"\u2524\u252C"}, {"", U""}, {"10", U"\u2524\u251C"}};
  for (const auto& [typed, codes] : cases) {
    whenShown([typed](frmchgbeat& d) {
      d.Combo1->setEditText(typed);
      QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    // The start text U"6" is passed in; after each accepted case the mailbox text must read OK.
    EXPECT_EQ(askBeatDigits(mailbox, lang, nullptr, U"6"), codes) << qPrintable(typed);
    EXPECT_EQ(mailbox.text, "OK");
  }
  // Enter is OK too; the start text stands when nothing is typed.
  whenShown([](frmchgbeat& d) { QTest::keyClick(d.Combo1->lineEdit(), Qt::Key_Return); });
  EXPECT_EQ(askBeatDigits(mailbox, lang, nullptr, U"6"), std::u32string(U"\u2551"));
}

TEST(FrmChgBeat, ANonDigitKeepsTheDialogOpenAndTheMailboxAsItWas) {
  lang::LanguageService lang;
  dialogs::DialogMailbox mailbox{.text = "Cancel", .string = "6"};
  frmchgbeat d(mailbox, lang);
  d.show();
  // "1a" fails the digit check, so OK neither closes the dialog nor touches the mailbox; the valid
  // "8" then closes it and stores its code.
  d.Combo1->setEditText("1a");
  QTest::mouseClick(d.cmdOK, Qt::LeftButton);
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(mailbox.text, "Cancel");
  EXPECT_EQ(mailbox.string, "6");
  d.Combo1->setEditText("8");
  QTest::mouseClick(d.cmdOK, Qt::LeftButton);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(mailbox.text, "OK");
  EXPECT_EQ(mailbox.string, QString::fromStdU32String(U"\u2553"));
}

TEST(FrmChgBeat, CancelEscapeAndClosingGiveNothingEvenAfterAnEarlierOk) {
  lang::LanguageService lang;
  // Three ways of closing without OK: the Cancel button, Escape in the edit field, and a plain
  // close.
  const std::function<void(frmchgbeat&)> ways[] = {
      [](frmchgbeat& d) { QTest::mouseClick(d.cmdCancel, Qt::LeftButton); },
      [](frmchgbeat& d) { QTest::keyClick(d.Combo1->lineEdit(), Qt::Key_Escape); },
      [](frmchgbeat& d) { d.close(); },
  };
  for (const auto& way : ways) {
    // What a previous dialog left: an "OK" that must not count for this one.
    dialogs::DialogMailbox mailbox{.text = "OK", .string = QString::fromStdU32String(U"\u2551")};
    whenShown([way](frmchgbeat& d) {
      d.Combo1->setEditText("9");
      way(d);
    });
    // Each way yields nothing and rewrites the mailbox text to Cancel, so an OK left in the
    // mailbox cannot leak into the result.
    EXPECT_EQ(askBeatDigits(mailbox, lang, nullptr, U"6"), std::nullopt);
    EXPECT_EQ(mailbox.text, "Cancel");
  }
}

}  // namespace
}  // namespace cantivo::editor::beat_ui
