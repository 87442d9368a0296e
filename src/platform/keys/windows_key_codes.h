#pragma once

#include <Qt>

class QKeyEvent;

namespace cantivo::platform {

// Windows virtual key codes, the numbers that "keys.cfg" and the key layouts are indexed by.
namespace vk {
inline constexpr int kBack = 8;
inline constexpr int kTab = 9;
inline constexpr int kReturn = 13;
inline constexpr int kShift = 16;
inline constexpr int kControl = 17;
inline constexpr int kMenu = 18;  // Alt
inline constexpr int kPause = 19;
inline constexpr int kCapital = 20;
inline constexpr int kEscape = 27;
inline constexpr int kSpace = 32;
inline constexpr int kPrior = 33;  // Page Up
inline constexpr int kNext = 34;   // Page Down
inline constexpr int kEnd = 35;
inline constexpr int kHome = 36;
inline constexpr int kLeft = 37;
inline constexpr int kUp = 38;
inline constexpr int kRight = 39;
inline constexpr int kDown = 40;
inline constexpr int kInsert = 45;
inline constexpr int kDelete = 46;
inline constexpr int k0 = 48;  // "0" to "9" are 48 to 57
inline constexpr int kA = 65;  // "A" to "Z" are 65 to 90
inline constexpr int kNumpad0 = 96;  // numpad 0 to 9 are 96 to 105
inline constexpr int kMultiply = 106;
inline constexpr int kAdd = 107;
inline constexpr int kSeparator = 108;
inline constexpr int kSubtract = 109;
inline constexpr int kDecimal = 110;
inline constexpr int kDivide = 111;
inline constexpr int kF1 = 112;  // F1 to F24 are 112 to 135
inline constexpr int kNumLock = 144;
inline constexpr int kScroll = 145;
inline constexpr int kOemSemicolon = 186;  // ";:"
inline constexpr int kOemPlus = 187;       // "=+"
inline constexpr int kOemComma = 188;      // ",<"
inline constexpr int kOemMinus = 189;      // "-_"
inline constexpr int kOemPeriod = 190;     // ".>"
inline constexpr int kOemSlash = 191;      // "/?"
inline constexpr int kOemTilde = 192;      // "`~"
inline constexpr int kOemOpenBracket = 219;   // "[{"
inline constexpr int kOemBackslash = 220;     // "\|"
inline constexpr int kOemCloseBracket = 221;  // "]}"
inline constexpr int kOemQuote = 222;         // "'\""
}  // namespace vk

// Shift state bits as the key handlers take them.
inline constexpr int kShiftBit = 1;
inline constexpr int kCtrlBit = 2;
inline constexpr int kAltBit = 4;

// The Windows key code of a key: the key of the US layout that sits where the typed character
// would be, the numeric pad told apart by the keypad modifier. 0 for a key without one.
int windowsKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);
int windowsKeyCode(const QKeyEvent& event);

// The shift state (Shift 1, Ctrl 2, Alt 4) of a set of modifiers.
int shiftState(Qt::KeyboardModifiers modifiers);

}  // namespace cantivo::platform
