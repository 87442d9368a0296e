/*
 * Table-driven checks of the token editing helpers: backspace, forward delete, selection snapping
 * and arrow moves in notation and text mode. Further tests cover the three caret-stop helpers,
 * membership in the code character sets, and plain typing over a selection. Each EditCase names
 * its operation, the input text with caret and selection length, and the expected result. run()
 * maps the operation to one helper, so every case is checked the same way.
 */
#include <gtest/gtest.h>

#include "core/code/utf.h"
#include "editor/inline_editor/note_tokens.h"

namespace cantivo::editor::inline_editor {
namespace {

// Converts to UTF-8 so that failure messages print readable text.
std::string u8(std::u32string_view s) { return textcode::u32ToUtf8(s); }

enum class Op { kBackspaceNotation, kBackspaceText, kDeleteNotation, kDeleteText, kSnap, kLeft, kRight };

struct EditCase {
  const char* name;
  Op op;
  std::u32string text;
  std::size_t caret;
  std::size_t sel;
  std::u32string wantText;
  std::size_t wantCaret;
  std::size_t wantSel;
};

// The arrow helpers return only a caret, so their cases expect the text unchanged and a selection
// of 0.
EditText run(Op op, const EditText& in) {
  switch (op) {
    case Op::kBackspaceNotation: return backspace(in, true);
    case Op::kBackspaceText: return backspace(in, false);
    case Op::kDeleteNotation: return deleteForward(in, true);
    case Op::kDeleteText: return deleteForward(in, false);
    case Op::kSnap: return snapToTokens(in);
    case Op::kLeft: return {in.text, tokenLeft(in.text, in.caret), 0};
    case Op::kRight: return {in.text, tokenRight(in.text, in.caret), 0};
  }
  // Reached only for a value outside the enumerators.
  return in;
}

TEST(NoteTokens, EditsWorkOnWholeTokens) {
  // Two worked cases: in "1 8z3" with the caret at 5, the whole "8z3" goes back to the space,
  // leaving "1 " with the caret at 2; in "1 2\r\n3" with the caret at 5, just after the LF, the
  // whole CR LF goes, joining the lines as "1 23" with the caret at 3.
  const EditCase cases[] = {
      // Backspace takes the token before the caret; the accidental is a token of its own.
      {"accidental kept", Op::kBackspaceNotation, U"B<z1", 4, 0, U"B<", 2, 0},
      {"last note", Op::kBackspaceNotation, U"z1z2", 4, 0, U"z1", 2, 0},
      {"octave and duration", Op::kBackspaceNotation, U"1 8z3", 5, 0, U"1 ", 2, 0},
      {"caret after the first character", Op::kBackspaceNotation, U"z1", 1, 0, U"1", 0, 0},
      {"line start joins the lines", Op::kBackspaceNotation, U"1 2\r\n3", 5, 0, U"1 23", 3, 0},
      {"selection of two goes as it is", Op::kBackspaceNotation, U"z1z2", 0, 2, U"z2", 0, 0},
      {"text mode one character", Op::kBackspaceText, U"z1z2", 4, 0, U"z1z", 3, 0},
      {"text mode line break whole", Op::kBackspaceText, U"ab\r\ncd", 4, 0, U"abcd", 2, 0},
      {"at the start nothing", Op::kBackspaceText, U"ab", 0, 0, U"ab", 0, 0},
      // Delete takes the token after the caret up to its end character.
      {"token after", Op::kDeleteNotation, U"z1z2", 0, 0, U"z2", 0, 0},
      {"end character alone", Op::kDeleteNotation, U"1 2", 0, 0, U" 2", 0, 0},
      {"line break", Op::kDeleteNotation, U"1\r\n2", 1, 0, U"12", 1, 0},
      {"prefixes and the line break after them", Op::kDeleteNotation, U"1 z\r\n2", 2, 0, U"1 2", 2, 0},
      {"selection as it is", Op::kDeleteNotation, U"z1z2", 1, 2, U"z2", 1, 0},
      {"at the end nothing", Op::kDeleteNotation, U"z1", 2, 0, U"z1", 2, 0},
      {"text mode one character", Op::kDeleteText, U"z1z2", 0, 0, U"1z2", 0, 0},
      {"text mode line break whole", Op::kDeleteText, U"a\r\nb", 1, 0, U"ab", 1, 0},
      // Mouse selections snap to whole tokens.
      {"start widened", Op::kSnap, U"8z1 2", 1, 3, U"8z1 2", 0, 4},
      {"cut token at the end left out", Op::kSnap, U"z1z2", 0, 3, U"z1z2", 0, 2},
      {"click goes to the token start", Op::kSnap, U"z1z2", 3, 0, U"z1z2", 2, 0},
      {"second line", Op::kSnap, U"1\r\nz2", 4, 1, U"1\r\nz2", 3, 2},
      // Arrow keys.
      {"left to the previous token", Op::kLeft, U"z1z2", 4, 0, U"z1z2", 2, 0},
      {"left from inside a token to its start", Op::kLeft, U"z1z2", 3, 0, U"z1z2", 2, 0},
      {"left at the start", Op::kLeft, U"z1", 0, 0, U"z1", 0, 0},
      {"left from a line start to the line end", Op::kLeft, U"1\r\n2", 3, 0, U"1\r\n2", 1, 0},
      {"right past the end character", Op::kRight, U"z1z2", 0, 0, U"z1z2", 2, 0},
      {"right to the next line", Op::kRight, U"1\r\n2", 1, 0, U"1\r\n2", 3, 0},
      {"right at the end", Op::kRight, U"z1", 2, 0, U"z1", 2, 0},
  };
  for (const EditCase& c : cases) {
    std::u32string want = c.wantText;
    // "\n" alone in a wanted text stands for CR LF.
    if (want.find(U'\r') == std::u32string::npos) {
      // The search resumes at at + 2 because the inserted CR has pushed that LF to at + 1.
      for (std::size_t at = want.find(U'\n'); at != std::u32string::npos; at = want.find(U'\n', at + 2)) {
        want.insert(at, 1, U'\r');
      }
    }
    // Caret and selection are compared as well as the text, since several cases only move them.
    const EditText out = run(c.op, {c.text, c.caret, c.sel});
    EXPECT_EQ(u8(out.text), u8(want)) << c.name;
    EXPECT_EQ(out.caret, c.wantCaret) << c.name;
    EXPECT_EQ(out.selLength, c.wantSel) << c.name;
  }
}

TEST(NoteTokens, CaretMovesStopAtEndCharactersAndLineBreaks) {
  // In "z1z2" dingwei2 from 0 gives 1, the index of the '1' itself, whereas tokenRight from the
  // same place goes to 2, past it.
  EXPECT_EQ(dingwei(U"B<z1", 3), 2u);
  EXPECT_EQ(dingwei(U"8z1", 2), 0u);       // no end character before: the start
  EXPECT_EQ(dingwei(U"1\r\nz2", 4), 3u);   // stops at the line start
  EXPECT_EQ(dingwei2(U"z1z2", 0), 1u);
  EXPECT_EQ(dingwei2(U"zz", 0), 2u);       // no end character: the end of the text
  EXPECT_EQ(dingwei2(U"z\r\n1", 0), 2u);   // between CR and LF
  EXPECT_EQ(dingwei3(U"z1z2", 4), 3u);     // one past, for the text box's own step left
  EXPECT_EQ(dingwei3(U"z1", 1), 0u);
}

TEST(NoteTokens, CharacterSetsHoldTheCodeCharacters) {
  // Every character in this string is expected in NoteCharSet; the next loop expects letters, 8,
  // 9, CR, LF and '*' to be outside it.
  for (char32_t c : std::u32string_view(U"1234567 0;/:lL|}?\"\u03A3\u2190\u251C\u2554")) {
    EXPECT_TRUE(isyinfu(c, NoteCharSet)) << u8(std::u32string(1, c));
  }
  for (char32_t c : std::u32string_view(U"89zxcZVQRTrty\r\n*")) {
    EXPECT_FALSE(isyinfu(c, NoteCharSet)) << u8(std::u32string(1, c));
  }
  // Every member of SideCharSet is also in NoteCharSet, but not the other way round, as '1' shows.
  for (char32_t c : SideCharSet) EXPECT_TRUE(isyinfu(c, NoteCharSet));
  EXPECT_FALSE(isyinfu(U'1', SideCharSet));
  // Case matters: "L" ends a token, "l" too, but "S" and "s" are different members.
  EXPECT_TRUE(isyinfu(U'S', NoteCharSet));
  EXPECT_FALSE(isyinfu(U'S', SideCharSet));
}

TEST(NoteTokens, TypedCharactersReplaceTheSelection) {
  EditText edit{U"z1z2", 2, 2, };
  // The selection of 2 at caret 2 is "z2", so '3' replaces it and the caret ends up after the '3'.
  edit = typeChar(edit, U'3');
  EXPECT_EQ(u8(edit.text), "z13");
  EXPECT_EQ(edit.caret, 3u);
  // With no selection, '\b' deletes the one character before the caret.
  edit = typeChar(edit, U'\b');
  EXPECT_EQ(u8(edit.text), "z1");
  // '\r' inserts a full CR LF and the caret moves past both: 2 + 2 = 4.
  edit = typeChar(edit, U'\r');
  EXPECT_EQ(u8(edit.text), "z1\r\n");
  EXPECT_EQ(edit.caret, 4u);
  // The selected "1" is replaced by "q", and the caret lands after the inserted text, at 2.
  edit = replaceSelection({U"a1b", 1, 1}, U"q");
  EXPECT_EQ(u8(edit.text), "aqb");
  EXPECT_EQ(edit.caret, 2u);
  // selectedText returns the characters from the caret for selLength characters: positions 1 to 4
  // of "8z1 2".
  EXPECT_EQ(u8(selectedText({U"8z1 2", 1, 3})), "z1 ");
}

}  // namespace
}  // namespace cantivo::editor::inline_editor
