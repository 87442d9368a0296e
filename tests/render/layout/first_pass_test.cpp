#include "render/layout/first_pass.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fixed_measurer.h"

namespace cantivo::layout {
namespace {

using testing::FixedMeasurer;
using testing::headPositions;
using testing::inputFor;
using testing::slotWith;

struct GridCase {
    const char32_t* text;
    std::vector<long> heads;  // grid positions of the note heads of line 0
    long barAt;               // position of the slot holding the first counted bar line, -1 none
    long endPosition;
};

class GridTable : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridTable, PlacesNotesOnTheTimeGrid) {
    const GridCase& c = GetParam();
    FixedMeasurer measurer;
    const FirstPass pass = runFirstPass(inputFor(c.text), measurer);
    EXPECT_EQ(headPositions(pass), c.heads);
    const Slot* bar = slotWith(pass, 0, marker::kBarGroup);
    EXPECT_EQ(bar ? bar->gridUnits : -1, c.barAt);
    EXPECT_EQ(pass.endPosition, c.endPosition);
}

INSTANTIATE_TEST_SUITE_P(
    Durations, GridTable,
    ::testing::Values(
        // Bar lines are written "/": "|" is the natural sign of the code.
        GridCase{U"1 2 3 4 /", {0, 80, 160, 240}, 320, 400},
        GridCase{U"1;; 2", {0, 140}, -1, 300},            // two dots: 8 + 4 + 2
        GridCase{U"c1; 2", {0, 10}, -1, 170},             // the dot on a 32nd adds nothing
        GridCase{U"z1;;; 2", {0, 70}, -1, 230},           // the third dot on an eighth adds nothing
        GridCase{U"v1 b2 n3 4", {0, 40, 60, 70}, -1, 230},  // combined octave letters keep their length
        GridCase{U"Tz1z2Vz3 1", {0, 26, 52, 80}, -1, 240},  // triplet, then rounded to a quarter
        GridCase{U"Tz1Vz2 1", {0, 60, 120}, -1, 280},       // duplet of eighths: 60 each
        // The tuplet rounds from its own start, not from 0.
        GridCase{U"x1 Tx1x2x3x4Vx5 1", {0, 20, 36, 52, 68, 84, 100}, -1, 260},
        GridCase{U"Tz1z2i\u252CVz3 1", {0, 26, 52, 80}, -1, 240},  // explicit normal count 2
        GridCase{U"Ti\u252Cz1Vz2 1", {0, 26, 60}, -1, 220},          // explicit count on a duplet: 2/3, to 60
        GridCase{U"Tx1x2x3x4Vx5 1", {0, 16, 32, 48, 64, 80}, -1, 240},
        GridCase{U"Ti\u2534x1x2x3x4Vx5 1", {0, 12, 24, 36, 48, 60}, -1, 220},  // 5 in the time of 3
        GridCase{U"q1 3 5w 2", {0, 80}, -1, 240},         // a chord is one slot
        GridCase{U"qz1 3 5w 2", {0, 40}, -1, 200},        // the chord takes its first prefix
        GridCase{U"zq1 3w 2", {0, 80}, -1, 240},          // a prefix before "q" does not count
        GridCase{U"1 2 / 3", {0, 80, 160}, 160, 320},
        GridCase{U"/ 1 /", {0}, 80, 160},                 // a leading bar line ends no bar
        GridCase{U"!z1z2@1 2", {0, 80}, -1, 240},         // grace notes take no time
        GridCase{U"1#z2$ 2", {0, 80}, -1, 240},
        GridCase{U"\u03BD 1", {320}, -1, 480},            // a multi-bar rest lasts a whole note
        GridCase{U"", {}, -1, 80}));

TEST(FirstPass, ChordIsOneSlotWithItsNotesAndGaps) {
    FixedMeasurer measurer;
    const FirstPass pass = runFirstPass(inputFor(U"q*1 3 85w q1 *3w"), measurer);
    const auto& lineSlots = pass.lines[0].slotList.all();
    ASSERT_EQ(headPositions(pass), (std::vector<long>{0, 80}));
    const Slot& first = *pass.lines[0].slotList.find(0);
    ASSERT_EQ(first.chords.size(), 1u);
    // Dots above the third note open the gap above it; dots below the first note open none.
    EXPECT_EQ(first.chords[0][0], 0);
    EXPECT_EQ(first.chords[0][2], 1);
    EXPECT_NE(first.text.find(U"q"), std::u32string::npos);
    EXPECT_NE(first.text.find(U"85"), std::u32string::npos);
    EXPECT_NE(first.text.find(U'w'), std::u32string::npos);
    const Slot& second = *pass.lines[0].slotList.find(80);
    ASSERT_EQ(second.chords.size(), 1u);
    // Dots below the second note open the gap above the first.
    EXPECT_EQ(second.chords[0][0], 1);
    EXPECT_EQ(lineSlots.size(), 2u);  // two chords; the line end holds nothing
}

TEST(FirstPass, BarRepeatSitsInTheMiddleOfAPreviousBarsSpan) {
    FixedMeasurer measurer;
    const FirstPass pass = runFirstPass(inputFor(U"1 2 / \u250C /"), measurer);
    const Slot* repeat = slotWith(pass, 0, U'\u250C');
    ASSERT_NE(repeat, nullptr);
    EXPECT_EQ(repeat->gridUnits, 240);  // bar of a half note from 160: its middle
    EXPECT_EQ(repeat->text.front(), U'\u250C');
    EXPECT_EQ(repeat->noteHeads, 0);
    ASSERT_NE(pass.lines[0].slotList.find(320), nullptr);
    EXPECT_NE(pass.lines[0].slotList.find(320)->text.find(marker::kBarGroup), std::u32string::npos);
    EXPECT_EQ(pass.barCount, 2);
    // The first bar is two slots of 50 + 540 twips. The repeat's slot is its own blanks and bar
    // line (140) and the spacing of the note before it (540), less a digit (100), plus that bar.
    double repeatUnits = 0, firstBarUnits = 0;
    for (long p = 0; p < 160; ++p) firstBarUnits += pass.grid.unitWidth[p];
    for (long p = 160; p < 320; ++p) repeatUnits += pass.grid.unitWidth[p];
    EXPECT_NEAR(firstBarUnits, 1180, 1e-6);
    EXPECT_NEAR(repeatUnits + pass.grid.leadIn[160], 140 + 540 - 100 + 1180, 1e-6);
}

TEST(FirstPass, BarRepeatAfterAnEmptyBarLastsA32nd) {
    FixedMeasurer measurer;
    // "K" is content without time, so the second bar line ends an empty bar.
    const FirstPass pass = runFirstPass(inputFor(U"1 / K / \u250C 2"), measurer);
    EXPECT_EQ(headPositions(pass), (std::vector<long>{0, 90}));
    EXPECT_EQ(slotWith(pass, 0, U'\u250C')->gridUnits, 85);
    // Bar lines that follow each other make one group and end no empty bar.
    const FirstPass group = runFirstPass(inputFor(U"1 2 / / \u250C 2"), measurer);
    EXPECT_EQ(headPositions(group), (std::vector<long>{0, 80, 320}));
}

TEST(FirstPass, LeadInIsTheWidestInFrontOfANoteOverAllLines) {
    FixedMeasurer measurer;
    const FirstPass pass = runFirstPass(inputFor(U"<1 2\r\n1 <2"), measurer);
    EXPECT_EQ(pass.grid.leadIn[0], 60);
    EXPECT_EQ(pass.grid.leadIn[80], 60);
    // The blank after a note belongs to its slot, not to the next note's lead-in.
    const FirstPass single = runFirstPass(inputFor(U"1 2"), measurer);
    EXPECT_EQ(single.grid.leadIn[80], 0);
}

TEST(FirstPass, PreBarAndBarWidthsAtTheBarPosition) {
    FixedMeasurer measurer;
    const FirstPass pass = runFirstPass(inputFor(U"1 2/ 3"), measurer);
    EXPECT_EQ(pass.grid.barWidth[160], 40);
    EXPECT_EQ(pass.grid.preBarWidth[160], 0);
    // The bar glyph and the blank after it stand in front of the next note head.
    EXPECT_EQ(pass.grid.leadIn[160], 90);
}

TEST(FirstPass, GraceGroupWidthIsMeasuredAtTwoThirdsSize) {
    FixedMeasurer measurer;
    const FirstPass pass = runFirstPass(inputFor(U"!z3@2"), measurer);
    // "3" at two thirds of 16 points; the closing "@" does not count.
    EXPECT_EQ(pass.grid.leadIn[0], 67);
}

TEST(FirstPass, BarCountsAndTheReferenceLine) {
    FixedMeasurer measurer;
    const FirstPass pass = runFirstPass(inputFor(U"1 / 2\r\n1 / 2 / 3 /\r\n1 / 2 / 3"), measurer);
    ASSERT_EQ(pass.lines.size(), 3u);
    EXPECT_EQ(pass.lines[0].barCount, 2);
    EXPECT_EQ(pass.lines[1].barCount, 3);
    EXPECT_EQ(pass.lines[2].barCount, 3);
    EXPECT_EQ(pass.barCount, 3);
    EXPECT_EQ(pass.referenceLine, 1);
    EXPECT_EQ(pass.leftTwips, 130);  // room for the bracket of several lines
}

TEST(FirstPass, LineTailEndsOnAQuarter) {
    FixedMeasurer measurer;
    // The triplet of 16ths lasts 39 units; the tail would end at 79 + 80 without the correction.
    const FirstPass pass = runFirstPass(inputFor(U"Tx1x2Vx3 Tx1x2Vx3"), measurer);
    EXPECT_EQ(pass.lines[0].endPosition % 80, 0);
}

TEST(FirstPass, VoiceLinesAlignTheirTimePositions) {
    FixedMeasurer measurer;
    const FirstPass pass = runFirstPass(inputFor(U"1 2 3 4 /\r\nz1z1z1z1z1z1z1z1 /"), measurer);
    EXPECT_EQ(headPositions(pass, 0), (std::vector<long>{0, 80, 160, 240}));
    EXPECT_EQ(headPositions(pass, 1), (std::vector<long>{0, 40, 80, 120, 160, 200, 240, 280}));
}

// --- faults that would end the record, and text that must not confuse the markers ---

TEST(FirstPass, TypedMarkerCharactersAreOrdinaryGlyphs) {
    FixedMeasurer measurer;
    const std::u32string text = U"1\u4E1C2 \u7EBF3 \u9F50\u59CB4 /";
    const FirstPass pass = runFirstPass(inputFor(text), measurer);
    ASSERT_EQ(pass.lines.size(), 1u);
    EXPECT_EQ(headPositions(pass), (std::vector<long>{0, 80, 160, 240}));
    EXPECT_EQ(pass.barCount, 1);
    EXPECT_NE(pass.lines[0].slotList.find(80)->text.find(U'\u4E1C'), std::u32string::npos);
    // A typed line-end character does not cut the tuplet short.
    const FirstPass tuplet = runFirstPass(inputFor(U"Tz1\u4E1Cz2Vz3 1"), measurer);
    EXPECT_EQ(headPositions(tuplet), (std::vector<long>{0, 26, 52, 80}));
}

TEST(FirstPass, StateOfOneVoiceLineDoesNotLeakIntoTheNext) {
    FixedMeasurer measurer;
    // An unclosed tuplet, a continued arc and a pending prefix in line 0.
    const FirstPass pass = runFirstPass(inputFor(U"X1 T2 3 4 z\r\n1 2"), measurer);
    ASSERT_EQ(pass.lines.size(), 2u);
    EXPECT_EQ(headPositions(pass, 1), (std::vector<long>{0, 80}));
    for (const Slot& slot : pass.lines[1].slotList.all()) {
        EXPECT_EQ(slot.text.find(U'X'), std::u32string::npos);
        EXPECT_EQ(slot.text.find(U'T'), std::u32string::npos);
        EXPECT_EQ(slot.text.find(U'z'), std::u32string::npos);
    }
}

TEST(FirstPass, UnclosedGroupsTakeTheRestOfTheRecord) {
    FixedMeasurer measurer;
    const FirstPass grace = runFirstPass(inputFor(U"1 !2 3\r\n4 5"), measurer);
    EXPECT_EQ(grace.lines.size(), 1u);
    EXPECT_EQ(headPositions(grace), (std::vector<long>{0}));
    const FirstPass chord = runFirstPass(inputFor(U"1 q2 3\r\n4 5"), measurer);
    EXPECT_EQ(chord.lines.size(), 1u);
    EXPECT_EQ(headPositions(chord), (std::vector<long>{0, 80}));
}

TEST(FirstPass, AFontSizeOutsideOneToSixtyEndsThePass) {
    FixedMeasurer measurer;
    const struct {
        double fontSize;
        const char* exp;
        bool failed;
    } cases[] = {{60.9, "0,", false}, {1, "0,", false},      {61, "0,", true},
                 {0, "0,", true},     {16, "0,,,,|61,", true}, {16, "0,,,,60|1|-3,", true}};
    for (const auto& c : cases) {
        auto in = inputFor(U"1 2\r\n1 2\r\n1 2");
        in.record.fontSize = c.fontSize;
        in.record.exp = c.exp;
        EXPECT_EQ(runFirstPass(in, measurer).failed, c.failed) << c.fontSize << " " << c.exp;
    }
}

TEST(FirstPass, VoiceSizesComeFromTheRecordOrItsLineEntries) {
    FixedMeasurer measurer;
    auto in = inputFor(U"1\r\n1");
    in.record.fontSize = 16.7;
    in.record.exp = "0,,,,|12,";
    const FirstPass pass = runFirstPass(in, measurer);
    EXPECT_EQ(pass.lines[0].font.sizePoints, 16);  // the whole part of `fs`
    EXPECT_EQ(pass.lines[1].font.sizePoints, 12);
    EXPECT_EQ(pass.lines[1].noteUnitTwips, 7 * 15);
}

TEST(FirstPass, ALineLongerThanTheGridEndsThePass) {
    FixedMeasurer measurer;
    std::u32string quarters;
    for (int k = 0; k < 125; ++k) quarters += U"1 ";  // the grid's 10000 units exactly
    EXPECT_FALSE(runFirstPass(inputFor(quarters), measurer).failed);
    EXPECT_TRUE(runFirstPass(inputFor(quarters + U"1"), measurer).failed);
    std::u32string rests;
    for (int k = 0; k < 60; ++k) rests += U"\u03BD ";  // 60 whole notes: 19200 units
    EXPECT_TRUE(runFirstPass(inputFor(U"1 2\r\n" + rests), measurer).failed);
}

TEST(FirstPass, RepeatsOfRepeatsEndThePassWithinTheGrid) {
    FixedMeasurer measurer;
    std::u32string text = U"1 1 1 1 |";
    for (int k = 0; k < 30; ++k) text += U"\u250C\u250C|";  // each bar twice the one before
    const FirstPass pass = runFirstPass(inputFor(text), measurer);
    EXPECT_TRUE(pass.failed);
    EXPECT_LT(pass.grid.size(), 20000u);
}

TEST(FirstPass, AThirtySecondVoiceLineEndsThePass) {
    FixedMeasurer measurer;
    std::u32string text = U"1 2";
    for (int k = 1; k < 31; ++k) text += U"\r\n1 2";
    const FirstPass full = runFirstPass(inputFor(text), measurer);
    EXPECT_FALSE(full.failed);
    EXPECT_EQ(full.lines.size(), kMaxVoiceLines);
    EXPECT_TRUE(runFirstPass(inputFor(text + U"\r\n1 2"), measurer).failed);
}

TEST(FirstPass, AChordOfMoreThanTwentyNotesEndsThePass) {
    FixedMeasurer measurer;
    std::u32string twenty = U"q";
    for (int k = 0; k < 20; ++k) twenty += U"8*1";
    const FirstPass pass = runFirstPass(inputFor(twenty + U"w 2"), measurer);
    ASSERT_FALSE(pass.failed);
    EXPECT_EQ(headPositions(pass), (std::vector<long>{0, 80}));
    const Slot& chord = *pass.lines[0].slotList.find(0);
    ASSERT_EQ(chord.chords.size(), 1u);
    for (auto gap : chord.chords[0]) EXPECT_EQ(gap, 1);
    EXPECT_TRUE(runFirstPass(inputFor(twenty + U"8*1w 2"), measurer).failed);
}

TEST(FirstPass, ArbitraryTextNeverBreaksThePass) {
    FixedMeasurer measurer;
    const std::u32string alphabet =
        U"12345670:ol\u250C\u03A3\u03BD zxcvbnm,.89*(;<>|?{/\u20AC\u03BC[]\"qw!@#$ZQVRTXW\u03B8i\u252C\u2524rtyY"
        U"\\PeABDFpOKL\r\n\u4E1C\u7EBF";
    unsigned seed = 12345;
    for (int round = 0; round < 300; ++round) {
        std::u32string text;
        const int length = 1 + static_cast<int>(seed % 120);
        for (int k = 0; k < length; ++k) {
            seed = seed * 1103515245u + 12345u;
            text += alphabet[(seed >> 16) % alphabet.size()];
        }
        auto in = inputFor(text);
        // Every third round in equal bars, every other with lyrics measured under it.
        in.settings.allBarEquallySplit = round % 3 == 0;
        in.settings.wordAutoWidth = round % 2 == 0;
        const std::vector<PageRecordView> lyrics = {{kLyricLayer, 1100, text, {}}};
        in.following = lyrics;
        const ScoreLineLayout layout = layoutScoreLine(in, measurer);
        for (double unit : layout.pass.grid.unitWidth) ASSERT_TRUE(std::isfinite(unit));
        ASSERT_FALSE(layout.pass.lines.empty());
        ASSERT_LE(layout.pass.lines.size(), kMaxVoiceLines);
        ASSERT_GE(layout.pass.grid.size(), static_cast<std::size_t>(layout.pass.endPosition) + 1);
        for (const auto& line : layout.pass.lines) {
            for (const Slot& slot : line.slotList.all()) ASSERT_LE(slot.gridUnits, kMaxGridPosition);
        }
    }
}

}  // namespace
}  // namespace cantivo::layout
