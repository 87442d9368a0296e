/*
 * Holds the inline editor's text, caret and selection as UTF-32 and mirrors the text into the
 * session as UTF-8 whenever it changes. Each change passes through set, which bumps the revision
 * the widget watches; a change of text resizes the record's box through GetTxtSize. On overflow,
 * GetTxtSize rolls back either the font or the text to the last snapshot. The key and mouse
 * handlers tell the widget whether to swallow a key. In notation mode they move by tokens and pass
 * released keys to the host's note entry.
 */
#include "editor/inline_editor/inline_editor.h"

#include "core/code/utf.h"
#include "editor/inline_editor/widget_positions.h"
#include "platform/keys/windows_key_codes.h"

namespace cantivo::editor::inline_editor {
namespace {

namespace vk = platform::vk;
// The shift value with only the Ctrl bit set.
constexpr int kCtrlAlone = platform::kCtrlBit;
// Button values are bit flags: 1 left, 2 right, 4 middle.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kMiddleButton = 4;

// Ctrl with Q, W, E or R is left to the menus, never sent to note entry.
bool isMenuLetterWithCtrl(int keyCode, int shift) {
  return shift == kCtrlAlone &&
         (keyCode == 'Q' || keyCode == 'W' || keyCode == 'E' || keyCode == 'R');
}

}  // namespace

InlineEditor::InlineEditor(document::EditSession& session, const document::RecordContext& context,
                           const document::TextMeasure& measure, EditorHost& host)
    : session_(session), context_(context), measure_(measure), host_(host) {}

void InlineEditor::load() {
  EditText edit;
  edit.text = normalizeLineBreaks(textcode::utf8ToU32(session_.text));
  edit.caret = edit.text.size();
  queue_.clear();
  // Dropping the last layout keeps a font change from being compared with the previous record's
  // text.
  laidOut_.reset();
  edit_ = std::move(edit);
  // The session gets the normalized text back; no sizing runs here.
  session_.text = textcode::u32ToUtf8(edit_.text);
  // What an undo or an overflow goes back to is this record's text, never an earlier one's.
  takeSnapshot();
  ++revision_;
}

bool InlineEditor::TypedCharsDropped() const {
  return context_.notationMode && layout_ != KeyLayout::kFreeInput;
}

void InlineEditor::setCanvasSize(double width, double height) {
  canvasWidth_ = width;
  canvasHeight_ = height;
}

void InlineEditor::set(EditText edit) {
  const bool textChanged = edit.text != edit_.text;
  edit_ = std::move(edit);
  ++revision_;
  if (textChanged) changed();
}

void InlineEditor::setText(std::u32string text) {
  EditText edit;
  edit.text = normalizeLineBreaks(text);
  edit.caret = edit.text.size();
  set(std::move(edit));
}

void InlineEditor::setFromWidget(const EditText& edit) {
  // The widget already shows this state, so the revision, which marks only the editor's own
  // changes, is not bumped.
  const bool textChanged = edit.text != edit_.text;
  edit_ = edit;
  if (textChanged) changed();
}

void InlineEditor::changed() {
  session_.text = textcode::u32ToUtf8(edit_.text);
  GetTxtSize();
}

bool InlineEditor::GetTxtSize() {
  TxtSizeInput in;
  in.text = session_.text;
  in.font = session_.font;
  in.box = {session_.Left, session_.Top, session_.Width, session_.Height};
  in.layer = context_.CurrentLayer;
  in.notationMode = context_.notationMode;
  in.canvasWidth = canvasWidth_;
  in.canvasHeight = canvasHeight_;
  in.sysFont = context_.sysFont;
  const TxtSizeResult out = inline_editor::GetTxtSize(in, measure_);
  // This branch needs unchanged text with a changed font. Example: "abc" fitted at size 12, then
  // size 72 overflows, so size 12 returns and "abc" stays.
  if (out.overflow && laidOut_ && laidOut_->text == edit_.text && laidOut_->font != session_.font) {
    // A font or size too large for the text: the font goes back and the typing stays.
    session_.font = laidOut_->font;
    host_.showMessage("Err_StrTooLong", "Msg_Tips");
    return false;
  }
  if (out.overflow) {
    // Too long for the editor: back to the text of the last snapshot.
    edit_.text = snapshot_.text;
    // The caret is clamped in case it lies past the restored text.
    edit_.caret = std::min(snapshot_.caret, edit_.text.size());
    edit_.selLength = 0;
    session_.text = textcode::u32ToUtf8(edit_.text);
    // The widget must copy the restored text back, hence the revision bump.
    ++revision_;
    host_.showMessage("Err_StrTooLong", "Msg_Tips");
    return false;
  }
  // Only a fitting result updates the box and the font name and becomes the new reference for the
  // font check above.
  session_.Left = out.box.Left;
  session_.Top = out.box.Top;
  session_.Width = out.box.Width;
  session_.Height = out.box.Height;
  session_.font.name = out.fontName;
  laidOut_ = LaidOut{edit_.text, session_.font};
  return true;
}

void InlineEditor::takeSnapshot() {
  snapshot_.text = edit_.text;
  snapshot_.caret = edit_.caret;
}

bool InlineEditor::restoreSnapshot() {
  // Identical text changes nothing and reports false.
  if (snapshot_.text == edit_.text) return false;
  EditText back;
  back.text = snapshot_.text;
  back.caret = std::min(snapshot_.caret, back.text.size());
  set(std::move(back));
  return true;
}

void InlineEditor::focusGained() { takeSnapshot(); }

void InlineEditor::commitOrHide() {
  // An empty editor is discarded rather than committed.
  if (edit_.text.empty()) {
    host_.discard();
  } else {
    host_.commit();
  }
}

KeyDownResult InlineEditor::keyDown(int keyCode, int shift) {
  // Ctrl-alone combinations and Z take no snapshot, so a Ctrl shortcut such as Ctrl+Z still finds
  // the snapshot from before the last change.
  if (shift != kCtrlAlone && keyCode != 'Z') takeSnapshot();
  if (keyCode == vk::kControl) host_.ctrlPointer(true);
  if (keyCode == vk::kReturn && shift == kCtrlAlone) {
    // The line break that Ctrl+Enter would type never reaches the text.
    commitOrHide();
    return {true};
  }
  // A plain Enter is not swallowed: the text box types the line break.
  if (keyCode == vk::kReturn) return {};
  // Delete is the main window's key; the editor deletes on its release.
  if (keyCode == vk::kDelete) return {true};
  // Outside notation mode every other key goes to the text box untouched.
  if (!context_.notationMode) return {};

  // In notation mode the numpad plus erases just as Backspace does.
  if (keyCode == vk::kBack || keyCode == vk::kAdd) {
    set(backspace(edit_, true));
    return {true};
  }
  // Unmodified arrows move by whole tokens instead of single characters.
  if (keyCode == vk::kLeft && shift == 0) {
    set({edit_.text, tokenLeft(edit_.text, edit_.caret), 0});
    return {true};
  }
  if (keyCode == vk::kRight && shift == 0) {
    set({edit_.text, tokenRight(edit_.text, edit_.caret), 0});
    return {true};
  }
  // Shift+Space is note entry's; its blank is not typed.
  if (keyCode == vk::kSpace && shift == platform::kShiftBit && TypedCharsDropped()) return {true};
  // Key codes below 47, the four keys from F1 on, Num Lock and Scroll Lock reach the text box
  // unswallowed.
  if (keyCode < 47) return {};
  if (keyCode >= vk::kF1 && keyCode <= vk::kF1 + 3) return {};
  if (keyCode == vk::kNumLock || keyCode == vk::kScroll) return {};
  // Ctrl shortcuts (copy, paste, select all) keep working; note entry sees the key on release.
  if (shift & (platform::kCtrlBit | platform::kAltBit)) return {};
  // The remaining keys are swallowed only when typing is off. For example, an "A" under the
  // number-key layout types nothing and goes to note entry on release.
  return {TypedCharsDropped()};
}

void InlineEditor::keyUp(int keyCode, int shift, bool autoRepeat) {
  if (autoRepeat) return;
  if (keyCode == vk::kControl) host_.ctrlPointer(false);
  // A box that reaches the page's right edge takes no released key: no Delete, no note entry.
  if (canvasWidth_ > 0 && session_.Left + session_.Width >= canvasWidth_) return;
  // The press was swallowed in keyDown, so the deletion happens only here.
  if (keyCode == vk::kDelete) {
    set(deleteForward(edit_, context_.notationMode));
    return;
  }
  // Note entry requires notation mode with typed characters dropped.
  if (!context_.notationMode || !TypedCharsDropped()) return;
  if (keyCode == vk::kReturn || keyCode == vk::kControl) return;
  if (isMenuLetterWithCtrl(keyCode, shift)) return;
  host_.noteKey(keyCode, shift);
}

void InlineEditor::mouseDown(int button) {
  // The right button leaves the caret where the text box put it.
  if (!context_.notationMode || button == kRightButton) return;
  if (button == kMiddleButton) {
    commitOrHide();
    return;
  }
  // A left press moves the caret through dingwei from the position the text box chose.
  if (button == kLeftButton) set({edit_.text, dingwei(edit_.text, edit_.caret), 0});
}

void InlineEditor::mouseUp(int button) {
  // After a right-button selection, or any selection in notation mode, the selection is snapped to
  // token bounds.
  if (context_.notationMode || button == kRightButton) set(snapToTokens(edit_));
}

void InlineEditor::queueChar(char32_t c) { queue_.push_back(c); }

void InlineEditor::flushQueue() {
  if (queue_.empty()) return;
  EditText edit = edit_;
  // All queued characters are typed in order onto one copy, so the whole queue causes one set, one
  // revision bump and at most one sizing pass.
  while (!queue_.empty()) {
    edit = typeChar(edit, queue_.front());
    queue_.pop_front();
  }
  set(std::move(edit));
}

void InlineEditor::replaceAndSelect(std::u32string_view text) {
  EditText edit = inline_editor::replaceSelection(edit_, text);
  // The selection covers the inserted text: if two characters leave the caret at 5, the caret
  // becomes 3 with a selection of 2.
  edit.caret -= text.size();
  edit.selLength = text.size();
  set(std::move(edit));
}

std::u32string InlineEditor::Cursign() const {
  const std::size_t caret = std::min(edit_.caret, edit_.text.size());
  // Caret 0 yields an empty string.
  if (caret == 0) return {};
  return edit_.text.substr(caret - 1, 1);
}

bool InlineEditor::replaceBeforeCaret(char32_t c) {
  const std::size_t caret = std::min(edit_.caret, edit_.text.size());
  if (caret == 0) return false;
  // stepLeft gives the start of the previous character, so a line break is replaced whole.
  const std::size_t from = stepLeft(edit_.text, caret);
  EditText edit{edit_.text, from, caret - from};
  set(inline_editor::replaceSelection(edit, std::u32string_view(&c, 1)));
  return true;
}

bool InlineEditor::deleteBeforeCaret() {
  if (std::min(edit_.caret, edit_.text.size()) == 0) return false;
  set(backspace({edit_.text, edit_.caret, 0}, false));
  return true;
}

bool InlineEditor::stepCaret(bool forward) {
  const std::size_t caret = std::min(edit_.caret, edit_.text.size());
  // The step returns the same position at either end of the text, which is reported as false.
  const std::size_t next = forward ? stepRight(edit_.text, caret) : stepLeft(edit_.text, caret);
  if (next == caret) return false;
  set({edit_.text, next, 0});
  return true;
}

void InlineEditor::replaceSelection(std::u32string_view text) {
  set(inline_editor::replaceSelection(edit_, text));
}

}  // namespace cantivo::editor::inline_editor
