#include "midi/events/record_walk.h"

#include <gtest/gtest.h>

#include "event_test_support.h"

namespace cantivo::midi {
namespace {

using testing::scoreRecord;
using testing::voice0;
using testing::walk;

struct ListCase {
    const char32_t* text;
    int keyOffset;
    const char* list;  // voice 0's event list
};

class EventListTable : public ::testing::TestWithParam<ListCase> {};

TEST_P(EventListTable, WalksOneVoiceLine) {
    const ListCase& c = GetParam();
    EXPECT_EQ(voice0(c.text, c.keyOffset), c.list) << "text: " << ::testing::PrintToString(std::u32string(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Timing, EventListTable,
    ::testing::Values(
        ListCase{U"1 2 3 4", 0, "60,80;62,80;64,80;65,80;"},
        ListCase{U"1 2 3 4", 2, "62,80;64,80;66,80;67,80;"},  // key D (`diao` 3)
        ListCase{U"z1z2", 0, "60,40;62,40;"},
        ListCase{U"x1x2c3c4", 0, "60,20;62,20;64,10;65,10;"},
        ListCase{U"1;", 0, "60,120;"},
        ListCase{U"1;; 2", 0, "60,140;62,80;"},
        ListCase{U"1 : : :", 0, "60,320;"},  // dashes hold the note
        ListCase{U"1 0 2", 0, "60,80;0,80;62,80;"},
        ListCase{U"Tz1z2Vz3", 0, "60,26;62,26;64,28;"},  // the triplet ends on the quarter
        ListCase{U"q135w", 0, "60,0;64,0;67,80;"},
        ListCase{U"qz135w 2", 0, "60,0;64,0;67,40;62,80;"},
        // A length before "q" is not the chord's, as on the page; its octave mark is the first note's.
        ListCase{U"zq135w 2", 0, "60,0;64,0;67,80;62,80;"},
        ListCase{U"vq135w 2", 0, "48,0;64,0;67,80;62,80;"},
        ListCase{U"!z5@1 2", 0, "60,80;62,80;"},  // grace notes take no time and do not sound
        ListCase{U"1 2 / 3", 0, "60,80;62,80;64,80;"}));

INSTANTIATE_TEST_SUITE_P(
    Pitch, EventListTable,
    ::testing::Values(
        ListCase{U"<4 4", 0, "66,80;66,80;"},    // the sharp holds to the end of the bar
        ListCase{U"<4/4", 0, "66,80;65,80;"},    // a bar line ends it
        ListCase{U"<4 |4", 0, "66,80;65,80;"},   // a natural
        ListCase{U">7 7", 0, "70,80;70,80;"},
        ListCase{U"<4 84", 0, "66,80;77,80;"},   // another octave is another written pitch
        ListCase{U"m1 v1 81 91", 0, "36,40;48,40;72,80;84,80;"},
        ListCase{U"(1 *1 %1 ^1", 0, "36,80;48,80;48,80;36,80;"},
        // Out of range in key B: the previous note goes on.
        ListCase{U"1 97 1", 11, "71,160;71,80;"},
        ListCase{U"1 2 97 3", 11, "71,80;73,160;75,80;"},
        ListCase{U"1 (1 2", 0, "60,80;36,80;62,80;"}));

INSTANTIATE_TEST_SUITE_P(
    TiesAndSlurs, EventListTable,
    ::testing::Values(
        ListCase{U"Z1 V1", 0, "60,160;"},
        ListCase{U"Z1 2 V3", 0, "60,80;62,80;64,80;"},  // a slur sounds every note
        ListCase{U"Q1 R1 1", 0, "60,160;60,80;"},
        // A tuplet closed inside an open tie leaves the tie open.
        ListCase{U"Z1 Tz1z1Vz1 1 V1", 0, "60,320;"},
        ListCase{U"Tz1z2Vz3 Z3 V3", 0, "60,26;62,26;64,28;64,160;"},
        // A piece that ends one tie and opens the next is held: a chain sounds once.
        ListCase{U"Z1:::/VZ1:::/V1:::/", 0, "60,960;"},
        ListCase{U"z1Z1 VZ1 Vz1 2", 0, "60,40;60,200;62,80;"},
        ListCase{U"Z1 VZ1 V1 1", 0, "60,240;60,80;"},
        // A new tie on another pitch starts a note of its own.
        ListCase{U"Z1 VZ2 V2", 0, "60,80;62,160;"},
        // A closer without an open tie does not make the next tie a continuation.
        ListCase{U"1 VZ1 V1", 0, "60,80;60,160;"}));

INSTANTIATE_TEST_SUITE_P(
    RepeatsAndRests, EventListTable,
    ::testing::Values(
        // A multi-bar rest and a bar repeat are rests of their length: the next note is on time.
        ListCase{U"1 \u03BD 2", 0, "60,80;0,320;62,80;"},
        ListCase{U"1 \u250C 2", 0, "60,80;0,320;62,80;"},
        ListCase{U"1 2/\u250C/3", 0, "60,80;62,80;0,160;64,80;"}));

TEST(RecordToMidiEvents, SecondVoiceLineIsTheSecondVoice) {
    const MidiWalkState state = walk({scoreRecord(U"1 2\r\n3 4")});
    EXPECT_EQ(state.voices.list(0), "60,80;62,80;");
    EXPECT_EQ(state.voices.list(1), "64,80;65,80;");
}

TEST(RecordToMidiEvents, TiesBelongToTheirOwnVoice) {
    // The tie of the second voice does not hold the repeated note of the first.
    const MidiWalkState state = walk({scoreRecord(U"1 1\r\nZ1 V1")});
    EXPECT_EQ(state.voices.list(0), "60,80;60,80;");
    EXPECT_EQ(state.voices.list(1), "60,160;");
}

TEST(RecordToMidiEvents, RecordsFollowEachOtherWithoutAStepBetween) {
    const MidiWalkState state = walk({scoreRecord(U"1"), scoreRecord(U"2", 0, 2000)});
    EXPECT_EQ(state.voices.list(0), "60,80;62,80;");
}

TEST(RecordToMidiEvents, AChordAtARecordsEndDoesNotSoundAgainInTheNext) {
    const MidiWalkState state = walk({scoreRecord(U"q135w"), scoreRecord(U"1", 0, 2000)});
    EXPECT_EQ(state.voices.list(0), "60,0;64,0;67,80;60,80;");
}

TEST(RecordToMidiEvents, AVoiceSilentInARecordRestsThroughIt) {
    const MidiWalkState state = walk({scoreRecord(U"1\r\n2"), scoreRecord(U"3 4", 0, 2000), scoreRecord(U"5\r\n6", 0, 3000)});
    EXPECT_EQ(state.voices.list(0), "60,80;64,80;65,80;67,80;");
    // Voice 1 waits through the second record: its 160 steps.
    EXPECT_EQ(state.voices.list(1), "62,80;0,160;69,80;");
}

TEST(RecordToMidiEvents, AccidentalsCarryToTheNextRecordUntilCleared) {
    MidiWalkState state = walk({scoreRecord(U"<4"), scoreRecord(U"4", 0, 2000)});
    EXPECT_EQ(state.voices.list(0), "66,80;66,80;");
    state.pitch.clearAccidentals();  // a new page
    layout::testing::FixedMeasurer measurer;
    RecordToMidiEvents(scoreRecord(U"4", 1), {}, testing::plainSettings(), measurer, state);
    EXPECT_EQ(state.voices.list(0), "66,80;66,80;65,80;");
}

TEST(RecordToMidiEvents, ARecordTheLayoutCannotLayOutAddsNothing) {
    auto tooLarge = scoreRecord(U"5 6", 0, 1500);
    tooLarge.fields.fontSize = 61;
    auto thirtyTwoLines = scoreRecord(U"5 6", 0, 1500);
    for (int k = 1; k < 32; ++k) thirtyTwoLines.text += U"\r\n5 6";
    const std::string without = walk({scoreRecord(U"1"), scoreRecord(U"2", 0, 2000)}).voices.list(0);
    for (const WalkRecord& bad : {tooLarge, thirtyTwoLines}) {
        EXPECT_EQ(walk({scoreRecord(U"1"), bad, scoreRecord(U"2", 0, 2000)}).voices.list(0), without);
    }
}

TEST(RecordToMidiEvents, SkipsRowsThatAreNoScoreLine) {
    auto text = scoreRecord(U"1 2");
    text.note = false;
    auto tagged = scoreRecord(U"1 2");
    tagged.fields.bak = "BC";
    const MidiWalkState state = walk({text, tagged});
    EXPECT_EQ(state.voices.list(0), "");
    EXPECT_EQ(state.voices.counter(0), 0);
}

TEST(RecordToMidiEvents, PlayModeWritesOneCursorRecordPerStep) {
    auto record = scoreRecord(U"1 2", 3, 1200);
    const MidiWalkState state = walk({record}, 0, PlayWalkMode::Play);
    // Steps 0..160: the line ends at 160.
    ASSERT_EQ(state.cursor.size(), 161u);
    const PlayCursorRecord& first = state.cursor.front();
    EXPECT_EQ(first.y, 1200);
    EXPECT_EQ(first.h, 1600);
    EXPECT_EQ(first.page, 3);
    EXPECT_EQ(first.flag, 1);
    EXPECT_EQ(state.cursor[1].flag, 0);
    EXPECT_EQ(state.cursor[80].flag, 1);
    // The cursor moves right, and the line fills the record's width.
    for (std::size_t k = 1; k < state.cursor.size(); ++k) EXPECT_GE(state.cursor[k].x, state.cursor[k - 1].x);
    EXPECT_GE(first.x, 500);
    EXPECT_GT(state.cursor[80].x, first.x);
    EXPECT_LE(state.cursor.back().x, 9000);
}

TEST(RecordToMidiEvents, ExportModeWritesNoCursor) {
    EXPECT_TRUE(walk({scoreRecord(U"1 2")}).cursor.empty());
}

TEST(RecordToMidiEvents, VoiceLinesBeyondTheVoicesArePassedOver) {
    std::u32string text;
    for (int v = 0; v < kVoiceCount + 2; ++v) text += (v ? U"\r\n" : U"") + std::u32string(U"1");
    const MidiWalkState state = walk({scoreRecord(text)});
    EXPECT_EQ(state.voices.list(kVoiceCount - 1), "60,80;");
    EXPECT_EQ(state.voices.list(9), "60,80;");
}

}  // namespace
}  // namespace cantivo::midi
