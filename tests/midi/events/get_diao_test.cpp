/*
 * Checks PitchReader::GetDiao, which reads one group of notation for a voice and gives its MIDI
 * pitch, or a marker for no note, a hold or a rest. For a chord it also gives the zero-length
 * events of the notes before the last. The reader keeps accidentals and tie state per voice, and
 * applyTieRule turns a repeated pitch inside an open tie into a hold.
 */
#include "midi/events/get_diao.h"

#include <gtest/gtest.h>

namespace cantivo::midi {
namespace {

TEST(GetDiao, ReadsTheKindOfGroup) {
    PitchReader reader;
    EXPECT_EQ(reader.GetDiao(U"/", 0).pitch, Diao::kNoNote);
    EXPECT_EQ(reader.GetDiao(U" :", 0).pitch, Diao::kHold);
    EXPECT_EQ(reader.GetDiao(U"0", 0).pitch, Diao::kRest);
    EXPECT_EQ(reader.GetDiao(U"l", 0).pitch, Diao::kRest);
    EXPECT_EQ(reader.GetDiao(U"\u2190", 0).pitch, Diao::kRest);
    EXPECT_EQ(reader.GetDiao(U"5", 0).pitch, 67);
}

TEST(GetDiao, ChordPrefixHoldsAllButTheLastNote) {
    PitchReader reader;
    const Diao chord = reader.GetDiao(U"q1 <4 81w", 0);
    EXPECT_EQ(chord.pitch, 72);
    // Each note before the last is written into the prefix as pitch,0; and the group's pitch is
    // that of the last note, "81", an octave above 60.
    EXPECT_EQ(chord.chordPrefix, "60,0;66,0;");
    EXPECT_EQ(reader.GetDiao(U"1", 0).chordPrefix, "");
}

TEST(GetDiao, SkipsGraceGroupsAndTupletNumbers) {
    PitchReader reader;
    EXPECT_EQ(reader.GetDiao(U"!z5@T3Y#x7$", 0).pitch, Diao::kNoNote);
    // After the grace group, "2" reads as 62; in the line above, the grace group and the text
    // after it give no note.
    EXPECT_EQ(reader.GetDiao(U"!z5@2", 0).pitch, 62);
}

TEST(GetDiao, AccidentalsArePerVoice) {
    PitchReader reader;
    EXPECT_EQ(reader.GetDiao(U"<4", 0).pitch, 66);
    EXPECT_EQ(reader.GetDiao(U"4", 1).pitch, 65);
    EXPECT_EQ(reader.GetDiao(U"4", 0).pitch, 66);
    // The sharp is remembered for voice 0 on written pitch 65 as +1.
    EXPECT_EQ(reader.accidental(0, 65), 1);
}

TEST(GetDiao, KeyOffsetComesOnTop) {
    PitchReader reader;
    reader.setKeyOffset(11);
    // ">1" reads 59, one below 60, and the offset of 11 gives 70.
    EXPECT_EQ(reader.GetDiao(U">1", 0).pitch, 70);
}

TEST(GetDiao, TieRuleHoldsEqualPitchesUntilTheClose) {
    PitchReader reader;
    // The last argument is the pitch sounding before; "Z1" opens the tie and still sounds 60.
    int p = reader.applyTieRule(reader.GetDiao(U"Z1", 0).pitch, 0, 0);
    EXPECT_EQ(p, 60);
    EXPECT_EQ(reader.tieState(0), PitchReader::kTieOpen);
    EXPECT_EQ(reader.applyTieRule(reader.GetDiao(U"1", 0).pitch, 0, 60), Diao::kHold);
    // The closer "V1" is held too, and it leaves no tie open.
    EXPECT_EQ(reader.applyTieRule(reader.GetDiao(U"V1", 0).pitch, 0, 60), Diao::kHold);
    EXPECT_EQ(reader.tieState(0), PitchReader::kNoTie);
    // With the tie ended, the same pitch sounds again.
    EXPECT_EQ(reader.applyTieRule(reader.GetDiao(U"1", 0).pitch, 0, 60), 60);
}

TEST(GetDiao, ATupletCloserIsNoTieCloser) {
    PitchReader reader;
    reader.applyTieRule(reader.GetDiao(U"Z1", 0).pitch, 0, 0);
    // Opens a tuplet inside the open tie, so the next "V" closes the tuplet.
    reader.GetDiao(U"T3Yz2", 0);
    reader.GetDiao(U"Vz3", 0);
    EXPECT_EQ(reader.tieState(0), PitchReader::kTieOpen);
    // Without an open tuplet the same closer ends the tie.
    reader.GetDiao(U"V3", 0);
    // Read alone, the closer leaves the tie closing; in the test above, applyTieRule on the closer
    // left no tie.
    EXPECT_EQ(reader.tieState(0), PitchReader::kTieClosing);
}

}  // namespace
}  // namespace cantivo::midi
