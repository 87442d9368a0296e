#pragma once

#include <deque>
#include <optional>
#include <string>

#include "document/records/record_context.h"
#include "document/records/record_ports.h"
#include "editor/inline_editor/note_tokens.h"
#include "editor/inline_editor/txt_size.h"

namespace cantivo::editor::inline_editor {

// A queue of characters typed into the editor after the key event in progress (`MyKeyPress`
// and the MIDI keyboard put them there); a backspace character removes the one before.
class TypedCharQueue {
 public:
  virtual ~TypedCharQueue() = default;
  virtual void queueChar(char32_t c) = 0;
};

// The editor's selection, for text that goes in at once instead of through the queue.
class SelectionEditor {
 public:
  virtual ~SelectionEditor() = default;
  virtual std::u32string selectedText() const = 0;
  virtual void replaceSelection(std::u32string_view text) = 0;
};

// What the editor asks of the window around it.
class EditorHost {
 public:
  virtual ~EditorHost() = default;
  // Writes the editor into its record (`cmdchangrecord`) and redraws the page.
  virtual void commit() = 0;
  // Hides and empties the editor (`HideTxtTemp`).
  virtual void discard() = 0;
  // Note entry of a released key (notation mode, typed characters dropped).
  virtual void noteKey(int keyCode, int shift) = 0;
  // The plain message box with the texts of the keys.
  virtual void showMessage(const std::string& textKey, const std::string& titleKey) = 0;
  // Ctrl held: the canvas pointer is the default one until it is released.
  virtual void ctrlPointer(bool held) = 0;
};

// Key layouts of the tool box; only "FreeInput" leaves the keys typing.
enum class KeyLayout { kNumberKeys = 0, kKeyboard = 1, kFreeInput = 2 };

// What the widget does with a key press after the editor saw it.
struct KeyDownResult {
  bool swallow = false;  // the text box's own handling is skipped (the key types nothing)
};

// The inline editor `TxtTemp` without its widget: the text, caret and selection of the open
// record in model positions, the notation-mode key handling, the snapshot and the box sizing.
// The widget mirrors the text and hands every key and mouse event here.
class InlineEditor : public TypedCharQueue, public SelectionEditor {
 public:
  InlineEditor(document::EditSession& session, const document::RecordContext& context,
               const document::TextMeasure& measure, EditorHost& host);

  // Takes the session's text (line breaks made CR LF), the caret at its end, as the snapshot.
  void load();
  const EditText& edit() const { return edit_; }
  // The widget's text, caret and selection after its own handling; runs the change when the
  // text differs.
  void setFromWidget(const EditText& edit);
  // A text put in from outside (the code box): the caret at its end.
  void setText(std::u32string text);
  // Bumped whenever the editor changed its text, caret or selection itself.
  int revision() const { return revision_; }

  bool notationMode() const { return context_.notationMode; }
  void setKeyLayout(KeyLayout layout) { layout_ = layout; }
  KeyLayout keyLayout() const { return layout_; }
  // Typed characters are dropped (the input method is off) in notation mode unless the layout
  // is "FreeInput".
  bool TypedCharsDropped() const;

  // Canvas scale size in canvas units, for the box sizing.
  void setCanvasSize(double width, double height);

  // Focus gained: a snapshot.
  void focusGained();
  KeyDownResult keyDown(int keyCode, int shift);
  // Auto-repeated releases are ignored.
  void keyUp(int keyCode, int shift, bool autoRepeat);
  // After the text box placed the caret for a press; button 1 left, 2 right, 4 middle.
  void mouseDown(int button);
  // After the text box made its selection.
  void mouseUp(int button);

  // The snapshot: text and caret. `restoreSnapshot` puts it back when the text differs.
  void takeSnapshot();
  bool restoreSnapshot();
  const std::u32string& snapshotText() const { return snapshot_.text; }

  // TypedCharQueue: a character waits until `flushQueue`.
  void queueChar(char32_t c) override;
  bool hasQueued() const { return !queue_.empty(); }
  void dropQueued() { queue_.clear(); }
  // Types the queued characters in order.
  void flushQueue();
  // Text put in at once over the selection (not queued).
  void replaceSelection(std::u32string_view text) override;
  std::u32string selectedText() const override { return inline_editor::selectedText(edit_); }
  // The selection replaced by text that stays selected (the marking commands).
  void replaceAndSelect(std::u32string_view text);
  // `Cursign`: the character before the caret, "" at the start.
  std::u32string Cursign() const;
  // The tiny operation window's edits of the character before the caret; false at the start.
  bool replaceBeforeCaret(char32_t c);
  bool deleteBeforeCaret();
  // One character (a line break whole) back or forward; false when there is none.
  bool stepCaret(bool forward);

  // `GetTxtSize`: sizes the session's box to the text; an overflow undoes the change
  // ("Err_StrTooLong") and gives false.
  bool GetTxtSize();
  // Ctrl+Enter, the middle button, OK: commit when there is text, else hide.
  void commitOrHide();
  // Cancel: hides and empties the editor.
  void discard() { host_.discard(); }

 private:
  void set(EditText edit);
  void changed();

  document::EditSession& session_;
  const document::RecordContext& context_;
  const document::TextMeasure& measure_;
  EditorHost& host_;
  KeyLayout layout_ = KeyLayout::kNumberKeys;
  EditText edit_;
  struct Snapshot {
    std::u32string text;
    std::size_t caret = 0;
  } snapshot_;
  // The text and font of the last sizing that fitted: a font that makes the same text too large
  // is what goes back, not the text.
  struct LaidOut {
    std::u32string text;
    document::EditorFont font;
  };
  std::optional<LaidOut> laidOut_;
  std::deque<char32_t> queue_;
  double canvasWidth_ = 0;
  double canvasHeight_ = 0;
  int revision_ = 0;
};

}  // namespace cantivo::editor::inline_editor
