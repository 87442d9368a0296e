/*
 * Carries out the shortcut-key dialog's actions on ShortcutKeyTable for the command set with
 * setCommand, returning the text for the key box and keeping shown_key_ in step. Table entries are
 * indexed by key code and hold the command value, so finding a command's key means scanning upward
 * from code 0.
 */
#include "editor/shortcut_keys/shortcut_key_dialog.h"

#include <cstring>

namespace cantivo::editor {
namespace {

constexpr char kIs[] = "SCKeyIs";
constexpr char kNone[] = "NoShortCutKey";

struct DefaultKey {
  char letter;
  std::int16_t command;
};
constexpr DefaultKey kDefaultKeys[] = {{'A', 80}, {'S', 79}, {'X', 78}, {'D', 81}};

}  // namespace

char shortcutLetter(int keyCode) {
  if (keyCode < 'A' || keyCode > 'Z') return 0;
  const char letter = static_cast<char>(keyCode);
  // Only letters in kShortcutLetters pass: Q lies within A to Z but still gives 0.
  return std::strchr(kShortcutLetters, letter) ? letter : 0;
}

int ShortcutKeyEditor::firstKeyOf(int k) const {
  for (int code = 0; code < ShortcutKeyTable::kEntries; ++code) {
    if (table_.entries[static_cast<std::size_t>(code)] == k) return code;
  }
  return -1;
}

ShortcutKeyText ShortcutKeyEditor::activate() {
  const int code = firstKeyOf(k_);
  if (code < 0) return {kNone};
  shown_key_ = code;
  return {kIs, static_cast<char>(code)};
}

ShortcutKeyText ShortcutKeyEditor::keyReleased(int keyCode) {
  const char letter = shortcutLetter(keyCode);
  if (!letter) {
    shown_key_ = -1;
    return {"Err_KeyInvalid"};
  }
  // The letter's earlier command is overwritten, and other keys bound to the command keep their
  // binding.
  table_.entries[static_cast<std::size_t>(keyCode)] = static_cast<std::int16_t>(k_);
  shown_key_ = keyCode;
  return {kIs, letter};
}

ShortcutKeyText ShortcutKeyEditor::resetCurrent() {
  const int code = firstKeyOf(k_);
  if (code < 0) return {};
  table_.entries[static_cast<std::size_t>(code)] = -1;
  shown_key_ = -1;
  return {kNone};
}

ShortcutKeyText ShortcutKeyEditor::resetAll() {
  table_.entries.fill(0);
  for (const DefaultKey& d : kDefaultKeys) table_.entries[static_cast<std::size_t>(d.letter)] = d.command;
  shown_key_ = -1;
  return {"SCKResetOK"};
}

}  // namespace cantivo::editor
