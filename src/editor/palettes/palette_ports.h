#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "editor/transpose/zhuan_diao.h"

namespace cantivo::editor::palettes {

// A point on the screen in pixels (where the pointer was).
struct ScreenPoint {
  int x = 0;
  int y = 0;
};

// The inline editor as the palettes see it.
class PaletteEditor {
 public:
  virtual ~PaletteEditor() = default;
  virtual bool editorVisible() const = 0;
  virtual bool notationMode() const = 0;
  virtual bool docEditable() const = 0;
  // The selected text; "" while the editor is hidden.
  virtual std::u32string selectedText() const = 0;
  // The selection replaced by text; the editor gets the focus.
  virtual void replaceSelection(std::u32string_view text) = 0;
};

// Commands of the window that palette buttons run.
class PaletteCommands {
 public:
  virtual ~PaletteCommands() = default;
  // Runs a command of the main window's table by id.
  virtual void runCommand(std::string_view id) = 0;
  virtual bool commandAvailable(std::string_view id) const = 0;
  // The editor's gate before a command leaves it; false: the command stops.
  virtual bool DoTxttemp() = 0;
  // A graphic record of the symbol layer from a ">" code, in the system font, through the
  // Add command (its one undo snapshot); the editor's text is empty afterwards.
  virtual void addGraphicRecord(std::u32string_view code) = 0;
  // A picture of a symbol set (its path relative to the "wmf" folder) as an "img3" record.
  virtual void addSymbolPicture(const std::string& path) = 0;
  // The note before the caret moved or made longer or shorter.
  virtual void caretCommand(transpose::CaretCommand command) = 0;
  // The note-entry state changed: the status texts again.
  virtual void statusChanged() = 0;
};

// The beat-digit dialog: the start text in; the digit codes out, nothing when cancelled.
class BeatDigitDialog {
 public:
  virtual ~BeatDigitDialog() = default;
  virtual std::optional<std::u32string> askBeatDigits(std::u32string_view start) = 0;
};

// Dialogs and messages of the palettes.
class PaletteDialogs {
 public:
  virtual ~PaletteDialogs() = default;
  // The shortcut-key dialog for command number k (palette button + 1), not modal, at the point.
  virtual void shortcutKeyDialog(int k, ScreenPoint at) = 0;
  // The beat-digit dialog; null while no one provides it.
  virtual BeatDigitDialog* beatDigitDialog() = 0;
  // A message box with the language texts of the keys and the information icon.
  virtual void showMessage(const std::string& textKey, const std::string& titleKey) = 0;
};

}  // namespace cantivo::editor::palettes
