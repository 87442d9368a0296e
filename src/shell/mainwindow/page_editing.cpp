/*
 * Connects the page canvas to the inline record editor and to the records of the working copy.
 * PageEditing owns the editing session, the editor model, the TxtTemp box over the canvas and the
 * note entry. Through the mirroring handlers it keeps the code bar and the tiny operation window
 * in step with the model. Record commands run through withRecords, which opens a fresh cursor and
 * builds the undo recorder and RecordOperations around the shared session and context. DoTxttemp
 * is the gate a command calls before it leaves an open record: it asks whether to commit, discard
 * or cancel. HideTxtTemp empties the editor without asking, while hideForRedraw leaves unsaved
 * typing in place; both log that typing.
 */
#include "shell/mainwindow/page_editing.h"

#include <optional>

#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QWidget>

#include "core/code/utf.h"
#include "core/lang/language_service.h"
#include "document/records/undo_recorder.h"
#include "document/schema/document_schema.h"
#include "editor/inline_editor/open_record.h"
#include "editor/inline_editor/widget_positions.h"
#include "editor/inline_editor_ui/txt_temp.h"
#include "editor/marking/note_marks.h"
#include "editor/marking_ui/frm_ff_str.h"
#include "editor/note_entry_ui/tiny_operation_window.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/recordset.h"

namespace cantivo::shell {

namespace inline_editor = editor::inline_editor;
using editor::inline_editor_ui::kCanvasUnitsPerPixel;

namespace {
// Warnings from HideTxtTemp and hideForRedraw about typed text that never passed the gate go to
// this category.
Q_LOGGING_CATEGORY(ungatedTyping, kUngatedTypingCategory)
}  // namespace

// The system font is set in the context and session before the editor is made over them. TxtTemp
// is parented to the canvas, so Qt deletes it; the editor and the note entry are owned here.
PageEditing::PageEditing(const lang::LanguageService& lang, QWidget* canvas, EditingWindow window)
    : lang_(lang), canvas_(canvas), window_(std::move(window)),
      record_ui_(canvas->window(), lang, mailbox_) {
  context_.sysFont = window_.sysFont;
  context_.toolFontName = context_.sysFont;
  session_.font.name = context_.sysFont;
  editor_ = std::make_unique<inline_editor::InlineEditor>(session_, context_, measure_, *this);
  txt_ = new editor::inline_editor_ui::TxtTemp(*editor_, session_, canvas_);
  note_entry_ = std::make_unique<editor::note_entry::NoteEntry>(note_state_, shortcut_keys_, *txt_, box_selection_);
}

// Replaces the selection in the model; the box is synced only while the editor is shown.
void PageEditing::BoxSelection::replaceSelection(std::u32string_view text) {
  editing_.editor_->replaceSelection(text);
  // The box would otherwise copy its old text back into the editor at the next click.
  if (editing_.session_.visible) editing_.txt_->syncFromModel();
}

editor::inline_editor::TypedCharQueue& PageEditing::typedCharQueue() { return *txt_; }

// Either part may be null, and then its connections are skipped.
void PageEditing::attachWindowParts(QLineEdit* txtcode, QWidget* tinyWindow) {
  txtcode_ = txtcode;
  if (txtcode_) {
    // setText does not emit textEdited, so only the user's own typing reaches here; no editor
    // shown or a running mirror also stops it.
    QObject::connect(txtcode_, &QLineEdit::textEdited, txt_, [this](const QString& text) {
      if (mirroring_ || !session_.visible) return;
      editor_->setText(inline_editor::modelText(text));
      txt_->syncFromModel();
    });
  }
  if (tinyWindow) {
    tiny_ = new editor::note_entry_ui::TinyOperationWindow(*editor_, lang_, tinyWindow);
    const QLabel* title = tinyWindow->findChild<QLabel*>(QStringLiteral("TinyOprWin"));
    // The operation window sits 2 pixels below the TinyOprWin label, or at the top when there is
    // no label. Example: a label whose bottom is at y=17 puts it at y=19, with the height that is
    // left.
    const int top = title ? title->geometry().bottom() + 2 : 0;
    tiny_->setGeometry(0, top, tinyWindow->width(), tinyWindow->height() - top);
    QObject::connect(tiny_, &editor::note_entry_ui::TinyOperationWindow::editorChanged, txt_,
                     [this] { txt_->syncFromModel(); });
    QObject::connect(tiny_, &editor::note_entry_ui::TinyOperationWindow::closeRequested, tinyWindow,
                     &QWidget::hide);
  }
  QObject::connect(txt_, &editor::inline_editor_ui::TxtTemp::editChanged, txt_, [this] {
    const auto& edit = editor_->edit();
    // The bar is rewritten only while it lacks focus or no editor is shown, so the user's own
    // caret in it is not disturbed. Model positions are converted to widget positions, and a
    // zero-length selection becomes a plain caret.
    if (txtcode_ && (!txtcode_->hasFocus() || !session_.visible)) {
      mirroring_ = true;
      txtcode_->setText(inline_editor::widgetText(edit.text));
      const int start = inline_editor::widgetPosition(edit.text, edit.caret);
      const int end = inline_editor::widgetPosition(edit.text, edit.caret + edit.selLength);
      if (end > start) {
        txtcode_->setSelection(start, end - start);
      } else {
        txtcode_->setCursorPosition(start);
      }
      mirroring_ = false;
    }
    // In notation mode the operation window is told the current font name.
    if (tiny_ && context_.notationMode) tiny_->Cursign(QString::fromStdString(session_.font.name));
  });
}

bool PageEditing::restoreEditorText() {
  // False when no editor is shown or the model has no snapshot to restore.
  if (!session_.visible || !editor_->restoreSnapshot()) return false;
  txt_->syncFromModel();
  return true;
}

void PageEditing::setKeyLayout(editor::inline_editor::KeyLayout layout) {
  editor_->setKeyLayout(layout);
  // The box's input method follows the new layout.
  txt_->applyInputMethod();
}

editor::inline_editor::KeyLayout PageEditing::keyLayout() const { return editor_->keyLayout(); }

// Moves to the key layout that follows the current one.
void PageEditing::mnuoptshurufa() { setKeyLayout(editor::note_entry::nextKeyLayout(editor_->keyLayout())); }

editor::note_entry::StatusTexts PageEditing::statusTexts(const QString& documentPath,
                                                         const QString& baseCaption,
                                                         bool midiInputOpen) const {
  return editor::note_entry::statuchg({note_state_, documentPath, midiInputOpen, baseCaption}, lang_);
}

PageEditing::~PageEditing() = default;

bool PageEditing::withRecords(const std::function<void(document::RecordOperations&)>& fn) {
  // workingCopy is an optional callback; when it is unset or returns null, there is no document
  // and fn is not run.
  db::Database* db = window_.workingCopy ? window_.workingCopy() : nullptr;
  if (!db) return false;
  // The page is taken from the window before any operation reads the context.
  context_.CurrentPage = window_.currentPage();
  // A fresh cursor per command: a reloaded working copy is never read through an old one.
  db::Recordset cursor(*db, document::memTable(),
                       db::Query().where("bh", db::Op::kEq, static_cast<long long>(-1)));
  document::DocumentUndoRecorder undo(undo_commands_, window_.document());
  document::RecordOperations ops(cursor, session_, context_, panel_,
                                 {undo, selection_records_, *this, ui(), measure_, pictures_});
  fn(ops);
  return true;
}

// Reads the record being edited back into the panel if it is still in the table. With no record
// id, or with a record that is gone, the panel's position and size are cleared.
void PageEditing::rereadPanel() {
  const document::RecordId id = session_.EditRecordId;
  bool read = false;
  if (id >= 0) {
    withRecords([&](document::RecordOperations& ops) {
      db::Recordset cursor(*window_.workingCopy(), document::memTable(),
                           db::Query().where("bh", db::Op::kEq, static_cast<long long>(id)));
      // The panel counts as read only when readrecord succeeds on a record still in the table.
      if (!cursor.eof()) read = ops.readrecord(id);
    });
  }
  if (read) return;
  panel_.xPixels.reset();
  panel_.yPixels.reset();
  panel_.wPixels.reset();
  panel_.hPixels.reset();
}

// Only an editable document whose pending typing was answered opens an editor; any editor still
// shown is emptied first.
void PageEditing::openRecordAt(QPointF pageTwips) {
  // A locked document opens no editor.
  if (!context_.DocEditable || !DoTxttemp()) return;
  HideTxtTemp();
  withRecords([&](document::RecordOperations& ops) {
    db::Database* db = window_.workingCopy();
    db::Recordset cursor(*db, document::memTable(),
                         db::Query().where("bh", db::Op::kEq, static_cast<long long>(-1)));
    // A zero id from recordAt counts as no record under the point.
    const document::RecordId hit = inline_editor::recordAt(cursor, context_, pageTwips.x(), pageTwips.y());
    if (hit) {
      cursor.open(document::memTable(), db::Query().where("bh", db::Op::kEq, static_cast<long long>(hit)));
      // The hit record becomes the only selection, with its stored position and size on the
      // current page, and is opened for editing.
      selection_.ClearSel();
      selection_.ToggleSelRec(hit, float(cursor.value("x").toDouble()), float(cursor.value("y").toDouble()),
                              float(cursor.value("w").toDouble()), float(cursor.value("h").toDouble()),
                              context_.CurrentPage);
      inline_editor::mnupop2BianJi(cursor, selection_records_, session_, context_, *this, ui());
      return;
    }
    // An empty page point: the editor opens there for a new record of the current layer.
    const bool wasActive = context_.inputToolActive;
    // The input tool is marked active for this one call, and its earlier state is restored
    // afterwards.
    context_.inputToolActive = true;
    ops.readcurrecord(pageTwips.x(), pageTwips.y(), 0);
    context_.inputToolActive = wasActive;
  });
}

void PageEditing::mnupop2BianJi() {
  // The same editable and gate checks as in openRecordAt apply before the selected record is
  // opened.
  if (!context_.DocEditable || !DoTxttemp()) return;
  db::Database* db = window_.workingCopy ? window_.workingCopy() : nullptr;
  if (!db) return;
  context_.CurrentPage = window_.currentPage();
  db::Recordset cursor(*db, document::memTable(),
                       db::Query().where("bh", db::Op::kEq, static_cast<long long>(-1)));
  inline_editor::mnupop2BianJi(cursor, selection_records_, session_, context_, *this, ui());
}

void PageEditing::commit() {
  if (!session_.visible) return;
  // The record and the display lists of its redraw are one commit of the working copy; the
  // undo snapshot inside is taken before anything is written.
  db::Database* db = window_.workingCopy ? window_.workingCopy() : nullptr;
  // Without a working copy no transaction is opened.
  std::optional<db::Transaction> action;
  if (db) action.emplace(*db);
  bool written = true;
  withRecords([&](document::RecordOperations& ops) {
    // An empty text deletes the record. A failure returns before emptyEditor, so the editor stays
    // open and the transaction is not committed.
    switch (ops.changrecord()) {
      case document::ChangeResult::kEmptyText: ops.delrecord(); break;
      // The editor keeps its text; the error was shown.
      case document::ChangeResult::kFailed: written = false; break;
      case document::ChangeResult::kWritten:
      case document::ChangeResult::kCreated: break;
    }
  });
  if (!written) return;
  emptyEditor();  // written: nothing typed is lost
  // The page is redrawn inside the same transaction, before it is committed.
  window_.printdata();
  try {
    if (action) action->commit();
  } catch (const db::DbError&) {
    ui().showMessage(QStringLiteral("Err_RecordCreatFail"), QString(), document::MessageIcon::kInformation);
  }
}

// Called after each page pass, so the next editor box is sized for that page.
void PageEditing::pageDrawn(double newRecordWidth, double pageWidth, double pageHeight) {
  context_.NewRecordWidth = static_cast<float>(newRecordWidth);
  context_.PageWidth = static_cast<float>(pageWidth);
  page_height_ = pageHeight;
}

// The gate returns true when the caller may go on; a hidden or empty editor passes at once.
// Otherwise the test hook answers if one is set, else a Yes/No/Cancel box asks. Closing the box
// counts as Cancel.
bool PageEditing::DoTxttemp() {
  if (!session_.visible || session_.text.empty()) return true;
  GateAnswer answer = GateAnswer::kCancel;
  if (gate_question_) {
    answer = gate_question_();
  } else {
    QMessageBox box(QMessageBox::Warning, lang_.GetLangText(QStringLiteral("Msg_Tips")),
                    lang_.GetLangText(QStringLiteral("Msg_EditBoxNotSave")),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, canvas_->window());
    const int button = box.exec();
    answer = button == QMessageBox::Yes ? GateAnswer::kYes
             : button == QMessageBox::No ? GateAnswer::kNo
                                         : GateAnswer::kCancel;
  }
  switch (answer) {
    case GateAnswer::kYes:
      commit();
      // A commit that failed keeps the editor and its text: the command does not go on.
      return !session_.visible;
    case GateAnswer::kNo:
      emptyEditor();
      return true;
    case GateAnswer::kCancel: break;
  }
  return false;
}

void PageEditing::HideTxtTemp() {
  if (holdsUnsavedTyping()) reportUngated("emptied");
  emptyEditor();
}

// Unlike HideTxtTemp, unsaved typing survives a redraw: it is only logged, and the editor stays
// open.
void PageEditing::hideForRedraw() {
  if (holdsUnsavedTyping()) {
    reportUngated("drawn over");
    return;
  }
  emptyEditor();
}

// Typing counts as unsaved when the shown text is non-empty and differs from the text the editor
// opened with. Example: opening on "1 2 3" and typing "4" is unsaved; deleting the "4" again is
// not.
bool PageEditing::holdsUnsavedTyping() const {
  const std::u32string& text = editor_->edit().text;
  return session_.visible && !text.empty() && text != opened_text_;
}

void PageEditing::reportUngated(const char* step) const {
  qCWarning(ungatedTyping, "typing %s without the gate: \"%s\"", step,
            textcode::u32ToUtf8(editor_->edit().text).c_str());
}

// The session is hidden and its text cleared before the model is loaded from it; the status bar is
// refreshed when the window supplies the callback.
void PageEditing::emptyEditor() {
  session_.visible = false;
  session_.text.clear();
  editor_->load();
  txt_->hideEditor();
  if (window_.statuchg) window_.statuchg();
}

// The canvas is the page's size at the current zoom. Returns whether the text fits, and moves the
// box if it is shown.
bool PageEditing::fitEditor() {
  editor_->setCanvasSize(context_.PageWidth * context_.zoomX, page_height_ * context_.zoomY);
  const bool fitted = editor_->GetTxtSize();
  if (session_.visible) txt_->placeBox();
  return fitted;
}

void PageEditing::showEditor() {
  session_.visible = true;
  editor_->load();
  // The opening text is the baseline that holdsUnsavedTyping compares against.
  opened_text_ = editor_->edit().text;
  editor_->setCanvasSize(context_.PageWidth * context_.zoomX, page_height_ * context_.zoomY);
  if (!editor_->GetTxtSize()) {
    // Too tall for the editor ("Err_StrTooLong" shown): the record stays closed and untouched,
    // so no commit can write a text the user never saw.
    HideTxtTemp();
    return;
  }
  txt_->showEditor();
  if (window_.statuchg) window_.statuchg();
}

void PageEditing::selectLayer(int layer) {
  // Notation mode changes only with the layer, so choosing the same layer again keeps it. Pending
  // expression marks are dropped and a shown editor is emptied either way.
  if (layer != context_.CurrentLayer) {
    context_.CurrentLayer = layer;
    // Score lines are typed in notation; the other layers as text.
    context_.notationMode = layer == document::kLayerScore;
  }
  session_.PendingExp.clear();
  if (session_.visible) HideTxtTemp();
  if (layer_switched_) layer_switched_(layer);
}

void PageEditing::setDocModified() { window_.document().DocModified = true; }

void PageEditing::noteKey(int keyCode, int shift) {
  // Note entry is fed the current key layout, then the status bar is refreshed.
  note_entry_->keyReleased(keyCode, shift, editor_->keyLayout());
  if (window_.statuchg) window_.statuchg();
}

void PageEditing::showMessage(const std::string& textKey, const std::string& titleKey) {
  ui().showMessage(QString::fromStdString(textKey), QString::fromStdString(titleKey),
                   document::MessageIcon::kInformation);
}

// mark maps the selected text to its marked form. An unchanged result writes nothing but still
// refocuses the box. False when no editor is shown or nothing is selected.
bool PageEditing::markSelection(const std::function<std::u32string(std::u32string_view)>& mark) {
  if (!session_.visible) return false;
  const std::u32string selected = editor_->selectedText();
  if (selected.empty()) return false;
  const std::u32string marked = mark(selected);
  if (marked != selected) editor_->replaceAndSelect(marked);
  txt_->syncFromModel();
  txt_->setFocus(Qt::OtherFocusReason);
  return true;
}

bool PageEditing::markVolta(std::u32string_view set, std::u32string_view extra, const std::string& label) {
  if (!session_.visible || editor_->edit().selLength == 0) return false;
  std::string chosen = label;
  // A label is asked for only when the command writes a new volta.
  const bool writesVolta = set.find(U'r') != std::u32string_view::npos &&
                           editor::marking::lines(editor_->selectedText(), set, extra).find(U'r') !=
                               std::u32string::npos;
  if (chosen.empty() && writesVolta) {
    const std::string current = editor::marking::voltaLabelAtSelection(editor_->edit(), session_.PendingExp);
    std::optional<std::string> asked;
    // The test hook answers first; otherwise the frmffstr dialog asks, starting from the label
    // found at the selection. No answer or an empty one ends the command.
    if (label_question_) {
      asked = label_question_(current);
    } else if (auto typed = editor::marking_ui::frmffstr::ask(lang_, QString::fromStdString(current),
                                                              canvas_->window())) {
      asked = typed->toStdString();
    }
    if (!asked || asked->empty()) return false;
    chosen = *asked;
  }
  const auto out = editor::marking::applyVolta(editor_->edit(), session_.PendingExp, set, extra, chosen);
  // When applyVolta gives nothing, the pending expressions and the selection are left as they
  // were.
  if (!out) return false;
  session_.PendingExp = out->exp;
  editor_->replaceAndSelect(out->selection);
  txt_->syncFromModel();
  txt_->setFocus(Qt::OtherFocusReason);
  return true;
}

bool PageEditing::cancelVolta() {
  if (!session_.visible || editor_->edit().selLength == 0) return false;
  // Once a selection exists, this always replaces it and returns true.
  const editor::marking::VoltaEdit out = editor::marking::cancelVolta(editor_->edit(), session_.PendingExp);
  session_.PendingExp = out.exp;
  editor_->replaceAndSelect(out.selection);
  txt_->syncFromModel();
  return true;
}

bool PageEditing::caretCommand(editor::transpose::CaretCommand command) {
  if (!session_.visible) return false;
  // False when caretCommand yields nothing. Otherwise the text and the caret are both taken from
  // its result.
  const auto out = editor::transpose::caretCommand(editor_->edit(), command, note_state_);
  if (!out) return false;
  editor_->setText(out->text);
  editor_->setFromWidget(*out);
  // The code bar mirrors the editor only while it has no focus of its own.
  txt_->setFocus(Qt::OtherFocusReason);
  txt_->syncFromModel();
  if (window_.statuchg) window_.statuchg();
  return true;
}

void PageEditing::transpose(int semitones) {
  if (!context_.DocEditable) return;  // a locked document keeps its notes
  editor::transpose::AccidentalMemories memories;
  const auto outOfRange = [this] {
    ui().showMessage(QStringLiteral("Err_NoteOutOfRange"), QString(), document::MessageIcon::kNone);
  };
  // A selection in the open editor is transposed in place; otherwise the selected records are.
  if (session_.visible && !editor_->selectedText().empty()) {
    const auto out = editor::transpose::ZhuanDiao(editor_->selectedText(), semitones, 0, note_state_, memories);
    // Nothing left (prefixes alone) would delete the selection.
    if (!out || out->empty()) {
      outOfRange();
      return;
    }
    editor_->replaceAndSelect(*out);
    txt_->syncFromModel();
    txt_->setFocus(Qt::OtherFocusReason);
    return;
  }
  // The records are written and drawn again: the typing is answered for first.
  if (selection_.selectedIds().empty() || !DoTxttemp()) return;
  const std::vector<document::RecordId> ids = selection_.selectedIds();
  if (ids.empty()) return;
  withRecords([&](document::RecordOperations& ops) {
    // One undo snapshot covers every record of the command.
    document::DocumentUndoRecorder(undo_commands_, window_.document()).undoSave();
    db::Recordset cursor(*window_.workingCopy(), document::memTable(),
                         db::Query().where("bh", db::Op::kEq, static_cast<long long>(-1)));
    for (const document::RecordId id : ids) {
      cursor.open(document::memTable(), db::Query().where("bh", db::Op::kEq, static_cast<long long>(id)));
      // Records that are missing or not notes are skipped.
      if (cursor.eof() || !cursor.value("note").toBool()) continue;
      // Accidentals in force never reach from one record into the next.
      memories.clear();
      const auto out = editor::transpose::ZhuanDiao(textcode::utf8ToU32(cursor.value("datap").toText()),
                                                    semitones, 0, note_state_, memories);
      // A record out of range is reported and skipped while the others are still written, so one
      // command may show the message more than once.
      if (!out || out->empty()) {
        outOfRange();
        continue;
      }
      const double y = cursor.value("y").toDouble();
      cursor.edit();
      cursor.set("datap", textcode::u32ToUtf8(*out));
      cursor.set("draw", "");
      cursor.update();
      // The lyrics under the line are laid out again with it.
      ops.moveto(id);
      ops.EditNeedChg(document::kNeedChgDependants, y, id);
    }
  });
  // The page is redrawn once, after all records are written.
  window_.printdata();
}

}  // namespace cantivo::shell
