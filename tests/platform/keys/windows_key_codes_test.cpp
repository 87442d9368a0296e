/*
 * Checks windowsKeyCode and shiftState. windowsKeyCode maps a Qt key with its modifiers, or a
 * whole QKeyEvent, to a numeric key code. shiftState folds Qt modifiers into a set of bits. The
 * table shows the modifier choosing between keys that share a character: Key_Asterisk gives 106
 * with the keypad modifier but 56 with Shift. A shifted punctuation key gives the code of the key
 * that types it, so Key_ParenRight with Shift gives 48, the same as Key_0.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "platform/keys/windows_key_codes.h"

namespace cantivo::platform {
namespace {

// One row of the table: the Qt key, its modifiers and the code that is expected.
struct KeyCase {
  int qtKey;
  Qt::KeyboardModifiers modifiers;
  int code;
};

TEST(WindowsKeyCodes, KeysMapToTheCodesOfTheUsLayout) {
  const KeyCase cases[] = {
      {Qt::Key_A, Qt::NoModifier, 65},
      {Qt::Key_Z, Qt::ShiftModifier, 90},
      {Qt::Key_0, Qt::NoModifier, 48},
      {Qt::Key_7, Qt::ControlModifier, 55},
      // Shifted digits are the digit keys.
      {Qt::Key_ParenLeft, Qt::ShiftModifier, 57},
      {Qt::Key_ParenRight, Qt::ShiftModifier, 48},
      {Qt::Key_Exclam, Qt::ShiftModifier, 49},
      // The numeric pad by the keypad modifier.
      {Qt::Key_1, Qt::KeypadModifier, 97},
      {Qt::Key_9, Qt::KeypadModifier, 105},
      {Qt::Key_Plus, Qt::KeypadModifier, 107},
      {Qt::Key_Asterisk, Qt::KeypadModifier, 106},
      {Qt::Key_Minus, Qt::KeypadModifier, 109},
      {Qt::Key_Slash, Qt::KeypadModifier, 111},
      {Qt::Key_Enter, Qt::KeypadModifier, 13},
      // The same characters on the main block.
      {Qt::Key_Plus, Qt::ShiftModifier, 187},
      {Qt::Key_Equal, Qt::NoModifier, 187},
      {Qt::Key_Asterisk, Qt::ShiftModifier, 56},
      {Qt::Key_Slash, Qt::NoModifier, 191},
      {Qt::Key_Question, Qt::ShiftModifier, 191},
      {Qt::Key_Semicolon, Qt::NoModifier, 186},
      {Qt::Key_Colon, Qt::ShiftModifier, 186},
      {Qt::Key_Apostrophe, Qt::NoModifier, 222},
      {Qt::Key_QuoteDbl, Qt::ShiftModifier, 222},
      {Qt::Key_BracketLeft, Qt::NoModifier, 219},
      {Qt::Key_BraceRight, Qt::ShiftModifier, 221},
      {Qt::Key_QuoteLeft, Qt::NoModifier, 192},
      {Qt::Key_Comma, Qt::NoModifier, 188},
      {Qt::Key_Period, Qt::NoModifier, 190},
      {Qt::Key_Backslash, Qt::NoModifier, 220},
      {Qt::Key_F1, Qt::NoModifier, 112},
      {Qt::Key_F4, Qt::NoModifier, 115},
      {Qt::Key_F12, Qt::NoModifier, 123},
      {Qt::Key_PageUp, Qt::NoModifier, 33},
      {Qt::Key_Left, Qt::NoModifier, 37},
      {Qt::Key_Delete, Qt::NoModifier, 46},
      {Qt::Key_Backspace, Qt::NoModifier, 8},
      {Qt::Key_Return, Qt::ControlModifier, 13},
      {Qt::Key_Control, Qt::ControlModifier, 17},
      {Qt::Key_NumLock, Qt::NoModifier, 144},
      {Qt::Key_unknown, Qt::NoModifier, 0},
  };
  for (const KeyCase& c : cases) {
    // On failure the Qt key is printed in hex so the row can be found.
    EXPECT_EQ(windowsKeyCode(c.qtKey, c.modifiers), c.code) << std::hex << c.qtKey;
  }
}

TEST(WindowsKeyCodes, EventAndShiftStateTakeTheModifiers) {
  // Ctrl+Shift+2 with the text '@' still gives 50, the code of the digit 2 key, just as Key_0
  // gives 48 in the table.
  const QKeyEvent event(QEvent::KeyPress, Qt::Key_2, Qt::ControlModifier | Qt::ShiftModifier, "@");
  EXPECT_EQ(windowsKeyCode(event), 50);
  EXPECT_EQ(shiftState(event.modifiers()), kShiftBit | kCtrlBit);
  // The keypad modifier adds no bit, so Alt together with keypad gives just kAltBit.
  EXPECT_EQ(shiftState(Qt::AltModifier | Qt::KeypadModifier), kAltBit);
  EXPECT_EQ(shiftState(Qt::NoModifier), 0);
}

}  // namespace
}  // namespace cantivo::platform
