#include <gtest/gtest.h>

#include "core/code/utf.h"
#include "editor/transpose/zhuan_diao.h"
#include "event_test_support.h"

namespace cantivo::midi {
namespace {

std::string voiceLists(const std::u32string& text, int keyOffset) {
  const MidiWalkState state = testing::walk({testing::scoreRecord(text)}, keyOffset);
  return state.voices.list(0) + " | " + state.voices.list(1);
}

// A transposed score line plays every note m semitones higher or lower with the same rhythm,
// exactly as the untransposed line plays in a key m semitones away.
TEST(TransposedPlayback, PlaysEveryNoteMovedByTheStepWithTheSameRhythm) {
  const std::u32string texts[] = {
      U"1 2 3 4 / 5 6 7 1",
      U"<1 1/1 2",
      // The walk ends accidentals at every bar-line character, not only at "/".
      U"<1 1]1 2",
      U"<4 4?4 4",
      // Each voice line keeps its own accidentals.
      U"<1 2\r\n1 2",
      U"1 <2\r\n2 1",
      // A duration letter before a dash belongs to the dash.
      U"1 z:1 2",
      U"2 x:x:z3",
  };
  for (const std::u32string& text : texts) {
    for (const int m : {1, 2, -3}) {
      for (const int spelling : {textcode::NoteEntryState::kSharps, textcode::NoteEntryState::kFlats}) {
        textcode::NoteEntryState state{8, 59, spelling};
        editor::transpose::AccidentalMemories memories;
        const auto out = editor::transpose::ZhuanDiao(text, m, 0, state, memories);
        ASSERT_TRUE(out) << textcode::u32ToUtf8(text);
        EXPECT_EQ(voiceLists(*out, 0), voiceLists(text, m))
            << textcode::u32ToUtf8(text) << " by " << m << " -> " << textcode::u32ToUtf8(*out);
      }
    }
  }
}

}  // namespace
}  // namespace cantivo::midi
