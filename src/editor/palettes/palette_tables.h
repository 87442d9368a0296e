#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace cantivo::editor::palettes {

// The buttons `imgss` 0 to 90 and the slots `imgQss` 0 to 25 of the symbol library.
inline constexpr int kButtonCount = 91;
inline constexpr int kSlotCount = 26;

// `PaletteChars`: the text-code character of buttons 0 to 38 (index = button).
inline constexpr std::u32string_view PaletteChars =
    U"\"?{/[]\u2557\u2558dfghjk\u03BDDGH<>O}ioASPK\u2556p9(m,.|\u2190\u2191\u2192";
// `CompactChars`: the character of each slot of the general set (index = slot).
inline constexpr std::u32string_view CompactChars =
    U"\"?{/[]\u2557\u2558dfghjkK\u2555GH}\u2556\u03BC\u03BBIO\u03BDp";
// `CompactMap`: the button each slot of the general set stands for.
inline constexpr std::array<int, kSlotCount> CompactMap = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                                           13, 27, 49, 16, 17, 21, 28, 50, 51, 52, 20, 14, 29};

// `RemovableButtons`: a right click with a selection removes the button's character from it.
struct RemovableButton {
  int button;
  char32_t character;
};
inline constexpr std::array<RemovableButton, 17> RemovableButtons = {{{89, U'a'},
                                                                      {90, U's'},
                                                                      {83, U'\u250C'},
                                                                      {15, U'D'},
                                                                      {24, U'A'},
                                                                      {25, U'S'},
                                                                      {82, U'\u03A4'},
                                                                      {81, U'\u03A0'},
                                                                      {35, U'|'},
                                                                      {18, U'<'},
                                                                      {19, U'>'},
                                                                      {36, U'\u2190'},
                                                                      {37, U'\u2191'},
                                                                      {38, U'\u2192'},
                                                                      {85, U'\\'},
                                                                      {87, U'e'},
                                                                      {86, U'P'}}};

// The character a right click removes for a button, if it is removable.
std::optional<char32_t> removableChar(int button);

// Buttons whose left click acts only in notation mode with the editor visible.
bool needsNotationEditor(int button);

// Buttons that run a command of the main window's table, with its id; nothing otherwise.
std::optional<std::string_view> commandOfButton(int button);

// The text of the buttons that put a fixed text over the editor's selection; "" for others.
std::u32string_view insertedText(int button);

// Which tool window holds a button.
enum class Holder { kSymbolBar, kMouseInput, kHidden, kNone };
Holder holderOf(int button);
// The buttons of a holder, in button order.
std::span<const int> buttonsOf(Holder holder);

}  // namespace cantivo::editor::palettes
