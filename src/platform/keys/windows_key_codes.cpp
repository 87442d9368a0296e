/*
 * Translates a Qt key and its modifiers into a Windows virtual key code, and Qt modifiers into a
 * shift-state bit set. windowsKeyCode tries the numeric pad first when the keypad modifier is set.
 * It then tries the consecutive digit, letter and function-key ranges, then the two fixed tables
 * in order, and returns 0 when nothing matches. keypadCode answers 0 for keys it does not know,
 * which lets the caller fall through to the main-block mapping. shiftState does not depend on the
 * key mapping.
 */
#include "platform/keys/windows_key_codes.h"

#include <QKeyEvent>

#include <array>
#include <utility>

namespace cantivo::platform {
namespace {

// Keys of the main block whose code does not follow from a range, shifted characters
// included: the key that types them on the US layout.
constexpr std::array<std::pair<int, int>, 52> kMainKeys{{
    {Qt::Key_Backspace, vk::kBack},       {Qt::Key_Tab, vk::kTab},
    {Qt::Key_Backtab, vk::kTab},          {Qt::Key_Return, vk::kReturn},
    {Qt::Key_Enter, vk::kReturn},         {Qt::Key_Shift, vk::kShift},
    {Qt::Key_Control, vk::kControl},      {Qt::Key_Alt, vk::kMenu},
    {Qt::Key_Pause, vk::kPause},          {Qt::Key_CapsLock, vk::kCapital},
    {Qt::Key_Escape, vk::kEscape},        {Qt::Key_Space, vk::kSpace},
    {Qt::Key_PageUp, vk::kPrior},         {Qt::Key_PageDown, vk::kNext},
    {Qt::Key_End, vk::kEnd},              {Qt::Key_Home, vk::kHome},
    {Qt::Key_Left, vk::kLeft},            {Qt::Key_Up, vk::kUp},
    {Qt::Key_Right, vk::kRight},          {Qt::Key_Down, vk::kDown},
    {Qt::Key_Insert, vk::kInsert},        {Qt::Key_Delete, vk::kDelete},
    {Qt::Key_NumLock, vk::kNumLock},      {Qt::Key_ScrollLock, vk::kScroll},
    {Qt::Key_Semicolon, vk::kOemSemicolon}, {Qt::Key_Colon, vk::kOemSemicolon},
    {Qt::Key_Equal, vk::kOemPlus},        {Qt::Key_Plus, vk::kOemPlus},
    {Qt::Key_Comma, vk::kOemComma},       {Qt::Key_Less, vk::kOemComma},
    {Qt::Key_Minus, vk::kOemMinus},       {Qt::Key_Underscore, vk::kOemMinus},
    {Qt::Key_Period, vk::kOemPeriod},     {Qt::Key_Greater, vk::kOemPeriod},
    {Qt::Key_Slash, vk::kOemSlash},       {Qt::Key_Question, vk::kOemSlash},
    {Qt::Key_QuoteLeft, vk::kOemTilde},   {Qt::Key_AsciiTilde, vk::kOemTilde},
    {Qt::Key_BracketLeft, vk::kOemOpenBracket}, {Qt::Key_BraceLeft, vk::kOemOpenBracket},
    {Qt::Key_Backslash, vk::kOemBackslash},     {Qt::Key_Bar, vk::kOemBackslash},
    {Qt::Key_BracketRight, vk::kOemCloseBracket}, {Qt::Key_BraceRight, vk::kOemCloseBracket},
    {Qt::Key_Apostrophe, vk::kOemQuote},  {Qt::Key_QuoteDbl, vk::kOemQuote},
    // Shifted digits type the digit's key.
    {Qt::Key_Exclam, vk::k0 + 1},         {Qt::Key_At, vk::k0 + 2},
    {Qt::Key_NumberSign, vk::k0 + 3},     {Qt::Key_Dollar, vk::k0 + 4},
    {Qt::Key_Percent, vk::k0 + 5},        {Qt::Key_AsciiCircum, vk::k0 + 6},
}};

// Shift+7 to Shift+0 of the US layout, searched after kMainKeys; Key_ParenLeft gives 48 + 9 = 57,
// the 9 key, and Key_ParenRight gives 48, the 0 key.
constexpr std::array<std::pair<int, int>, 4> kMoreShiftedDigits{{
    {Qt::Key_Ampersand, vk::k0 + 7},
    {Qt::Key_Asterisk, vk::k0 + 8},
    {Qt::Key_ParenLeft, vk::k0 + 9},
    {Qt::Key_ParenRight, vk::k0},
}};

// Code of a numeric-pad key, 0 when the key has none there; Key_End with Num Lock off gives 96 + 1
// = 97, the code of pad 1.
int keypadCode(int qtKey) {
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return vk::kNumpad0 + (qtKey - Qt::Key_0);
  switch (qtKey) {
    case Qt::Key_Asterisk: return vk::kMultiply;
    case Qt::Key_Plus: return vk::kAdd;
    case Qt::Key_Minus: return vk::kSubtract;
    case Qt::Key_Period:
    case Qt::Key_Comma: return vk::kDecimal;
    case Qt::Key_Slash: return vk::kDivide;
    case Qt::Key_Enter: return vk::kReturn;
    // Numeric-pad keys with Num Lock off.
    case Qt::Key_Insert: return vk::kNumpad0;
    case Qt::Key_End: return vk::kNumpad0 + 1;
    case Qt::Key_Down: return vk::kNumpad0 + 2;
    case Qt::Key_PageDown: return vk::kNumpad0 + 3;
    case Qt::Key_Left: return vk::kNumpad0 + 4;
    case Qt::Key_Clear: return vk::kNumpad0 + 5;
    case Qt::Key_Right: return vk::kNumpad0 + 6;
    case Qt::Key_Home: return vk::kNumpad0 + 7;
    case Qt::Key_Up: return vk::kNumpad0 + 8;
    case Qt::Key_PageUp: return vk::kNumpad0 + 9;
    case Qt::Key_Delete: return vk::kDecimal;
    default: return 0;
  }
}

}  // namespace

int windowsKeyCode(int qtKey, Qt::KeyboardModifiers modifiers) {
  // The pad is tried first so that a pad digit keeps its own code: Key_5 with the keypad modifier
  // gives 96 + 5 = 101, without it 48 + 5 = 53.
  if (modifiers & Qt::KeypadModifier) {
    if (const int code = keypadCode(qtKey)) return code;
  }
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return vk::k0 + (qtKey - Qt::Key_0);
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return vk::kA + (qtKey - Qt::Key_A);
  // Relies on Qt's F1 to F24 being consecutive; Key_F5 gives 112 + 4 = 116.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return vk::kF1 + (qtKey - Qt::Key_F1);
  // Linear search; the first pair with the key wins.
  for (const auto& [key, code] : kMainKeys) {
    if (key == qtKey) return code;
  }
  for (const auto& [key, code] : kMoreShiftedDigits) {
    if (key == qtKey) return code;
  }
  // Also reached by a pad key that keypadCode did not know and that no range or table covers.
  return 0;
}

int windowsKeyCode(const QKeyEvent& event) { return windowsKeyCode(event.key(), event.modifiers()); }

int shiftState(Qt::KeyboardModifiers modifiers) {
  int state = 0;
  // Other modifiers add no bit; Shift with Alt gives 1 | 4 = 5.
  if (modifiers & Qt::ShiftModifier) state |= kShiftBit;
  if (modifiers & Qt::ControlModifier) state |= kCtrlBit;
  if (modifiers & Qt::AltModifier) state |= kAltBit;
  return state;
}

}  // namespace cantivo::platform
