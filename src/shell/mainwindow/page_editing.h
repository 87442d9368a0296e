#pragma once

#include <QPointF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "document/records/image_picture_size.h"
#include "document/records/record_context.h"
#include "document/records/record_operations.h"
#include "document/records/record_ports.h"
#include "document/records_ui/qt_record_ui.h"
#include "document/records_ui/qt_text_measure.h"
#include "document/selection/selection_set.h"
#include "document/undo/open_document.h"
#include "document/undo/undo_commands.h"
#include "editor/inline_editor/inline_editor.h"
#include "editor/note_entry/note_entry.h"
#include "editor/shortcut_keys/shortcut_key_table.h"
#include "editor/transpose/zhuan_diao.h"
#include "editor/selection_records/selection_records.h"
#include "widgets/dialogs/dialog_mailbox.h"

class QLineEdit;
class QWidget;

namespace cantivo::db {
class Database;
}
namespace cantivo::lang {
class LanguageService;
}
namespace cantivo::editor::inline_editor_ui {
class TxtTemp;
}
namespace cantivo::editor::note_entry_ui {
class TinyOperationWindow;
}

namespace cantivo::shell {

// What the editing needs of the main window.
struct EditingWindow {
  std::function<db::Database*()> workingCopy;
  std::function<document::OpenDocument&()> document;
  std::function<int()> currentPage;
  std::function<void()> printdata;  // redraws the current page
  std::function<void()> statuchg;   // the status texts again (may be empty)
  std::string sysFont;              // the language's checked "SysFont"
  std::function<void(bool held)> ctrlPointer;  // Ctrl in the editor: the default pointer while held
};

enum class GateAnswer { kYes, kNo, kCancel };

// The logging category of typed text that was emptied, or met by a page draw, without the gate
// being asked; the window tests fail on it.
inline constexpr char kUngatedTypingCategory[] = "cantivo.editor.ungated";

// The records of the current page under edit: the editor session and its text box `TxtTemp`
// over the canvas, the record operations on the working copy, the selection set, and the
// gate that every command leaving the editor passes.
//
// Entry points for the page tools: openRecordAt (the record under a page point, or an empty
// editor there), mnupop2BianJi (the single selected record), commit, HideTxtTemp, DoTxttemp;
// typedCharQueue for `MyKeyPress` from the palettes and the MIDI keyboard.
class PageEditing : public document::RecordHost, public editor::inline_editor::EditorHost {
 public:
  PageEditing(const lang::LanguageService& lang, QWidget* canvas, EditingWindow window);
  ~PageEditing() override;

  document::EditSession& session() { return session_; }
  document::RecordContext& context() { return context_; }
  editor::SelectionSet& selection() { return selection_; }
  editor::inline_editor::InlineEditor& editor() { return *editor_; }
  editor::inline_editor_ui::TxtTemp& TxtTemp() { return *txt_; }
  document::UndoCommands& undoCommands() { return undo_commands_; }
  // The properties window's values of the last record read.
  document::PropertiesPanel& panel() { return panel_; }
  // The last record read again from the working copy after it was reloaded (undo, redo,
  // history); a record the reload took away leaves the boxes empty.
  void rereadPanel();
  // Note entry and its state, shared by the key layouts, the palettes and the MIDI keyboard.
  editor::note_entry::NoteEntry& noteEntry() { return *note_entry_; }
  textcode::NoteEntryState& noteEntryState() { return note_state_; }
  editor::ShortcutKeyTable& shortcutKeys() { return shortcut_keys_; }
  // `MyKeyPress` for callers outside the editor's own keys; safe from any thread.
  editor::inline_editor::TypedCharQueue& typedCharQueue();
  // The key layout of `cmbkeystyle`; the input-method rule applies at once.
  void setKeyLayout(editor::inline_editor::KeyLayout layout);
  // `mnuoptshurufa` ("IMSwitch"): the next layout.
  void mnuoptshurufa();
  editor::inline_editor::KeyLayout keyLayout() const;
  // The texts of `statuchg` for the current state.
  editor::note_entry::StatusTexts statusTexts(const QString& documentPath, const QString& baseCaption,
                                              bool midiInputOpen = false) const;

  // The current document's working copy; null when none is open.
  db::Database* workingCopy() { return window_.workingCopy ? window_.workingCopy() : nullptr; }
  // The bottom bar's `txtcode` mirrors the editor; the tiny operation window `picwt` gets its
  // contents below its title.
  void attachWindowParts(QLineEdit* txtcode, QWidget* tinyWindow);
  editor::note_entry_ui::TinyOperationWindow* tinyWindow() const { return tiny_; }
  // Marking commands on the editor's selected text (`lines`, `lines3`, `BHxian`, `BHYY`);
  // false when the editor is hidden or nothing is selected.
  bool markSelection(const std::function<std::u32string(std::u32string_view)>& mark);
  // A volta on the selection with a label ("" asks for one); false when nothing changed.
  bool markVolta(std::u32string_view set, std::u32string_view extra, const std::string& label);
  bool cancelVolta();
  // The note before the caret up or down an octave or a semitone, longer or shorter.
  bool caretCommand(editor::transpose::CaretCommand command);
  // The pitch window: the selection, or the text of every selected score record, moved by
  // semitones; "Err_NoteOutOfRange" for a text that would leave the range.
  void transpose(int semitones);
  // Replaces the volta label dialog (tests); nothing = cancelled.
  void setLabelQuestion(std::function<std::optional<std::string>(const std::string&)> ask) {
    label_question_ = std::move(ask);
  }

  // Undo while the editor is open: its text goes back to the snapshot when it differs.
  bool restoreEditorText();

  // Runs fn on the record operations of the current working copy; false when none is open.
  bool withRecords(const std::function<void(document::RecordOperations&)>& fn);

  // Opens the record under the page point (twips at zoom 1) on the current page, or an empty
  // editor for a new record of the current layer there.
  void openRecordAt(QPointF pageTwips);
  // The single selected record into the editor.
  void mnupop2BianJi();
  // `cmdchangrecord`: writes the open editor into its record and redraws the page.
  void commit() override;
  // The owner's own discard (Cancel, an empty commit): whatever was typed goes.
  void discard() override { emptyEditor(); }
  // The compositor's step before a page draw: an editor without unsaved typing is hidden and
  // emptied; typing that no gate was asked about stays in the editor.
  void hideForRedraw();
  // The open editor holds text other than the text it was opened with.
  bool holdsUnsavedTyping() const;

  // The page compositor's results that new editor boxes use.
  void pageDrawn(double newRecordWidth, double pageWidth, double pageHeight);
  // A layer switch beyond the editor's own (tool box controls).
  void setLayerSwitched(std::function<void(int)> hook) { layer_switched_ = std::move(hook); }

  // The online library's address for the "MoreFromServer" link of the record messages.
  void setServiceBaseUrl(const QString& url) { record_ui_.setServiceBaseUrl(url); }
  // The message boxes of the record commands.
  document::RecordUi& recordUi() { return ui_override_ ? *ui_override_ : record_ui_; }
  // Replaces the gate's question and the message boxes (tests).
  void setGateQuestion(std::function<GateAnswer()> question) { gate_question_ = std::move(question); }
  void setRecordUi(document::RecordUi* ui) { ui_override_ = ui; }

  // RecordHost
  bool DoTxttemp() override;
  void HideTxtTemp() override;
  void GetTxtSize() override { fitEditor(); }
  // `GetTxtSize`; false when the editor's font was too large for its text and went back.
  bool fitEditor();
  void showEditor() override;
  void DrawSelection() override { window_.printdata(); }
  void selectLayer(int layer) override;
  void printdata() override { window_.printdata(); }
  void setDocModified() override;

  // EditorHost
  void noteKey(int keyCode, int shift) override;
  void showMessage(const std::string& textKey, const std::string& titleKey) override;
  void ctrlPointer(bool held) override {
    if (window_.ctrlPointer) window_.ctrlPointer(held);
  }

 private:
  // Text that note entry puts in at once goes into the editor and shows in its box.
  class BoxSelection : public editor::inline_editor::SelectionEditor {
   public:
    explicit BoxSelection(PageEditing& editing) : editing_(editing) {}
    std::u32string selectedText() const override { return editing_.editor_->selectedText(); }
    void replaceSelection(std::u32string_view text) override;

   private:
    PageEditing& editing_;
  };

  document::RecordUi& ui() { return recordUi(); }
  // Hides and empties the editor; its owner answered for the text.
  void emptyEditor();
  // Notes typing that a step would have thrown away without asking.
  void reportUngated(const char* step) const;

  const lang::LanguageService& lang_;
  QWidget* canvas_;
  EditingWindow window_;
  document::EditSession session_;
  document::RecordContext context_;
  document::PropertiesPanel panel_;
  editor::SelectionSet selection_;
  editor::SelectionRecords selection_records_{selection_};
  document::QtTextMeasure measure_;
  document::ImagePictureSize pictures_;
  dialogs::DialogMailbox mailbox_;
  document::QtRecordUi record_ui_;
  document::RecordUi* ui_override_ = nullptr;
  document::UndoCommands undo_commands_;
  std::unique_ptr<editor::inline_editor::InlineEditor> editor_;
  editor::inline_editor_ui::TxtTemp* txt_ = nullptr;
  BoxSelection box_selection_{*this};
  QLineEdit* txtcode_ = nullptr;
  editor::note_entry_ui::TinyOperationWindow* tiny_ = nullptr;
  bool mirroring_ = false;
  double page_height_ = 16840;
  std::u32string opened_text_;
  std::function<GateAnswer()> gate_question_;
  std::function<std::optional<std::string>(const std::string&)> label_question_;
  std::function<void(int)> layer_switched_;
  textcode::NoteEntryState note_state_;
  editor::ShortcutKeyTable shortcut_keys_;
  std::unique_ptr<editor::note_entry::NoteEntry> note_entry_;
};

}  // namespace cantivo::shell
