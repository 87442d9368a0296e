/*
 * Checks ZhuanDiao, which moves the notes of numbered-notation text by m semitones and their
 * lengths by t steps, spelling raised notes with sharps or flats, and returns nothing when a note
 * has no rewrite. It also checks that the rewrite keeps the pitches that pitchesOf reads. The
 * note-entry state follows the last rewritten note and is left alone on failure. Further tests
 * cover the caret commands, which rewrite only the token before the caret, and the parsing of the
 * pitch-window step field.
 */
#include <gtest/gtest.h>

#include "core/code/utf.h"
#include "editor/transpose/zhuan_diao.h"

namespace cantivo::editor::transpose {
namespace {

using textcode::NoteEntryState;

std::string u8(std::u32string_view s) { return textcode::u32ToUtf8(s); }

// The state starts with note length 8 and octave base 59, the two fields the state tests read
// back, and each run gets a fresh accidental memory.
std::string run(std::u32string_view text, int m, int t, int spelling = NoteEntryState::kSharps) {
  NoteEntryState state{8, 59, spelling};
  AccidentalMemories memories;
  const auto out = ZhuanDiao(text, m, t, state, memories);
  return out ? u8(*out) : std::string("<none>");
}

TEST(ZhuanDiao, NotesMoveAndDurationsChange) {
  struct Case {
    std::u32string text;
    int m, t, spelling;
    const char* want;
  } cases[] = {
      {U"1 2 3", 2, 0, NoteEntryState::kSharps, "2 3 <4"},
      {U"1 2 3", 2, 0, NoteEntryState::kFlats, "2 3 >5"},
      {U"z1z2", 0, 1, 0, "12"},
      {U"1", 0, 1, 0, "1"},
      {U"c1", 0, -1, 0, "c1"},
      {U"1 2", 0, -1, 0, "z1 z2"},
      {U"<1 1/1", 1, 0, 0, "2 2/<1"},
      {U"9z7", 12, 0, 0, "<none>"},
      {U"Zz1", 12, 0, 0, "8zZ1"},
      {U"zX2", 0, 0, 0, "Xz2"},
      {U"z0 o", 0, 1, 0, "0 o"},
      // A dash keeps its length, and follows a duration change.
      {U"z1z:2", 0, 0, 0, "z1z:2"},
      {U"z1z:2", 0, 1, 0, "1:2"},
      // Accidentals end at every bar line and line break.
      {U"<1 1]1", 1, 0, 0, "2 2]<1"},
      {U"<1\r\n1", 1, 0, 0, "2\r\n<1"},
  };
  // Raising 3 by two semitones gives "<4" with sharps and ">5" with flats; "1" with t of 1 and
  // "c1" with t of -1 stay as they are, and "9z7" raised an octave has no rewrite.
  for (const Case& c : cases) EXPECT_EQ(run(c.text, c.m, c.t, c.spelling), c.want) << u8(c.text);
}

TEST(ZhuanDiao, RewrittenTextReadsBackAsTheSamePitches) {
  for (int spelling : {NoteEntryState::kSharps, NoteEntryState::kFlats}) {
    for (const std::u32string& text : {std::u32string(U"<1 2"), std::u32string(U"<1 2 <1 1 / 2 <2 3")}) {
      NoteEntryState state{8, 59, spelling};
      AccidentalMemories memories;
      const auto out = ZhuanDiao(text, 0, 0, state, memories);
      ASSERT_TRUE(out);
      // With m and t at 0, the rewrite may respell notes but must read back as the same pitches.
      EXPECT_EQ(pitchesOf(*out), pitchesOf(text)) << u8(text) << " -> " << u8(*out);
    }
  }
  EXPECT_EQ(pitchesOf(U"<1 1/1 0 8z1"), (std::vector<int>{61, 61, 60, -1, 72}));
}

TEST(ZhuanDiao, NoteEntryStateFollows) {
  NoteEntryState state{8, 59, 0};
  AccidentalMemories memories;
  ASSERT_TRUE(ZhuanDiao(U"z3", 12, 0, state, memories));
  // Raising "z3" an octave moves the octave base from 59 to 71 and takes the halved length, 8 to
  // 4.
  EXPECT_EQ(state.octaveBase, 71);
  EXPECT_EQ(state.noteLength, 4);
  // The octave base stays within range.
  state.octaveBase = 83;
  ASSERT_TRUE(ZhuanDiao(U"8z3", 12, 0, state, memories));
  // From 83 the octave base does not rise to 95.
  EXPECT_EQ(state.octaveBase, 83);
  // A failed rewrite leaves the state.
  state = {2, 47, 0};
  EXPECT_FALSE(ZhuanDiao(U"9z7", 12, 0, state, memories));
  EXPECT_EQ(state.octaveBase, 47);
  EXPECT_EQ(state.noteLength, 2);
}

TEST(ZhuanDiao, CaretCommandsRewriteTheTokenBeforeTheCaret) {
  NoteEntryState state{8, 59, 0};
  // Caret 4 sits after "z3"; the rewrite inserts "8", so the caret moves to 5.
  auto out = caretCommand({U"1 z3 5", 4, 0}, CaretCommand::kNoteUp, state);
  ASSERT_TRUE(out);
  EXPECT_EQ(u8(out->text), "1 8z3 5");
  EXPECT_EQ(out->caret, 5u);
  EXPECT_EQ(state.octaveBase, 71);
  out = caretCommand({U"B<z1 2", 4, 0}, CaretCommand::kNoteUpByStep, state);
  ASSERT_TRUE(out);
  // The whole token before the caret, "B<z1", is replaced by "z2", and the leading "B" is not
  // kept.
  EXPECT_EQ(u8(out->text), "z2 2");
  out = caretCommand({U"1 z3", 4, 0}, CaretCommand::kTimeDown, state);
  ASSERT_TRUE(out);
  EXPECT_EQ(u8(out->text), "1 x3");
  // Fails when the token has no rewrite, as with "9z7" raised an octave, or when nothing stands
  // before the caret.
  EXPECT_FALSE(caretCommand({U"9z7", 3, 0}, CaretCommand::kNoteUp, state));
  EXPECT_FALSE(caretCommand({U"1", 0, 0}, CaretCommand::kNoteUp, state));
  // Prefixes without their degree rewrite to nothing: the text and the state stay.
  state = {2, 47, 0};
  for (const CaretCommand c : {CaretCommand::kNoteUp, CaretCommand::kTimeUp, CaretCommand::kNoteDownByStep}) {
    // The token before caret 4 is "8z", prefixes with no degree.
    EXPECT_FALSE(caretCommand({U"1 8z1", 4, 0}, c, state));
    EXPECT_EQ(state.octaveBase, 47);
    EXPECT_EQ(state.noteLength, 2);
  }
}

TEST(PitchWindowMove, TakesTheWholePartOfAnyNumberThatFitsSixteenBits) {
  struct Case {
    const char* typed;
    int sign;
    std::optional<std::int16_t> want;
  } cases[] = {
      {"2", 1, 2},
      {" 12 ", -1, -12},
      {"2.7", 1, 2},
      {"-3.9", 1, -3},
      {"40", 1, 40},  // outside 1 to 12 still counts
      {"32767", 1, 32767},
      {"-32768", 1, -32768},
      {"32768", -1, -32768},
      {"-32768", -1, std::nullopt},  // turned up by the other button it no longer fits
      {"40000", 1, std::nullopt},
      {"1e10", 1, std::nullopt},
      {"-1e10", -1, std::nullopt},
      {"inf", 1, std::nullopt},
      {"nan", 1, std::nullopt},
      {"x", 1, std::nullopt},
      {"", 1, std::nullopt},
  };
  for (const Case& c : cases) {
    // The typed text is trimmed, cut toward zero and multiplied by sign, and the product must fit
    // int16: "32768" with sign -1 gives -32768, while "-32768" with sign -1 would give 32768.
    EXPECT_EQ(pitchWindowMove(c.typed, c.sign), c.want) << c.typed << " " << c.sign;
  }
}

}  // namespace
}  // namespace cantivo::editor::transpose
