#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "editor/palettes/palette_ports.h"
#include "editor/palettes/symbol_palette.h"

class QLabel;
class QListWidget;

namespace cantivo::editor::palettes_ui {
class PaletteButton;
class SymbolLibrary;
}  // namespace cantivo::editor::palettes_ui

namespace cantivo::widgets {
class PictureQueue;
}

namespace cantivo::shell {

class frmmain;

// The beat-digit dialog as the window provides it: the mailbox string in, the digit codes out
// (nothing for Cancel).
using BeatDigitAsk = std::function<std::optional<QString>(const QString& start)>;

// The palettes of the main window: the buttons of the bottom symbol bar `picss` and the
// mouse-input window `picNoteKey`, the left symbol library `picSs2` and the special-characters
// list, all acting through one `SymbolPalette` on the window's editor and commands. Note
// entry's shortcut keys press the same buttons.
class WindowPalettes : public QObject,
                       public editor::palettes::PaletteEditor,
                       public editor::palettes::PaletteCommands,
                       public editor::palettes::PaletteDialogs {
  Q_OBJECT
 public:
  explicit WindowPalettes(frmmain& window);
  ~WindowPalettes() override;

  editor::palettes::SymbolPalette& palette() { return palette_; }
  // The pictures made while the window was built are in by the time either is asked for.
  editor::palettes_ui::SymbolLibrary* library() const;
  // The symbol sets read again from the folders of the gallery folder.
  void reloadSymbolSets();
  // The button with the index; the mouse-input window's are made when first needed.
  editor::palettes_ui::PaletteButton* button(int index);
  QListWidget* specialChars() const { return special_; }
  // Binds the beat-digit dialog that button 88 opens; the button is disabled until then.
  void setBeatDigitAsk(BeatDigitAsk ask);
  // Buttons enabled when their action can run.
  void refreshButtons();

  // PaletteEditor
  bool editorVisible() const override;
  bool notationMode() const override;
  bool docEditable() const override;
  std::u32string selectedText() const override;
  void replaceSelection(std::u32string_view text) override;
  // PaletteCommands
  void runCommand(std::string_view id) override;
  bool commandAvailable(std::string_view id) const override;
  bool DoTxttemp() override;
  void addGraphicRecord(std::u32string_view code) override;
  void addSymbolPicture(const std::string& path) override;
  void caretCommand(editor::transpose::CaretCommand command) override;
  void statusChanged() override;
  // PaletteDialogs
  void shortcutKeyDialog(int k, editor::palettes::ScreenPoint at) override;
  editor::palettes::BeatDigitDialog* beatDigitDialog() override;
  void showMessage(const std::string& textKey, const std::string& titleKey) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class BeatAdapter;
  void buildSymbolBar();
  void buildMouseInput();
  void addMouseInputButtons();
  void buildLibrary();
  void addLibraryButtons();
  void buildSpecialChars();
  void wire(editor::palettes_ui::PaletteButton* button);
  // After a left click the keyboard is the open editor's again: the tool window under the
  // button took the focus with the press.
  void keysBackToEditor(int mouse);

  frmmain& w_;
  editor::palettes::SymbolPalette palette_;
  std::vector<editor::palettes_ui::PaletteButton*> buttons_;
  // The mouse-input window, until its buttons are made as it first shows.
  QWidget* mouse_input_ = nullptr;
  // The window's, for the symbol bar's and the library's first pictures.
  std::shared_ptr<widgets::PictureQueue> pictures_;
  editor::palettes_ui::SymbolLibrary* library_ = nullptr;
  QListWidget* special_ = nullptr;
  BeatDigitAsk beat_ask_;
  std::unique_ptr<BeatAdapter> beat_;
};

// Makes the palettes of the window (found again by `palettes`).
void addPaletteCommands(frmmain& window);
WindowPalettes* palettes(frmmain& window);

}  // namespace cantivo::shell
