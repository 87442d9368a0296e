#pragma once

#include <string>

#include "editor/shortcut_keys/shortcut_key_table.h"

namespace cantivo::editor {

// The letters that may carry a palette shortcut; Q, W, E, R and T are note-entry keys.
inline constexpr char kShortcutLetters[] = "YUIOPASDFGHJKLZXCVBNM";

// What the key box shows: the text of a language key, followed by ":" and the letter when
// there is one. An empty key leaves the box empty.
struct ShortcutKeyText {
  std::string textKey;
  char letter = 0;
  friend bool operator==(const ShortcutKeyText&, const ShortcutKeyText&) = default;
};

// The shortcut-key dialog's work on the shared table for one palette command `k` (palette
// item + 1, the value table entries hold).
class ShortcutKeyEditor {
 public:
  explicit ShortcutKeyEditor(ShortcutKeyTable& table) : table_(table) {}

  void setCommand(int k) { k_ = k; }
  int command() const { return k_; }
  // The key code shown for the command, -1 for none.
  int shownKey() const { return shown_key_; }

  // Window activation: the first key code bound to the command.
  ShortcutKeyText activate();
  // A key released in the key box: an allowed letter binds to the command, any other key is
  // refused.
  ShortcutKeyText keyReleased(int keyCode);
  // "ResetCurSkey": the first key bound to the command loses its binding.
  ShortcutKeyText resetCurrent();
  // "ResetAllSkeys": every binding goes; A, S, X and D get their default palette commands.
  ShortcutKeyText resetAll();

 private:
  int firstKeyOf(int k) const;

  ShortcutKeyTable& table_;
  int k_ = 0;
  int shown_key_ = -1;
};

// The letter of an allowed key code, or 0.
char shortcutLetter(int keyCode);

}  // namespace cantivo::editor
