/*
 * Answers lookups over the palette's 91 buttons from fixed tables: which command a button runs,
 * which text it inserts, which character a right click removes and which tool window holds it.
 * Each lookup is a linear search or a chain of ranges, with no shared state.
 */
#include "editor/palettes/palette_tables.h"

#include <algorithm>

namespace cantivo::editor::palettes {
namespace {

struct ButtonCommand {
  int button;
  std::string_view id;
};

// The insert commands the symbol bar shares with the Insert menu.
constexpr ButtonCommand kCommands[] = {
    {22, "mnuinsertTTF"},       {30, "mnuinsertl(0)"},      {31, "mnuinsertl(1)"},
    {32, "mnuinsertl(2)"},      {33, "mnuinsertJQRcmd(0)"}, {34, "mnuinsertJQRcmd(2)"},
    {39, "mnuinsertLD_ppp"},    {40, "mnuinsertLD_pp"},     {41, "mnuinsertLD_p"},
    {42, "mnuinsertLD_mp"},     {43, "mnuinsertLD_mf"},     {44, "mnuinsertLD_f"},
    {45, "mnuinsertLD_ff"},     {46, "mnuinsertLD_fff"},    {47, "mnuinsertBLX1"},
    {48, "mnuinsertBLX2"},      {84, "nmuinsertShuX"},
};

// The three holder lists are disjoint and together hold each button 0 to 90 once (36 + 28 + 27 =
// 91), so holderOf gives kNone only outside that range.
constexpr int kSymbolBar[] = {15, 18, 19, 22, 24, 25, 26, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41,
                              42, 43, 44, 45, 46, 47, 48, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90};
constexpr int kMouseInput[] = {53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66,
                               67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80};
constexpr int kHidden[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                           14, 16, 17, 20, 21, 23, 27, 28, 29, 49, 50, 51, 52};

template <std::size_t N>
bool holds(const int (&list)[N], int button) {
  return std::find(std::begin(list), std::end(list), button) != std::end(list);
}

bool inRange(int button, int first, int last) { return button >= first && button <= last; }

}  // namespace

// Returns the first match; each button appears once in RemovableButtons.
std::optional<char32_t> removableChar(int button) {
  for (const RemovableButton& r : RemovableButtons) {
    if (r.button == button) return r.character;
  }
  return std::nullopt;
}

// Buttons 22, 26, 30 to 34, 39 to 48, 53 to 82 and 84 fall outside these ranges and act without
// the notation editor.
bool needsNotationEditor(int button) {
  return inRange(button, 0, 21) || inRange(button, 23, 25) || inRange(button, 27, 29) ||
         inRange(button, 35, 38) || inRange(button, 49, 52) || button == 83 || inRange(button, 85, 90);
}

std::optional<std::string_view> commandOfButton(int button) {
  for (const ButtonCommand& c : kCommands) {
    if (c.button == button) return c.id;
  }
  return std::nullopt;
}

std::u32string_view insertedText(int button) {
  // Buttons in these ranges take the one character of PaletteChars at their own index, so button 8
  // inserts PaletteChars[8].
  if (inRange(button, 0, 17) || inRange(button, 20, 21) || inRange(button, 23, 25) ||
      inRange(button, 27, 29)) {
    return PaletteChars.substr(static_cast<std::size_t>(button), 1);
  }
  switch (button) {
    case 49: return U"\u2555";
    case 50: return U"\u03BC";
    case 51: return U"\u03BB";
    case 52: return U"I";
    case 81: return U"\u03A0";
    case 82: return U"\u03A4";
    case 83: return U"\u250C";
    case 85: return U"\\";
    case 86: return U"P";
    case 87: return U"e";
    case 89: return U"a";
    case 90: return U"s";
    // Empty text tells the caller the button inserts no fixed text, as for the command buttons and
    // 88.
    default: return {};
  }
}

Holder holderOf(int button) {
  if (holds(kSymbolBar, button)) return Holder::kSymbolBar;
  if (holds(kMouseInput, button)) return Holder::kMouseInput;
  if (holds(kHidden, button)) return Holder::kHidden;
  return Holder::kNone;
}

// The spans view the static arrays, so they stay valid for the program's whole run.
std::span<const int> buttonsOf(Holder holder) {
  switch (holder) {
    case Holder::kSymbolBar: return kSymbolBar;
    case Holder::kMouseInput: return kMouseInput;
    case Holder::kHidden: return kHidden;
    case Holder::kNone: break;
  }
  return {};
}

}  // namespace cantivo::editor::palettes
