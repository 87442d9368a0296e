#pragma once

#include <string_view>

#include "editor/note_entry/note_entry.h"
#include "editor/palettes/palette_ports.h"

namespace cantivo::editor::palettes {

// Mouse buttons as the rules number them.
inline constexpr int kLeftButton = 1;

// Texts of the palettes' messages.
inline constexpr char kErrNoInTextBox[] = "Err_NoInTextBox";
inline constexpr char kErrUnableEdit[] = "Err_UnableEdit";
inline constexpr char kMsgTips[] = "Msg_Tips";

// The ports the palettes act through.
struct PalettePorts {
  PaletteEditor& editor;
  note_entry::NoteEntry& noteEntry;
  PaletteCommands& commands;
  PaletteDialogs& dialogs;
};

// The actions of the palette buttons `imgss`, of the general set's slots `imgQss` and of the
// special-characters list. Clicks, compact slots and note entry's shortcut keys all go
// through `MouseUp`.
class SymbolPalette {
 public:
  explicit SymbolPalette(PalettePorts ports) : ports_(ports) {}

  // `imgss` MouseUp: button 1 left, others right or middle; shift as the key state gives it.
  void MouseUp(int index, int button, int shift, ScreenPoint at = {});
  // `imgQss` MouseDown on a slot of the general set. A picture set's slots are the window's.
  void compactMouseDown(int slot, int button, ScreenPoint at = {});
  // `imgQss` MouseDown on a slot of a picture set; path "" for a slot without a picture.
  void pictureSlotMouseDown(const std::string& path, int button);
  // `lstspels` DblClick: the item over the selection.
  void specialCharChosen(std::u32string_view item);

  // Whether the button's action can run at all (a command or dialog someone provides).
  bool available(int index) const;

 private:
  void leftClick(int index, int shift);
  void otherClick(int index, ScreenPoint at);
  void insert(std::u32string_view text);
  void removeFromSelection(char32_t c);
  void tellNoTextBox();
  bool notationEditor() const;

  PalettePorts ports_;
};

}  // namespace cantivo::editor::palettes
