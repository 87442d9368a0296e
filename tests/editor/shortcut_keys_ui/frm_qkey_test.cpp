/*
 * Drives frmQKey, the window that binds a keyboard key to a command in a ShortcutKeyTable, through
 * real key events, clicks and window activation. The fixture loads the language texts the window
 * shows and builds the window on the fixture's own table. Each test opens the window the way a
 * palette does and then activates it. The key is bound on release, into the entry at the key's
 * character code. The tests cover what the key box shows, which keys are refused, clearing one
 * binding, resetting all of them, and the translated captions.
 */
#include "editor/shortcut_keys_ui/frm_qkey.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "core/lang/language_service.h"

namespace cantivo::editor {
namespace {

class FrmQKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each item is name=text; the expectations below compare against these texts, such as "Key is"
    // followed by ":" and the letter.
    lang_.LoadItems({"SCKeyIs=Key is", "NoShortCutKey=No key", "Err_KeyInvalid=Bad key", "SCKResetOK=Reset done",
                     "ResetCurSkey=Clear", "ResetAllSkeys=Defaults"});
    owned_ = std::make_unique<frmQKey>(lang_, table_);
  }
  // Opens the window for command k as the palettes do, then activates it.
  void open(int k) {
    dialog().showFor(k, QPoint(40, 40));
    QEvent activate(QEvent::WindowActivate);
    // Sent by hand because a test window need not be activated by the window system; the
    // expectations read the key box after it.
    QApplication::sendEvent(&dialog(), &activate);
  }
  void press(Qt::Key key) {
    QTest::keyPress(dialog().txtkey, key);
    // The binding is made on the release, so a press alone changes nothing.
    QTest::keyRelease(dialog().txtkey, key);
  }
  QString shown() const { return dialog().txtkey->text(); }

  lang::LanguageService lang_;
  // Declared before owned_, so the table and the language service outlive the window, which reads
  // and changes them.
  ShortcutKeyTable table_;
  std::unique_ptr<frmQKey> owned_;
  frmQKey& dialog() const { return *owned_; }
};

TEST_F(FrmQKeyTest, LetterBindsAndIsShownOnReactivation) {
  open(12);
  EXPECT_EQ(shown(), "No key");
  EXPECT_EQ(dialog().shownKey(), -1);
  press(Qt::Key_K);
  // 'K' is character code 75, and the entry holds the command number 12 as given.
  EXPECT_EQ(table_.entries[75], 12);
  EXPECT_EQ(shown(), "Key is:K");
  dialog().hide();
  open(5);
  EXPECT_EQ(shown(), "No key");
  open(12);
  EXPECT_EQ(shown(), "Key is:K");
  EXPECT_EQ(dialog().shownKey(), 75);
}

TEST_F(FrmQKeyTest, KeyBoxTypesNothingAndHasNoInputMethod) {
  open(3);
  EXPECT_FALSE(dialog().txtkey->testAttribute(Qt::WA_InputMethodEnabled));
  QTest::keyPress(dialog().txtkey, Qt::Key_M);
  EXPECT_EQ(shown(), "No key");
  EXPECT_EQ(table_.entries['M'], 0);
  // An auto-repeated release binds nothing.
  QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_M, Qt::NoModifier, QStringLiteral("m"), true);
  QApplication::sendEvent(dialog().txtkey, &repeat);
  EXPECT_EQ(table_.entries['M'], 0);
  QTest::keyRelease(dialog().txtkey, Qt::Key_M);
  // Only a release that is not auto-repeated binds M to command 3.
  EXPECT_EQ(table_.entries['M'], 3);
}

TEST_F(FrmQKeyTest, KeysOutsideTheLettersAreRefused) {
  // Q, W and T are refused along with the digit, the function key and space.
  for (Qt::Key key : {Qt::Key_Q, Qt::Key_W, Qt::Key_T, Qt::Key_5, Qt::Key_F2, Qt::Key_Space}) {
    open(12);
    // L is bound first on each pass, so the test can see that a refused key leaves that binding in
    // place.
    press(Qt::Key_L);
    ASSERT_EQ(dialog().shownKey(), 'L');
    press(key);
    EXPECT_EQ(shown(), "Bad key") << key;
    EXPECT_EQ(dialog().shownKey(), -1);
    int bound = 0;
    // Counts the entries bound to command 12 across the whole table.
    for (int code = 0; code < ShortcutKeyTable::kEntries; ++code) bound += table_.entries[code] == 12;
    EXPECT_EQ(bound, 1) << "only L stays bound";
  }
}

TEST_F(FrmQKeyTest, TwoLettersShowTheLowerAndClearRemovesOnlyIt) {
  open(7);
  press(Qt::Key_Z);
  press(Qt::Key_B);
  open(7);
  // Both B and Z are bound to 7; the window shows B, the lower character code.
  EXPECT_EQ(shown(), "Key is:B");
  QTest::mouseClick(dialog().Command2, Qt::LeftButton);
  // The box shows no key even though Z is still bound; Z appears only when the window is opened
  // again.
  EXPECT_EQ(shown(), "No key");
  // Clearing stores -1 rather than 0 for the key and leaves Z bound.
  EXPECT_EQ(table_.entries['B'], -1);
  EXPECT_EQ(table_.entries['Z'], 7);
  EXPECT_EQ(table_.paletteItem('B'), -1);  // note entry reads the cleared key as unbound
  open(7);
  EXPECT_EQ(shown(), "Key is:Z");
  QTest::mouseClick(dialog().Command2, Qt::LeftButton);
  // The first click clears Z; the second finds nothing shown and empties the box.
  QTest::mouseClick(dialog().Command2, Qt::LeftButton);
  EXPECT_EQ(shown(), "") << "nothing left to clear leaves the box empty";
}

TEST_F(FrmQKeyTest, ResetAllLeavesOnlyTheFourDefaults) {
  // Every entry starts bound to 9, so any entry the reset misses would still read 9.
  table_.entries.fill(9);
  open(9);
  QTest::mouseClick(dialog().Command1, Qt::LeftButton);
  EXPECT_EQ(shown(), "Reset done");
  for (int code = 0; code < ShortcutKeyTable::kEntries; ++code) {
    int expected = 0;
    if (code == 'A') expected = 80;
    if (code == 'S') expected = 79;
    if (code == 'X') expected = 78;
    if (code == 'D') expected = 81;
    EXPECT_EQ(table_.entries[code], expected) << code;
  }
}

TEST_F(FrmQKeyTest, CaptionsAreTranslated) {
  // Command2 and Command1 take their captions from the ResetCurSkey and ResetAllSkeys texts.
  EXPECT_EQ(dialog().Command2->text(), "Clear");
  EXPECT_EQ(dialog().Command1->text(), "Defaults");
  EXPECT_FALSE(dialog().isModal());
}

}  // namespace
}  // namespace cantivo::editor
