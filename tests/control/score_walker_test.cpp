/*
 * Checks that ScoreWalker turns a normalised score into one NoteEvent per note. Pitch comes from
 * the degree, octave marks, accidentals and diao, and length in Parts comes from prefixes, dots,
 * dashes, ties and tuplets. The play helper normalises the score first, records every event the
 * sink receives, and walks with a stop callback that never asks to stop. The last tests call the
 * walker's static length and tie helpers directly.
 */
#include "control/score_walker.h"

#include "control/score_normaliser.h"

#include <gtest/gtest.h>

#include <vector>

namespace cantivo::control {
namespace {

// A plain quarter note comes out as 8 * k32 below, so every expected length is written in
// thirty-seconds.
constexpr Parts k32 = kPartsPer32nd;

struct Played {
    int pitch;
    int velocity;
    Parts length;
    bool operator==(const Played&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Played& p)
{
    return os << "{" << p.pitch << "," << p.velocity << "," << p.length << "}";
}

// Runs the score through normaliseScore before the walk, so the walker only ever sees the kept
// subset of characters.
std::vector<Played> play(const std::string& score, int diao = 0, int velocity = 100)
{
    std::vector<Played> out;
    ScoreWalker walker(diao, velocity, [&](const NoteEvent& e) {
        out.push_back({e.pitch, e.velocity, e.length});
        // Returning true lets the walk go on to the next note.
        return true;
    });
    // A walk that is neither stopped nor refused by the sink must report true.
    EXPECT_TRUE(walker.walk(normaliseScore(score), [] { return true; }));
    return out;
}

// Degrees 1 to 7 map to 60, 62, 64, 65, 67, 69, 71 plus diao. The QT, QY and QU groups split 3360
// parts as 1120 × 3, 672 × 5 and 480 × 7; the QU case holds 480 even with one note written.
TEST(ScoreWalker, Timeline)
{
    const struct {
        const char* score;
        int diao;
        std::vector<Played> notes;
    } cases[] = {
        {"", 0, {}},
        {"1", 0, {{60, 100, 8 * k32}}},
        {"1 z2;3:", 0, {{60, 100, 8 * k32}, {62, 100, 6 * k32}, {64, 100, 16 * k32}}},
        {"1234567", 0, {{60, 100, 8 * k32}, {62, 100, 8 * k32}, {64, 100, 8 * k32}, {65, 100, 8 * k32},
                        {67, 100, 8 * k32}, {69, 100, 8 * k32}, {71, 100, 8 * k32}}},
        {"1;;", 0, {{60, 100, 14 * k32}}},                // each dot half the one before
        {"1;;;", 0, {{60, 100, 15 * k32}}},
        {"x1'", 0, {{60, 100, 3 * k32}}},
        {"1::", 0, {{60, 100, 24 * k32}}},
        {"z1 2", 0, {{60, 100, 4 * k32}, {62, 100, 8 * k32}}},   // the prefix holds for one note
        {"z1;2;", 0, {{60, 100, 6 * k32}, {62, 100, 12 * k32}}}, // last returns to a quarter
        {"0", 5, {{65, 0, 8 * k32}}},                     // a rest sounds diao + 60 silently
        {"z0 1", 0, {{60, 0, 4 * k32}, {60, 100, 8 * k32}}},
        {"81 91 *1 (1", 0, {{72, 100, 8 * k32}, {84, 100, 8 * k32}, {48, 100, 8 * k32}, {36, 100, 8 * k32}}},
        {"<4 >7", 0, {{66, 100, 8 * k32}, {70, 100, 8 * k32}}},
        {"v1 b1 n1", 0, {{48, 100, 4 * k32}, {48, 100, 2 * k32}, {48, 100, k32}}},
        {"m1 ,1 .1", 0, {{36, 100, 4 * k32}, {36, 100, 2 * k32}, {36, 100, k32}}},
        {"8z1", 0, {{72, 100, 4 * k32}}},
        {"1", -3, {{57, 100, 8 * k32}}},
        {"Q1V1", 0, {{60, 100, 16 * k32}}},
        {"Q1V2", 0, {{60, 100, 8 * k32}, {62, 100, 8 * k32}}},
        {"Q1:V1;", 0, {{60, 100, 28 * k32}}},
        {"Q1 1 V1", 0, {{60, 100, 24 * k32}}},
        {"QT123V", 0, {{60, 100, 1120}, {62, 100, 1120}, {64, 100, 1120}}},
        // The closer stands before the group's last note, which keeps the tuplet length.
        {"QT12V3", 0, {{60, 100, 1120}, {62, 100, 1120}, {64, 100, 1120}}},
        {"QT12Vz3 4", 0, {{60, 100, 1120}, {62, 100, 1120}, {64, 100, 4 * k32}, {65, 100, 8 * k32}}},
        {"QTz1z2z3V", 0, {{60, 100, 1120}, {62, 100, 1120}, {64, 100, 1120}}},   // prefixes yield
        {"QY12345V", 0, {{60, 100, 672}, {62, 100, 672}, {64, 100, 672}, {65, 100, 672}, {67, 100, 672}}},
        {"QU1V", 0, {{60, 100, 480}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(play(c.score, c.diao), c.notes) << '"' << c.score << '"';
}

// With diao 60, degree 1 is 120. Three 9s add 72, giving 192, which the walker passes on
// unclamped; three ( marks subtract 72.
TEST(ScoreWalker, PitchesOutsideTheMidiRangeReachTheSink)
{
    const auto notes = play("9991 (((1", 60);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].pitch, 60 + 60 + 72);
    EXPECT_EQ(notes[1].pitch, 60 + 60 - 72);
}

// The first sink returns false on its second note, so the walk ends there and returns false. The
// second walker's stop callback answers true twice and then false, which also leaves two notes.
TEST(ScoreWalker, StopsWhenAskedOrWhenTheSinkRefuses)
{
    int notes = 0;
    ScoreWalker walker(0, 100, [&](const NoteEvent&) { return ++notes < 2; });
    EXPECT_FALSE(walker.walk("1234", [] { return true; }));
    EXPECT_EQ(notes, 2);

    int asked = 0;
    notes = 0;
    ScoreWalker stopped(0, 100, [&](const NoteEvent&) { return ++notes, true; });
    EXPECT_FALSE(stopped.walk("1234", [&] { return ++asked <= 2; }));
    EXPECT_EQ(notes, 2);
}

TEST(ScoreWalker, ExtendLengthConsumesOnlyDashesAndDots)
{
    Parts length = 8 * k32;
    // From position 1, ':' adds the base 8 * k32 and ';' adds 4 * k32, giving 20 * k32. The
    // returned 3 is the index of '2', where the walk resumes.
    EXPECT_EQ(ScoreWalker::ExtendLength("1:;2", 1, length, 8 * k32), 3u);
    EXPECT_EQ(length, 20 * k32);
    length = 4 * k32;
    // A digit right after the start consumes nothing, so the index and length come back unchanged.
    EXPECT_EQ(ScoreWalker::ExtendLength("12", 1, length, 4 * k32), 1u);
    EXPECT_EQ(length, 4 * k32);
}

// While a tie is open, each length is held back and 0 is returned. The closing note gets the whole
// sum, 100 + 50 + 25 = 175, and the state resets. Inside a tuplet the length passes through and
// the state is kept.
TEST(ScoreWalker, AccumulateTieStates)
{
    Parts accumulated = 0;
    TieState state = TieState::TieOpen;
    EXPECT_EQ(ScoreWalker::AccumulateTie(accumulated, 100, state), 0);
    EXPECT_EQ(ScoreWalker::AccumulateTie(accumulated, 50, state), 0);
    state = TieState::TieClosing;
    EXPECT_EQ(ScoreWalker::AccumulateTie(accumulated, 25, state), 175);
    EXPECT_EQ(state, TieState::None);
    state = TieState::TupletOpen;
    EXPECT_EQ(ScoreWalker::AccumulateTie(accumulated, 30, state), 30);
    EXPECT_EQ(state, TieState::TupletOpen);
}

} // namespace
} // namespace cantivo::control
