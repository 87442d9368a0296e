/*
 * Checks readScore, which turns a score's text into voice lines of tokens, one line per CR LF
 * separated line unless a chord or grace group is left open. Each note or chord token carries its
 * length in 32nds (len32) and its start on a grid of ten steps per 32nd, so four quarters of 8 end
 * at 320. The helpers below keep only the tokens that take time. The cases cover prefixes, dots,
 * beams, tuplets, chords, bar repeats, grace groups, arcs, visibility and the bar count.
 */
#include "core/code/score_reader.h"

#include "core/code/char_classes.h"

#include <gtest/gtest.h>

namespace cantivo::textcode {
namespace {

// Keeps only Note and Chord tokens, the ones that advance time, so that bar lines, grace groups
// and other marks do not shift the indexes the tests compare.
std::vector<Token> timeTokens(const VoiceLine& line) {
    std::vector<Token> out;
    for (const Token& t : line.tokens) {
        if (t.kind == TokenKind::Note || t.kind == TokenKind::Chord) out.push_back(t);
    }
    return out;
}

// Expects the text to form exactly one voice line. If none comes back, it returns an empty list
// instead of indexing an empty vector, so the calling test fails on its own checks rather than
// crashing.
std::vector<Token> onlyLine(std::u32string_view text) {
    const std::vector<VoiceLine> lines = readScore(text);
    EXPECT_EQ(lines.size(), 1u);
    return lines.empty() ? std::vector<Token>{} : timeTokens(lines[0]);
}

std::vector<double> lengths(const std::vector<Token>& tokens) {
    std::vector<double> out;
    for (const Token& t : tokens) out.push_back(t.len32);
    return out;
}

TEST(ScoreReader, FourQuartersAndOneBar) {
    const std::vector<VoiceLine> lines = readScore(U"1 2 3 4 /");
    ASSERT_EQ(lines.size(), 1u);
    const std::vector<Token> notes = timeTokens(lines[0]);
    EXPECT_EQ(lengths(notes), (std::vector<double>{8, 8, 8, 8}));
    // 32 32nds at ten grid steps each give 320, and the closing bar line is the token marked as
    // counted.
    EXPECT_EQ(lines[0].barCount, 1);
    EXPECT_EQ(lines[0].endGrid, 320);
    ASSERT_EQ(lines[0].tokens.back().kind, TokenKind::BarLine);
    EXPECT_TRUE(lines[0].tokens.back().barCounted);
    // A trailing "|" is a natural with nothing to alter; the notes still make one bar.
    EXPECT_EQ(readScore(U"1 2 3 4 |")[0].barCount, 1);
}

TEST(ScoreReader, UnderlinesJoinUntilABlankOrBarLine) {
    // "z" marks one underline and halves a quarter to 4. Underlined notes written together are
    // beamed to the one before; a blank or a bar line breaks the run. The plain "1" before "z7"
    // has no underline, so "z7" is not joined to it either.
    const std::vector<Token> notes = onlyLine(U"z1z2 z3z4/z5z6 1z7");
    ASSERT_EQ(notes.size(), 8u);
    const bool joined[] = {false, true, false, true, false, true, false, false};
    const int underlines[] = {1, 1, 1, 1, 1, 1, 0, 1};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].underlines, underlines[i]) << i;
        EXPECT_EQ(notes[i].beamToPrevious, joined[i]) << i;
    }
    EXPECT_EQ(lengths(notes), (std::vector<double>{4, 4, 4, 4, 4, 4, 8, 4}));
}

TEST(ScoreReader, DotsAddHalfOfThePreviousAdditionRoundedToEven) {
    struct Case {
        std::u32string text;
        double len32;
        int dots;
    };
    // Worked sums: each dot adds half of the last addition, with halves rounded to even. "1;" is
    // 8+4, ";;" adds 2 and ";;;" adds 1. A fourth dot would add 0.5, which rounds to 0, so it is
    // neither added nor counted. With "x" (2), the second dot's 0.5 vanishes the same way, and
    // "c1" (1) takes no dot at all. A blank before ";" still dots the note.
    const Case cases[] = {
        {U"1;", 12, 1}, {U"1;;", 14, 2}, {U"1;;;", 15, 3}, {U"1;;;;", 15, 3},
        {U"z1;", 6, 1}, {U"z1;;", 7, 2}, {U"z1;;;", 7, 2}, {U"x1;", 3, 1}, {U"x1;;", 3, 1},
        {U"c1;", 1, 0}, {U"1 ;", 12, 1}, {U"z:;", 6, 1},
    };
    for (const Case& c : cases) {
        const std::vector<Token> notes = onlyLine(c.text);
        // Failures print the text size to tell the cases apart, since the UTF-32 text itself is
        // not streamed.
        ASSERT_EQ(notes.size(), 1u) << c.text.size();
        EXPECT_EQ(notes[0].len32, c.len32) << c.text.size();
        EXPECT_EQ(notes[0].dots, c.dots) << c.text.size();
    }
}

// Three z-eighths sum to 12 32nds; count 3 uses normal 2, so each becomes 8/3. In "Tz1Vz2", two
// eighths take normal 3, so each becomes 6 and the line ends at grid 120. With an explicit normal
// of 10, the triplet totals 40, giving 40/3 each and an end at 400. A normal of 0, a too-large
// normal, or a sum no count fits (3+2) all leave count 1 and plain lengths, though the first note
// still opens the group.
TEST(ScoreReader, TupletsScaleDurationsAndRoundTheGrid) {
    struct Case {
        std::u32string text;
        int count;
        std::vector<double> lengths;
        long long endGrid;
    };
    // Digit codes: BOX DRAWINGS LIGHT VERTICAL AND LEFT (1), ... LIGHT VERTICAL AND RIGHT (0),
    // ... DOUBLE DOWN AND RIGHT (9).
    const Case cases[] = {
        {U"Tz1z2Vz3", 3, {8.0 / 3, 8.0 / 3, 8.0 / 3}, 80},
        {U"Tz1Vz2", 2, {6, 6}, 120},
        {U"Tz1z2Vz3 4", 3, {8.0 / 3, 8.0 / 3, 8.0 / 3, 8}, 160},           // closes after one note
        {U"Ti\u2524\u251Cz1z2Vz3", 3, {40.0 / 3, 40.0 / 3, 40.0 / 3}, 400},  // explicit m = 10
        {U"Ti\u251Cz1z2Vz3", 1, {4, 4, 4}, 120},                              // explicit m = 0: no tuplet
        {U"Ti\u2554\u2554\u2554\u2554\u2554\u2554\u2554\u2554\u2554\u2554\u2554\u2554z1z2Vz3", 1,
         {4, 4, 4}, 120},                                                     // huge m: no tuplet
        {U"Tx1;;Vx2", 1, {3, 2}, 50},                                         // no number fits
        {U"Tz1z2z3", 3, {8.0 / 3, 8.0 / 3, 8.0 / 3}, 78},                     // never closed
    };
    for (const Case& c : cases) {
        const std::vector<VoiceLine> lines = readScore(c.text);
        ASSERT_EQ(lines.size(), 1u);
        const std::vector<Token> notes = timeTokens(lines[0]);
        ASSERT_EQ(notes.size(), c.lengths.size()) << c.text.size();
        for (std::size_t i = 0; i < notes.size(); ++i) {
            EXPECT_DOUBLE_EQ(notes[i].len32, c.lengths[i]) << c.text.size() << " note " << i;
        }
        EXPECT_EQ(notes[0].tuplet.count, c.count) << c.text.size();
        EXPECT_EQ(notes[0].opensTuplet, true) << c.text.size();
        // A closed triplet ends at 80, ten times its exact total. The unclosed "Tz1z2z3" only sums
        // the per-note whole parts, 26+26+26, to 78.
        EXPECT_EQ(lines[0].endGrid, c.endGrid) << c.text.size();
    }
    // The grid positions inside the triplet are whole parts of ten times the durations.
    const std::vector<Token> triplet = onlyLine(U"Tz1z2Vz3");
    // Each 8/3 note advances the grid by 26, the whole part of 26.67, so the third note starts at
    // 52, not 53.
    EXPECT_EQ(triplet[1].startGrid, 26);
    EXPECT_EQ(triplet[2].startGrid, 52);
    EXPECT_TRUE(triplet[2].closesTuplet);
    EXPECT_FALSE(triplet[1].closesTuplet);
}

TEST(ScoreReader, ChordIsOneTimeTokenWithItsFirstPrefix) {
    // A chord from "q" to "w" is one time token whose length comes from the prefix before its
    // first note. "q1 3 5w" lasts a quarter and "qz1 3 5w" an eighth, so the following "6" starts
    // at grid 40.
    const std::vector<Token> quarter = onlyLine(U"q1 3 5w");
    ASSERT_EQ(quarter.size(), 1u);
    EXPECT_EQ(quarter[0].kind, TokenKind::Chord);
    EXPECT_EQ(quarter[0].len32, 8);
    ASSERT_EQ(quarter[0].chordNotes.size(), 3u);
    EXPECT_EQ(quarter[0].chordNotes[0].symbol, U'1');
    EXPECT_EQ(quarter[0].chordNotes[1].symbol, U'3');
    EXPECT_EQ(quarter[0].chordNotes[2].symbol, U'5');

    const std::vector<Token> eighth = onlyLine(U"qz1 3 5w 6");
    ASSERT_EQ(eighth.size(), 2u);
    EXPECT_EQ(eighth[0].len32, 4);
    EXPECT_EQ(eighth[0].underlines, 1);
    EXPECT_EQ(eighth[1].startGrid, 40);

    // Each chord note keeps its own octave and accidental prefix: "*" gives -1, "8" gives +1 and
    // "<" is stored as the accidental. A ";" after the closing "w" dots the whole chord, taking 8
    // to 12.
    const std::vector<Token> spelled = onlyLine(U"q*5 <1 83w;");
    ASSERT_EQ(spelled.size(), 1u);
    ASSERT_EQ(spelled[0].chordNotes.size(), 3u);
    EXPECT_EQ(spelled[0].chordNotes[0].octave, -1);
    EXPECT_EQ(spelled[0].chordNotes[1].accidental, U'<');
    EXPECT_EQ(spelled[0].chordNotes[2].octave, 1);
    EXPECT_EQ(spelled[0].len32, 12);  // a dot after the chord
}

TEST(ScoreReader, PrefixesGiveOctaveAndLength) {
    // Per the expected tables, "8" gives +1 and "9" gives +2, while "*" gives -1 and "(" gives -2.
    // "v", "b" and "n" lower one octave and set lengths 4, 2 and 1; "m", "," and "." lower two
    // octaves with the same lengths. "z" and "c" after an octave prefix still set 4 and 1, and
    // accidentals are kept as their characters.
    const std::vector<Token> notes = onlyLine(U"81 91 *1 (1 v1 b1 n1 m1 ,1 .1 8z1 9c1 <z4 >x7 |0");
    const int octaves[] = {1, 2, -1, -2, -1, -1, -1, -2, -2, -2, 1, 2, 0, 0, 0};
    const double lens[] = {8, 8, 8, 8, 4, 2, 1, 4, 2, 1, 4, 1, 4, 2, 8};
    const char32_t accidentals[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, U'<', U'>', U'|'};
    ASSERT_EQ(notes.size(), std::size(octaves));
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].octave, octaves[i]) << i;
        EXPECT_EQ(notes[i].len32, lens[i]) << i;
        EXPECT_EQ(notes[i].accidental, accidentals[i]) << i;
    }
}

TEST(ScoreReader, BarRepeatAndMultiBarRest) {
    struct Case {
        std::u32string text;
        double len32;
    };
    // The bar repeat takes the length of the bar just closed, 8+8=16. Before any bar line it takes
    // 32, and after a bar with no time it takes 1. Tuplet notes enter as rounded 32nds, so
    // 3+3+3=9. The repeat and the "ν" note are never underlined, even after "z1".
    const Case cases[] = {
        {U"1 2 / \u250C /", 16},  // BOX DRAWINGS LIGHT DOWN AND RIGHT: the previous bar's length
        {U"\u250C /", 32},        // bar repeat before the first bar line
        {U"1 / K / \u250C", 1},   // after a bar that held no time
        {U"Tz1z2Vz3 / \u250C", 9},  // each 8/3 is rounded to 3 before summing
        {U"z1 \u03BD", 32},       // GREEK SMALL LETTER NU
    };
    for (const Case& c : cases) {
        const std::vector<Token> notes = onlyLine(c.text);
        ASSERT_FALSE(notes.empty());
        EXPECT_EQ(notes.back().len32, c.len32) << c.text.size();
        EXPECT_EQ(notes.back().underlines, 0) << c.text.size();
    }
}

TEST(ScoreReader, VoiceLinesAndUnclosedGroups) {
    // The first line ends before "\r", at 5, and the second begins after "\n", at 7. Each line
    // restarts its grid at 0; the three quarters of the second line end at 240 and count as one
    // bar without a bar line.
    const std::u32string two = U"1 2 /\r\n3 4 5";
    const std::vector<VoiceLine> lines = readScore(two);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].begin, 0u);
    EXPECT_EQ(lines[0].end, 5u);
    EXPECT_EQ(lines[1].begin, 7u);
    EXPECT_EQ(lines[1].end, two.size());
    EXPECT_EQ(lines[1].endGrid, 240);
    EXPECT_EQ(lines[1].barCount, 1);
    EXPECT_EQ(lines[1].tokens.front().startGrid, 0);

    // An unclosed chord or grace group takes the rest of the text, following lines included.
    const std::vector<VoiceLine> chord = readScore(U"1 q3 5\r\n6 7");
    ASSERT_EQ(chord.size(), 1u);
    ASSERT_EQ(timeTokens(chord[0]).size(), 2u);
    // The chord opened by "q" runs on past the line end, so 3, 5, 6 and 7 become its four notes.
    EXPECT_EQ(timeTokens(chord[0])[1].chordNotes.size(), 4u);
    const std::vector<VoiceLine> grace = readScore(U"1 !2\r\n3");
    ASSERT_EQ(grace.size(), 1u);
    EXPECT_EQ(grace[0].tokens.back().kind, TokenKind::GraceGroup);

    // Empty text still yields one empty voice line with no bars, and a lone CR LF yields two
    // lines.
    EXPECT_EQ(readScore(U"").size(), 1u);
    EXPECT_EQ(readScore(U"").front().barCount, 0);
    EXPECT_EQ(readScore(U"\r\n").size(), 2u);
}

TEST(ScoreReader, GraceNotesTakeNoTime) {
    // "!A" opens a slashed grace group and "#" an unslashed one. Neither takes time, so the last
    // note starts at 200, ten times the 8 and 12 of the two notes before it.
    const std::vector<VoiceLine> lines = readScore(U"!Az1@2 1#2$; 3");
    ASSERT_EQ(lines.size(), 1u);
    const std::vector<Token>& tokens = lines[0].tokens;
    ASSERT_EQ(tokens.size(), 5u);
    EXPECT_EQ(tokens[0].kind, TokenKind::GraceGroup);
    EXPECT_TRUE(tokens[0].graceSlashed);
    EXPECT_EQ(tokens[1].len32, 8);
    EXPECT_EQ(tokens[2].len32, 12);  // the dot after a grace-after group still belongs to "1"
    EXPECT_EQ(tokens[3].kind, TokenKind::GraceGroup);
    EXPECT_FALSE(tokens[3].graceSlashed);
    EXPECT_EQ(tokens[4].startGrid, 200);
}

TEST(ScoreReader, ArcsVisibilityAndEngraverBarCount) {
    // "Z" opens arc channel 1, "V" closes it and "X" continues it; "Q", "R" and "W" do the same on
    // channel 2. A note with no arc letter has no bits set.
    const std::vector<Token> slur = onlyLine(U"Z1 2 V3 X4 Q5R6 W7");
    ASSERT_EQ(slur.size(), 7u);
    EXPECT_EQ(slur[0].arcOpens, kArcChannel1);
    EXPECT_EQ(slur[2].arcCloses, kArcChannel1);
    EXPECT_EQ(slur[3].arcContinues, kArcChannel1);
    EXPECT_EQ(slur[4].arcOpens, kArcChannel2);
    EXPECT_EQ(slur[5].arcCloses, kArcChannel2);
    EXPECT_EQ(slur[6].arcContinues, kArcChannel2);
    EXPECT_EQ(slur[1].arcOpens | slur[1].arcCloses | slur[1].arcContinues, 0u);

    // A note after "\\" is Hidden and one after "e" is NoTupletArcs. The plain first note and the
    // note after "P" are Visible.
    const std::vector<Token> shown = onlyLine(U"1\\2P3e4");
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].visibility, Visibility::Visible);
    EXPECT_EQ(shown[1].visibility, Visibility::Hidden);
    EXPECT_EQ(shown[2].visibility, Visibility::Visible);
    EXPECT_EQ(shown[3].visibility, Visibility::NoTupletArcs);

    struct Case {
        std::u32string text;
        int bars;
    };
    // A leading bar line with nothing before it adds no bar, and notes after the last bar line add
    // one. "Y" between bar lines adds none, while "K" adds one, even on its own. Blanks alone give
    // 0.
    const Case bars[] = {
        {U"/ 1 2 / 3", 2}, {U"1 2 / [ ] 3 4 ?", 2}, {U"1 / Y / 2", 2}, {U"1 / K / 2", 3},
        {U"  ", 0},        {U"K", 1},
    };
    for (const Case& c : bars) EXPECT_EQ(readScore(c.text)[0].barCount, c.bars) << c.text.size();
}

}  // namespace
}  // namespace cantivo::textcode
