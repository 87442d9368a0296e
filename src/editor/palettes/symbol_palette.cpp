/*
 * Carries out clicks on the symbol palette, its compact slot bar and its picture slots through the
 * editor, command, dialog and note-entry ports. A left click is dispatched in a fixed order of
 * checks: the notation-mode gate, window commands, fixed texts, the graphic line, note-entry
 * settings, caret commands, the beat-digit dialog and last the keys that act only with the editor
 * visible. Any other button opens the shortcut dialog or, with text selected, removes the button's
 * character from it. Compact slots map to buttons through CompactMap and reuse MouseUp.
 */
#include "editor/palettes/symbol_palette.h"

#include <algorithm>

#include "core/code/duration_tables.h"
#include "editor/note_entry/key_layouts.h"
#include "editor/palettes/palette_tables.h"
#include "platform/keys/windows_key_codes.h"

namespace cantivo::editor::palettes {
namespace {

using transpose::CaretCommand;
using note_entry::kNone;

constexpr int kFirstLength = 53;     // 53..56: note length 1, 2, 4, 8
constexpr int kFirstOctave = 57;     // 57..61: octave base 35 .. 83
constexpr int kFirstNumberKey = 65;  // 65..72: numpad 0 .. 7
constexpr int kFirstSpecialCode = 73;  // 73..75: `Keys` 97 .. 99
constexpr char32_t kBlank = U' ';
constexpr std::u32string_view kGraphicLine = U">yueduanxian4";
constexpr std::u32string_view kBeatStart = U"6";
constexpr std::u32string_view kArrowLetters = U"zxc";

bool isBetween(int index, int first, int last) { return index >= first && index <= last; }

}  // namespace

bool SymbolPalette::notationEditor() const {
  return ports_.editor.notationMode() && ports_.editor.editorVisible();
}

void SymbolPalette::tellNoTextBox() { ports_.dialogs.showMessage(kErrNoInTextBox, kMsgTips); }

void SymbolPalette::insert(std::u32string_view text) { ports_.editor.replaceSelection(text); }

// Removes every occurrence, so "a-a" with 'a' becomes "-"; the selection is replaced even when
// nothing was removed.
void SymbolPalette::removeFromSelection(char32_t c) {
  std::u32string text = ports_.editor.selectedText();
  text.erase(std::remove(text.begin(), text.end(), c), text.end());
  ports_.editor.replaceSelection(text);
}

void SymbolPalette::MouseUp(int index, int button, int shift, ScreenPoint at) {
  // Out-of-range indices are ignored silently; an uneditable document gets a message instead.
  if (index < 0 || index >= kButtonCount) return;
  if (!ports_.editor.docEditable()) {
    tellNoTextBox();
    return;
  }
  if (button == kLeftButton) {
    leftClick(index, shift);
  } else {
    otherClick(index, at);
  }
}

void SymbolPalette::otherClick(int index, ScreenPoint at) {
  // Without a selection the right click opens the shortcut dialog, which numbers commands from 1.
  if (ports_.editor.selectedText().empty()) {
    ports_.dialogs.shortcutKeyDialog(index + 1, at);
    return;
  }
  // With a selection, a button that is not removable does nothing.
  if (const auto c = removableChar(index)) removeFromSelection(*c);
}

void SymbolPalette::leftClick(int index, int shift) {
  if (needsNotationEditor(index) && !notationEditor()) {
    tellNoTextBox();
    return;
  }
  note_entry::NoteEntry& entry = ports_.noteEntry;
  const int length = entry.state().noteLength;
  const bool visible = ports_.editor.editorVisible();

  // Commands come first, so a button in the command table never inserts text.
  if (const auto id = commandOfButton(index)) {
    ports_.commands.runCommand(*id);
    return;
  }
  // Buttons 0 to 5 insert their character, then a blank goes through note entry.
  if (isBetween(index, 0, 5)) {
    insert(insertedText(index));
    entry.MyKeyPress(kBlank);
    return;
  }
  if (index == 18 || index == 19 || index == 35) {
    // The character goes in as it is: a flat spelling does not turn "<" into ">".
    entry.MyKeyPress(textcode::UpperDurKey(length), static_cast<int>(PaletteChars[index]));
    return;
  }
  if (isBetween(index, 36, 38)) {
    std::u32string text = ports_.editor.selectedText();
    // The letter depends on the note length; when GetCTLWhenEdit returns nothing, only the arrow
    // character is appended to the selected text.
    const QString letter = note_entry::GetCTLWhenEdit(length, QString::fromUcs4(kArrowLetters.data(), 3));
    if (!letter.isEmpty()) text += static_cast<char32_t>(letter.at(0).unicode());
    text += PaletteChars[index];
    insert(text);
    return;
  }
  if (index == 81 || index == 82) {
    // Nothing hidden is changed: the editor must be open.
    if (visible) insert(insertedText(index));
    return;
  }
  // Reached by the fixed-text buttons not handled above, such as 6 to 17, 49 to 52, 83, 85 to 87,
  // 89 and 90.
  if (!insertedText(index).empty()) {
    insert(insertedText(index));
    return;
  }
  if (index == 26) {
    // DoTxttemp lets the editor refuse; only when it agrees is the graphic record added.
    if (ports_.commands.DoTxttemp()) ports_.commands.addGraphicRecord(kGraphicLine);
    return;
  }
  if (isBetween(index, kFirstLength, kFirstLength + 3)) {
    // Each button doubles the length: 53 gives 1, 55 gives 4 (1 << 2).
    entry.setNoteLength(1 << (index - kFirstLength));
    ports_.commands.statusChanged();
    return;
  }
  if (isBetween(index, kFirstOctave, kFirstOctave + 4)) {
    // Twelve per button: 57 gives 684 - 649 = 35, 58 gives 47, 61 gives 83.
    entry.setOctaveBase(12 * index - 649);
    ports_.commands.statusChanged();
    return;
  }
  if (index == 62) {
    entry.toggleSpelling();
    ports_.commands.statusChanged();
    return;
  }
  // Shift turns the note moves into step moves; the time buttons ignore it.
  const bool shifted = (shift & platform::kShiftBit) != 0;
  switch (index) {
    case 77: ports_.commands.caretCommand(shifted ? CaretCommand::kNoteDownByStep : CaretCommand::kNoteDown); return;
    case 78: ports_.commands.caretCommand(shifted ? CaretCommand::kNoteUpByStep : CaretCommand::kNoteUp); return;
    case 79: ports_.commands.caretCommand(CaretCommand::kTimeDown); return;
    case 80: ports_.commands.caretCommand(CaretCommand::kTimeUp); return;
    default: break;
  }
  if (index == 88) {
    BeatDigitDialog* dialog = ports_.dialogs.beatDigitDialog();
    // Without a provider the button does nothing, and available() reports it as unavailable.
    if (!dialog) return;
    const std::optional<std::u32string> digits = dialog->askBeatDigits(kBeatStart);
    // A result is inserted after an "i"; a cancel inserts nothing.
    if (digits) insert(U"i" + *digits);
    return;
  }
  // Every button from here on acts only with the editor visible.
  if (!visible) return;
  if (index == 63) {
    entry.MyKeyPress(':');
  } else if (index == 64) {
    entry.MyKeyPress(textcode::UpperDurKey(length), ';');
  } else if (isBetween(index, kFirstNumberKey, kFirstNumberKey + 7)) {
    // The number layout alone: a key bound to a palette button must not press one here.
    const ShortcutKeyTable noBindings;
    // keyboard1 gets the numpad key code for the button, so 67 gives numpad 2, and only a real
    // note is passed on.
    const note_entry::LayoutResult r =
        note_entry::keyboard1(platform::vk::kNumpad0 + index - kFirstNumberKey, 0, entry.state(), noBindings);
    if (r.note != note_entry::kNoNote) entry.Keys(r.note);
  } else if (isBetween(index, kFirstSpecialCode, kFirstSpecialCode + 2)) {
    // Buttons 73 to 75 give the placeholder code plus 0 to 2.
    entry.Keys(note_entry::kPlaceholderCode + index - kFirstSpecialCode);
  } else if (index == 76) {
    entry.MyKeyPress('/', kBlank);
  }
}

void SymbolPalette::compactMouseDown(int slot, int button, ScreenPoint at) {
  if (slot < 0 || slot >= kSlotCount) return;
  if (!ports_.editor.docEditable()) {
    ports_.dialogs.showMessage(kErrUnableEdit, kMsgTips);
    return;
  }
  // Slot 15 stands for button 49, so a left click there acts as button 49.
  const int index = CompactMap[static_cast<std::size_t>(slot)];
  if (button == kLeftButton) {
    if (notationEditor()) {
      // Shift is passed as 0, so a compact slot never gives a step move.
      MouseUp(index, kLeftButton, 0, at);
    } else {
      tellNoTextBox();
    }
    return;
  }
  if (!ports_.editor.selectedText().empty()) {
    // The right click removes the slot's own CompactChars character, not one from
    // RemovableButtons, so every slot can remove.
    removeFromSelection(CompactChars[static_cast<std::size_t>(slot)]);
  } else {
    ports_.dialogs.shortcutKeyDialog(index + 1, at);
  }
}

void SymbolPalette::pictureSlotMouseDown(const std::string& path, int button) {
  if (!ports_.editor.docEditable()) {
    ports_.dialogs.showMessage(kErrUnableEdit, kMsgTips);
    return;
  }
  // Only a left click with a path adds a picture; other buttons do nothing.
  if (button == kLeftButton && !path.empty()) ports_.commands.addSymbolPicture(path);
}

void SymbolPalette::specialCharChosen(std::u32string_view item) {
  if (!notationEditor()) {
    tellNoTextBox();
    return;
  }
  insert(item);
}

bool SymbolPalette::available(int index) const {
  // Commands ask the window; other buttons count as available whenever in range, even where a
  // click would be refused.
  if (const auto id = commandOfButton(index)) return ports_.commands.commandAvailable(*id);
  if (index == 88) return ports_.dialogs.beatDigitDialog() != nullptr;
  return index >= 0 && index < kButtonCount;
}

}  // namespace cantivo::editor::palettes
