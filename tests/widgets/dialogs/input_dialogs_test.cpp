/*
 * Tests ParseInputNumber and the two input dialogs that exchange data through a DialogMailbox. On
 * entry the mailbox text holds the prompt's language key, which both dialogs translate for title
 * and label. OK stores "OK" and the entry, Cancel stores "Cancel", and closing the window leaves
 * the mailbox as it was. The number box parses its entry with ParseInputNumber and stays open on
 * invalid text after reporting it through its message notifier.
 */
#include "widgets/dialogs/frm_input.h"

#include "widgets/dialogs/number_input.h"
#include "core/lang/language_service.h"

#include <gtest/gtest.h>

#include "widgets/dialogs/qstring_printer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

namespace cantivo::dialogs {
namespace {

TEST(ParseInputNumber, ConversionTable) {
  struct Case {
    const char* text;
    std::optional<qint16> expected;
  };
  // Halves round to even: 12.5→12, 13.5→14, -2.5→-2, -0.5→0. The range check comes after rounding:
  // 32767.5 rounds to 32768 and is rejected, while -32768.5 rounds to -32768 and is kept.
  // Surrounding spaces, "+" and exponents are accepted; trailing letters, comma decimals, inf and
  // nan are not.
  const Case cases[] = {
      {"12.5", 12},       {"13.5", 14},         {"2.5", 2},        {"-2.5", -2},
      {"-0.5", 0},        {"12.4", 12},         {"12.6", 13},      {" 42 ", 42},
      {"+7", 7},          {"1e2", 100},         {"32767", 32767},  {"-32768", -32768},
      {"32767.4", 32767}, {"-32768.5", -32768}, {"32767.5", {}},   {"40000", {}},
      {"-32769", {}},     {"abc", {}},          {"12abc", {}},     {"", {}},
      {"   ", {}},        {"inf", {}},          {"nan", {}},       {"1,5", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseInputNumber(c.text), c.expected) << '"' << c.text << '"';
  }
}

class InputDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lang_.LoadItems({"OK=Confirm", "Cancel=Abort", "Msg_InputDistance=Distance (twips)",
                     "Msg_VoiceCopy=Voices to copy", "Err_InputInvalid=Not a valid number"});
  }
  lang::LanguageService lang_;
  DialogMailbox mailbox_;
};

TEST_F(InputDialogTest, NumberBoxLoadsFromTheMailboxAndTranslates) {
  // Mailbox fields in order: text (the prompt key or the result word), number and string.
  mailbox_ = {"Msg_InputDistance", 1000, "untouched"};
  frmInput box(mailbox_, lang_);
  EXPECT_EQ(box.windowTitle(), "Distance (twips)");
  EXPECT_EQ(box.Label1->text(), "Distance (twips)");
  EXPECT_EQ(box.Text1->text(), "1000");
  EXPECT_EQ(box.cmdOK->text(), "Confirm");
  EXPECT_EQ(box.cmdCancel->text(), "Abort");
  EXPECT_TRUE(box.cmdOK->isDefault());
}

TEST_F(InputDialogTest, NumberBoxOkRoundsAndInvalidKeepsItOpen) {
  mailbox_ = {"Msg_InputDistance", 5, ""};
  frmInput box(mailbox_, lang_);
  QStringList shown;
  // The notifier takes the place of a message box, so each error text is captured without a
  // blocking dialog.
  box.setMessageNotifier([&](QWidget*, const QString& text) { shown << text; });
  box.show();

  // Both an out-of-range number and non-numeric text leave the dialog open, keep the entry as
  // typed, and leave the mailbox untouched.
  for (const char* bad : {"40000", "abc"}) {
    box.Text1->setText(bad);
    QTest::mouseClick(box.cmdOK, Qt::LeftButton);
    EXPECT_TRUE(box.isVisible()) << bad;
    EXPECT_EQ(box.Text1->text(), bad);
    EXPECT_EQ(mailbox_.text, "Msg_InputDistance");
    EXPECT_EQ(mailbox_.number, 5);
  }
  EXPECT_EQ(shown, QStringList({"Not a valid number", "Not a valid number"}));

  box.Text1->setText("13.5");
  QTest::mouseClick(box.cmdOK, Qt::LeftButton);
  EXPECT_FALSE(box.isVisible());
  EXPECT_EQ(box.result(), QDialog::Accepted);
  EXPECT_EQ(mailbox_.text, "OK");
  EXPECT_EQ(mailbox_.number, 14);
}

TEST_F(InputDialogTest, CancelAndWindowClose) {
  mailbox_ = {"Msg_InputDistance", 5, ""};
  {
    frmInput box(mailbox_, lang_);
    box.show();
    box.Text1->setText("9");
    QTest::mouseClick(box.cmdCancel, Qt::LeftButton);
    EXPECT_EQ(mailbox_.text, "Cancel");
    EXPECT_EQ(mailbox_.number, 5);
  }
  // Cancel overwrote the text, so the prompt key is put back for the next box.
  mailbox_.text = "Msg_InputDistance";
  {
    frmInput box(mailbox_, lang_);
    box.show();
    // Closing the window is not a cancel: the mailbox keeps its prompt key.
    box.close();
    EXPECT_EQ(mailbox_.text, "Msg_InputDistance");
  }
  mailbox_ = {"Msg_VoiceCopy", 0, "1,2"};
  {
    frmStrInput box(mailbox_, lang_);
    box.show();
    box.close();
    EXPECT_EQ(mailbox_.text, "Msg_VoiceCopy");
    EXPECT_EQ(mailbox_.string, "1,2");
  }
}

TEST_F(InputDialogTest, TextBoxSelectsItsTextAndReturnsTheEntry) {
  mailbox_ = {"Msg_VoiceCopy", 3, "1,2"};
  frmStrInput box(mailbox_, lang_);
  EXPECT_EQ(box.windowTitle(), "Voices to copy");
  EXPECT_EQ(box.Label1->text(), "Voices to copy");
  EXPECT_EQ(box.Text1->text(), "1,2");
  // The entry is selected on construction, so typing replaces it.
  EXPECT_EQ(box.Text1->selectedText(), "1,2");
  box.show();
  QTest::keyClicks(box.Text1, "2,3");  // replaces the selection
  QTest::mouseClick(box.cmdOK, Qt::LeftButton);
  EXPECT_EQ(mailbox_.text, "OK");
  EXPECT_EQ(mailbox_.string, "2,3");
  // The text box leaves the mailbox number as it found it.
  EXPECT_EQ(mailbox_.number, 3);

  // A new box loads "2,3", the entry the previous OK stored.
  frmStrInput again(mailbox_, lang_);
  again.show();
  QTest::mouseClick(again.cmdCancel, Qt::LeftButton);
  EXPECT_EQ(mailbox_.text, "Cancel");
  EXPECT_EQ(mailbox_.string, "2,3");
}

}  // namespace
}  // namespace cantivo::dialogs
