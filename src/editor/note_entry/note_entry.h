#pragma once

#include <QString>

#include <functional>
#include <string>
#include <string_view>

#include "core/code/note_writer.h"
#include "editor/inline_editor/inline_editor.h"
#include "editor/note_entry/key_layouts.h"
#include "editor/shortcut_keys/shortcut_key_table.h"

namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::editor::note_entry {

// No character for a slot of `MyKeyPress`.
inline constexpr int kNone = -1;

// `GetCTLWhenEdit`: the letter of a length in a three-letter text: the first for 4, the second
// for 2, the third for 1, "" otherwise.
QString GetCTLWhenEdit(int len32, const QString& letters);

// Note entry: keys through the active layout to `Keys`, which spells a note number as score
// text in the current length and spelling and queues it through `MyKeyPress`. Runs on the UI
// thread; characters reach the editor through its queue, in order.
class NoteEntry {
 public:
  NoteEntry(textcode::NoteEntryState& state, const ShortcutKeyTable& keys,
            inline_editor::TypedCharQueue& queue, inline_editor::SelectionEditor& editor);

  textcode::NoteEntryState& state() { return state_; }
  const textcode::NoteEntryState& state() const { return state_; }

  // `MyKeyPress`: queues c1 ... c5 (kNone = none). c1 "<" is the accidental marker: the upper
  // duration letter of the length and the accidental of the spelling; with flat spelling it
  // raises c5 to the degree above.
  void MyKeyPress(int c1, int c2 = kNone, int c3 = kNone, int c4 = kNone, int c5 = kNone);
  // `Keys`: queues the text code of a note number (36..95) or a special code (96..99).
  void Keys(int n);

  // The note-entry key handler of a released key (notation mode, typed characters dropped):
  // the layout, then the keys common to both layouts.
  void keyReleased(int keyCode, int shift, inline_editor::KeyLayout layout);

  // Palette buttons bound to keys are pressed through this (the palettes set it).
  void setPressPaletteButton(std::function<void(int)> press) { press_palette_ = std::move(press); }

  // `mnuoptUnd` and the spelling buttons: sharps to flats and back.
  void toggleSpelling();
  // Sets the note length (F1 to F4 and the palette's length buttons): 8, 4, 2 or 1.
  void setNoteLength(int len32);
  // Sets the octave base, kept within 35..83.
  void setOctaveBase(int base);

 private:
  void queue(int c);

  textcode::NoteEntryState& state_;
  const ShortcutKeyTable& keys_;
  inline_editor::TypedCharQueue& queue_;
  inline_editor::SelectionEditor& editor_;
  std::function<void(int)> press_palette_;
};

// The three texts `statuchg` builds.
struct StatusTexts {
  QString keyStatus;   // `labNoteKeyStatu`
  QString statusBar;   // `statu`
  QString caption;     // the main window's caption
};

struct StatusInput {
  textcode::NoteEntryState state;
  QString documentPath;  // "" for a document never saved
  bool midiInputOpen = false;
  QString baseCaption;
};

StatusTexts statuchg(const StatusInput& in, const lang::LanguageService& lang);

// The next key layout of "IMSwitch", cyclically.
inline_editor::KeyLayout nextKeyLayout(inline_editor::KeyLayout layout);

// The language key of the spelling menu entry: it offers the other spelling.
QString spellingMenuKey(const textcode::NoteEntryState& state);

}  // namespace cantivo::editor::note_entry
