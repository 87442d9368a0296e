/*
 * Finds note-token boundaries in the editor's code-point text and applies caret moves and
 * deletions in token units. A token ends at a character of NoteCharSet or at the LF of a CR LF
 * break. The scanning helpers walk back or forward to such a boundary, and the arrow-key moves
 * combine them with one-character steps and then settle off the middle of a CR LF. Every edit
 * works on a copy of the EditText and returns it. Each first clips the selection to the text, so a
 * caret beyond the end never indexes past it.
 */
#include "editor/inline_editor/note_tokens.h"

#include <algorithm>

namespace cantivo::editor::inline_editor {
namespace {

// pos must be below the text size; every caller checks this before the call.
bool endsToken(std::u32string_view text, std::size_t pos) {
  return isyinfu(text[pos], NoteCharSet);
}

// Expects from <= to <= text size; the caret lands where the range began and the selection is
// dropped.
EditText removeRange(const EditText& edit, std::size_t from, std::size_t to) {
  EditText out = edit;
  out.text.erase(from, to - from);
  out.caret = from;
  out.selLength = 0;
  return out;
}

// The selection clipped to the text, as a half-open range.
std::pair<std::size_t, std::size_t> selectionRange(const EditText& edit) {
  const std::size_t from = std::min(edit.caret, edit.text.size());
  const std::size_t to = std::min(from + edit.selLength, edit.text.size());
  return {from, to};
}

}  // namespace

bool betweenCrLf(std::u32string_view text, std::size_t pos) {
  return pos > 0 && pos < text.size() && text[pos - 1] == U'\r' && text[pos] == U'\n';
}

// Scans from the character before the caret and returns one past the first end character or LF of
// a CR LF. Example: an end character at index 2 and caret 5 checks 4, 3, 2 and returns 3; with no
// boundary the result is 0.
std::size_t dingwei(std::u32string_view text, std::size_t caret) {
  std::size_t pos = std::min(caret, text.size());
  while (pos > 0) {
    --pos;
    if (endsToken(text, pos) || betweenCrLf(text, pos)) return pos + 1;
  }
  return 0;
}

// Returns the index of the end character itself, or of the LF in a CR LF, and the text size when
// none follows; a caret already on an end character stays put.
std::size_t dingwei2(std::u32string_view text, std::size_t caret) {
  std::size_t pos = std::min(caret, text.size());
  while (pos < text.size()) {
    if (endsToken(text, pos) || betweenCrLf(text, pos)) return pos;
    ++pos;
  }
  return pos;
}

std::size_t dingwei3(std::u32string_view text, std::size_t caret) {
  std::size_t pos = std::min(caret, text.size());
  // Skipping the character just before the caret keeps an end character right there from stopping
  // the scan. Example: an end character at 2 and caret 6 checks 4, 3, 2 and returns 4.
  if (pos > 0) --pos;
  while (pos > 0) {
    --pos;
    if (endsToken(text, pos) || betweenCrLf(text, pos)) return std::min(pos + 2, text.size());
  }
  return 0;
}

std::size_t stepLeft(std::u32string_view text, std::size_t pos) {
  pos = std::min(pos, text.size());
  if (pos == 0) return 0;
  if (pos >= 2 && text[pos - 1] == U'\n' && text[pos - 2] == U'\r') return pos - 2;
  return pos - 1;
}

std::size_t stepRight(std::u32string_view text, std::size_t pos) {
  if (pos >= text.size()) return text.size();
  if (text[pos] == U'\r' && pos + 1 < text.size() && text[pos + 1] == U'\n') return pos + 2;
  return pos + 1;
}

// A position between CR and LF is no place for the caret: it goes before the CR.
static std::size_t settle(std::u32string_view text, std::size_t pos) {
  return betweenCrLf(text, pos) ? pos - 1 : pos;
}

// Example: an end character at 2 and caret 6 gives 4 from dingwei3, then 3 from stepLeft, the
// first character of the token.
std::size_t tokenLeft(std::u32string_view text, std::size_t caret) {
  return settle(text, stepLeft(text, dingwei3(text, caret)));
}

std::size_t tokenRight(std::u32string_view text, std::size_t caret) {
  // dingwei2 gives the end character (or LF), and the step right moves just past it.
  return settle(text, stepRight(text, dingwei2(text, caret)));
}

EditText backspace(const EditText& edit, bool notation) {
  const auto [from, to] = selectionRange(edit);
  // A one-character selection counts as a bare caret here, and the removed range always ends at
  // the caret. Starting the scan at from - 1 skips the token's own end character, so the whole
  // token goes. Example: end characters at 1 and 4 and caret 5 remove 2 to 5.
  if (notation && edit.selLength < 2 && from > 1) {
    // The token before the caret, prefixes and all.
    return removeRange(edit, dingwei(edit.text, from - 1), from);
  }
  if (to > from) return removeRange(edit, from, to);
  if (from == 0) return edit;
  // stepLeft makes a CR LF go as one.
  return removeRange(edit, stepLeft(edit.text, from), from);
}

EditText deleteForward(const EditText& edit, bool notation) {
  auto [from, to] = selectionRange(edit);
  // Any selection is removed as it stands in both modes; only a bare caret picks a range.
  if (to == from) {
    if (from >= edit.text.size()) return edit;
    if (!notation) {
      to = stepRight(edit.text, from);
    } else if (endsToken(edit.text, from)) {
      to = from + 1;
    } else {
      // Up to and including the end character or the line break.
      const std::size_t end = dingwei2(edit.text, from + 1);
      to = std::min(end + 1, edit.text.size());
    }
  }
  return removeRange(edit, from, to);
}

EditText snapToTokens(const EditText& edit) {
  const auto [from, to] = selectionRange(edit);
  const std::size_t start = dingwei(edit.text, from);
  // A range end inside a token snaps back to that token's start, which drops the cut token; an
  // empty selection collapses to the token start.
  std::size_t end = to == from ? start : dingwei(edit.text, to);
  end = std::max(end, start);
  EditText out = edit;
  out.caret = settle(edit.text, start);
  out.selLength = settle(edit.text, end) - out.caret;
  return out;
}

EditText replaceSelection(const EditText& edit, std::u32string_view text) {
  const auto [from, to] = selectionRange(edit);
  EditText out = edit;
  out.text.replace(from, to - from, text);
  // The caret goes after the inserted text.
  out.caret = from + text.size();
  out.selLength = 0;
  return out;
}

EditText typeChar(const EditText& edit, char32_t c) {
  // Backspace typed as a character always uses text mode; CR or LF goes in as CR LF, so the model
  // holds no lone breaks.
  if (c == U'\b') return backspace(edit, false);
  if (c == U'\r' || c == U'\n') return replaceSelection(edit, U"\r\n");
  return replaceSelection(edit, std::u32string_view(&c, 1));
}

std::u32string selectedText(const EditText& edit) {
  const auto [from, to] = selectionRange(edit);
  return edit.text.substr(from, to - from);
}

}  // namespace cantivo::editor::inline_editor
