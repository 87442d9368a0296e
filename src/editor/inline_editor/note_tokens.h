#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cantivo::editor::inline_editor {

// The characters that end a note token (75, the blank three times).
inline constexpr std::u32string_view NoteCharSet =
    U"123 456;/\u20AC\u2030\u03BB\u03BC\u250C\u03BD  70asiopAS\u03A0\u03A4DFIOqw<>:[!@#$%^&]{lL|}?"
    U"\""
    U"\u0391\u0392\u0394\u0395\u2190\u2191\u2192\u03A3\u03B1Pe\\"
    U"\u251C\u2524\u252C\u2534\u253C\u2550\u2551\u2552\u2553\u2554";
static_assert(NoteCharSet.size() == 75);

// The members of NoteCharSet that end a token without being a note.
inline constexpr std::u32string_view SideCharSet = U"<> as!@#$%^&;|";
static_assert(SideCharSet.size() == 14);

// True when the character occurs in the set (exact comparison).
constexpr bool isyinfu(char32_t c, std::u32string_view set) {
  return set.find(c) != std::u32string_view::npos;
}

// The text of the editor: positions count code points, a CR LF line break two of them.
struct EditText {
  std::u32string text;
  std::size_t caret = 0;      // 0 = before the first character
  std::size_t selLength = 0;  // the selection runs from the caret forward
  friend bool operator==(const EditText&, const EditText&) = default;
};

// True when the position stands between a CR and its LF.
bool betweenCrLf(std::u32string_view text, std::size_t pos);

// Caret back to the start of the current note token.
std::size_t dingwei(std::u32string_view text, std::size_t caret);
// Caret forward to the end character of the current token.
std::size_t dingwei2(std::u32string_view text, std::size_t caret);
// Caret back past the previous end character, one beyond where the caret belongs: the
// text box's own one-character step left ends the move.
std::size_t dingwei3(std::u32string_view text, std::size_t caret);

// One character step of the text box; a CR LF is stepped over whole.
std::size_t stepLeft(std::u32string_view text, std::size_t pos);
std::size_t stepRight(std::u32string_view text, std::size_t pos);

// Notation-mode moves of the arrow keys: to the start of the previous token, or just past
// the end character of the current one.
std::size_t tokenLeft(std::u32string_view text, std::size_t caret);
std::size_t tokenRight(std::u32string_view text, std::size_t caret);

// Backspace: in notation mode the whole token before the caret goes; otherwise the selection
// or the character (a line break whole) before the caret.
EditText backspace(const EditText& edit, bool notation);
// Delete: in notation mode the selection or the token after the caret up to its end
// character; in text mode the selection or the character after the caret.
EditText deleteForward(const EditText& edit, bool notation);
// A mouse selection widened to whole tokens: a token cut at the start is taken whole, one cut
// at the end is left out.
EditText snapToTokens(const EditText& edit);

// A typed character: replaces the selection or goes in at the caret; a backspace character
// (8) removes the selection or the character before the caret.
EditText typeChar(const EditText& edit, char32_t c);
// Text that replaces the selection at once, the caret after it.
EditText replaceSelection(const EditText& edit, std::u32string_view text);

// The selected text.
std::u32string selectedText(const EditText& edit);

}  // namespace cantivo::editor::inline_editor
