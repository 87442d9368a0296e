/*
 * Checks the drawing pass of the engraver by engraving short code texts with the fixed-width
 * measurer of engrave_fixture.h and reading back the recorded display list. Underlines come back
 * as DL items and are compared as horizontal segments in twips. Octave dots come back as FE items
 * in pixels. Glyphs, signs, bar lines and chord notes come back as DT items with their position in
 * v[0] and v[1]. The constants below turn the 16-point metrics from pixels into twips by
 * multiplying by 15, so each expected value is traced from those metrics.
 */
#include <gtest/gtest.h>

#include "engrave_fixture.h"

namespace cantivo::engrave {
namespace {

using render::draw::DisplayCode;
using testing::engraveText;
using testing::EngraveOptions;

// At 16 points: note unit 9 px, underline offset 43 px, octave-dot offset 30.4 px.
constexpr double kU = 9 * 15;
// (43 + 1) × 15 gives 660 twips for the highest underline; kU above works out to 135 twips.
constexpr double kFirstUnderlineY = (43 + (3 - 2)) * 15.0;
// A second underline lies 45 twips under the first.
constexpr double kUnderlineStep = 3 * 15.0;
// A dot is 0.3 of the 9-px note unit, 2.7 px, and stacked dots are spaced by their diameter plus 1
// px, 3.7 px. These stay in pixels because FE items are given in pixels.
constexpr double kDotDiameterPx = 9 * 0.3;
constexpr double kDotStepPx = kDotDiameterPx + 1;

// One underline as read from a DL item: its two x ends and its single height, all in twips.
struct Segment {
    double x1, x2, y;
};

// Reads every DL item in list order, checks that both of its y values agree, and keeps x1, x2 and
// y. The order matters because expectSegments compares segments by index.
std::vector<Segment> lines(const testing::Engraved& e) {
    std::vector<Segment> out;
    for (const auto& item : e.of(DisplayCode::DL)) {
        EXPECT_FLOAT_EQ(item.v[1], item.v[3]) << "underlines are horizontal";
        out.push_back({item.v[0], item.v[2], item.v[1]});
    }
    return out;
}

// Compares segments pairwise by index within 0.01 twips. The count is asserted first, so a short
// list ends the test before indexing past it.
void expectSegments(const std::vector<Segment>& got, const std::vector<Segment>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
        EXPECT_NEAR(got[k].x1, want[k].x1, 0.01) << "segment " << k;
        EXPECT_NEAR(got[k].x2, want[k].x2, 0.01) << "segment " << k;
        EXPECT_NEAR(got[k].y, want[k].y, 0.01) << "segment " << k;
    }
}

// In "x1z2" the first note gets two stacked segments from 0.1 to 0.9 of a unit, and the upper
// level then bridges to the second head and runs 0.9 unit past it. With the 100-twip digit the
// head sits at (135 − 100) / 2 = 17.5 twips, so end1 is 17.5 + 121.5 = 139 twips.
TEST(UnderlineRuns, SixteenthThenEighthShareOneLine) {
    const auto e = engraveText(U"x1z2");
    const double x1 = e.noteX(0), x2 = e.noteX(1);
    // The first note head sits in the middle of the note unit of position 0.
    EXPECT_NEAR(x1, (kU - testing::kDigitWidth) / 2, 0.01);
    const double end1 = x1 + 0.9 * kU;
    expectSegments(lines(e), {
                                 {x1 + 0.1 * kU, end1, kFirstUnderlineY},
                                 {x1 + 0.1 * kU, end1, kFirstUnderlineY + kUnderlineStep},
                                 {end1, x2, kFirstUnderlineY},
                                 {x2, x2 + 0.9 * kU, kFirstUnderlineY},
                             });
}

// Two pairs of notes separated by a blank each get their own three segments on the first level,
// and no segment joins x2 to x3.
TEST(UnderlineRuns, BlankBreaksTheBeam) {
    const auto e = engraveText(U"z1z2 z3z4|");
    const double x1 = e.noteX(0), x2 = e.noteX(1), x3 = e.noteX(2), x4 = e.noteX(3);
    const double y = kFirstUnderlineY;
    expectSegments(lines(e), {
                                 {x1 + 0.1 * kU, x1 + 0.9 * kU, y},
                                 {x1 + 0.9 * kU, x2, y},
                                 {x2, x2 + 0.9 * kU, y},
                                 {x3 + 0.1 * kU, x3 + 0.9 * kU, y},
                                 {x3 + 0.9 * kU, x4, y},
                                 {x4, x4 + 0.9 * kU, y},
                             });
    // "|" here is a natural sign, drawn as its glyph.
    EXPECT_EQ(e.texts(QStringLiteral("|")).size(), 1u);
}

// Unlike the 0.1 and 0.9 unit ends of the tests above, a left cut of 0.25 and a right cut of 0
// make the line run from x1 + 33.75 twips to a full unit past the head. With these settings its
// height is (43 + 3) × 15 = 690 twips, not 660.
TEST(UnderlineRuns, CutsFollowTheSettings) {
    EngraveOptions options;
    options.settings.ctlLeftCut = 0.25;
    options.settings.ctlRightCut = 0;
    options.settings.ctlNoteSpacePx = 5;
    const auto e = engraveText(U"z1", options);
    const double x1 = e.noteX(0);
    expectSegments(lines(e), {{x1 + 0.25 * kU, x1 + kU, (43 + 3) * 15.0}});
}

// A code text and the expected top of each FE dot in pixels, in recorded order; an empty list
// means no dot at all.
struct OctaveCase {
    const char32_t* text;
    std::vector<double> dotTopsPx;
};

class OctaveDots : public ::testing::TestWithParam<OctaveCase> {};

TEST_P(OctaveDots, StackAboveOrBelowTheHead) {
    const auto& c = GetParam();
    const auto e = engraveText(c.text);
    const auto dots = e.of(DisplayCode::FE);
    ASSERT_EQ(dots.size(), c.dotTopsPx.size());
    // Each dot's left edge is the note x converted to pixels plus half of what the 9-px unit
    // leaves beside the dot, (9 − 2.7) / 2 = 3.15 px.
    const double left = e.noteX(0) / 15 + (9 - kDotDiameterPx) / 2;
    for (std::size_t k = 0; k < dots.size(); ++k) {
        EXPECT_NEAR(dots[k].v[0], left, 1e-3);
        EXPECT_NEAR(dots[k].v[1], c.dotTopsPx[k], 1e-3);
        EXPECT_NEAR(dots[k].v[2], kDotDiameterPx, 1e-4);
        EXPECT_NEAR(dots[k].v[3], kDotDiameterPx, 1e-4);
    }
}

// Above: from 30.4 - 3 - d up, a dot step apart. Below: from 43 + (2 - 1) - 2 down, and
// under an underline from 43 + 3 + 1 - 2.
constexpr double kAbove = 30.4 - 3 - kDotDiameterPx;
constexpr double kBelow = 43 + 1 - 2;
// 8 and 9 give one and two dots above, * and ( give one and two below, and z* puts the dot under
// the underline at 45 px. The bare l gets none, and 8l shows that a dot is still placed for it.
INSTANTIATE_TEST_SUITE_P(Prefixes, OctaveDots,
                         ::testing::Values(OctaveCase{U"81", {kAbove}},
                                           OctaveCase{U"91", {kAbove, kAbove - kDotStepPx}},
                                           OctaveCase{U"*1", {kBelow}},
                                           OctaveCase{U"(1", {kBelow, kBelow + kDotStepPx}},
                                           OctaveCase{U"z*1", {43 + 3 + 1 - 2.0}},
                                           OctaveCase{U"l", {}},
                                           OctaveCase{U"8l", {kAbove}}));

TEST(OctaveDots, AnInvisibleNoteGetsDotsButNoHead) {
    const auto e = engraveText(U"8l");
    EXPECT_TRUE(e.of(DisplayCode::DT).empty());
    EXPECT_EQ(e.result.noteCounts.at(0), 1);
}

// With the mark before the sharp, the dot is centred under the sharp glyph; with it after, under
// the note head. FE x is in pixels, so it is scaled by 15 and compared with the glyph's twip x
// plus (135 − 40.5) / 2 = 47.25 twips.
TEST(OctaveDots, MarkBeforeTheSharpPutsTheDotUnderTheSharp) {
    const auto under = engraveText(U"*<1");
    const auto after = engraveText(U"<*1");
    ASSERT_EQ(under.of(DisplayCode::FE).size(), 1u);
    ASSERT_EQ(after.of(DisplayCode::FE).size(), 1u);
    const auto sharp = under.texts(QStringLiteral("<"));
    ASSERT_EQ(sharp.size(), 1u);
    EXPECT_NEAR(under.of(DisplayCode::FE)[0].v[0] * 15, sharp[0].v[0] + (kU - kDotDiameterPx * 15) / 2, 0.01);
    EXPECT_NEAR(after.of(DisplayCode::FE)[0].v[0] * 15, after.noteX(0) + (kU - kDotDiameterPx * 15) / 2, 0.01);
}

// The chord notes 1, 3 and 5 share the head x and are drawn at half vertical scale, each one half
// of c0 higher than the one below.
TEST(Chords, NotesStackFromTheBottomAtHalfHeight) {
    const auto e = engraveText(U"q1 3 5w");
    // c0 = 30.4 × 0.45 × 15 = 205.2 twips. The lowest note's y is 1.5 × c0 = 307.8 twips, followed
    // by 205.2 and 102.6 for the next two.
    const double c0 = 30.4 * 0.45 * 15;
    const double first = 3 * c0 * 0.5;
    const QString notes[] = {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5")};
    for (int k = 0; k < 3; ++k) {
        const auto glyph = e.texts(notes[k]);
        ASSERT_EQ(glyph.size(), 1u) << k;
        EXPECT_NEAR(glyph[0].v[0], e.noteX(0), 0.01);
        EXPECT_NEAR(glyph[0].v[1], first - k * c0 * 0.5, 0.01) << k;
        EXPECT_FLOAT_EQ(glyph[0].v[3], 0.5f);  // vertical scale
    }
    EXPECT_EQ(e.result.noteCounts.at(0), 1);  // one head position per chord
}

TEST(Chords, DotsAboveANoteWidenTheGapOverIt) {
    const auto plain = engraveText(U"q1 3w");
    const auto dotted = engraveText(U"q81 3w");
    const double plainY = plain.texts(QStringLiteral("3")).at(0).v[1];
    const double dottedY = dotted.texts(QStringLiteral("3")).at(0).v[1];
    EXPECT_NEAR(plainY - dottedY, kDotStepPx * 15, 0.01);
}

// The sharp of a chord note starts one digit width, 100 twips, left of the chord's head x, so it
// ends where the note begins, at that note's y.
TEST(Chords, SharpIsDrawnEndingAtTheNote) {
    const auto e = engraveText(U"q1 <3w");
    const auto sharp = e.texts(QStringLiteral("<"));
    ASSERT_EQ(sharp.size(), 1u);
    EXPECT_NEAR(sharp[0].v[0], e.noteX(0) - testing::kDigitWidth, 0.01);
    EXPECT_NEAR(sharp[0].v[1], e.texts(QStringLiteral("3")).at(0).v[1], 0.01);
}

// The signs d and K written before a note both stand at the note's x, with K over d.
TEST(Signs, StackOneAboveTheOtherOverTheNote) {
    const auto e = engraveText(U"Kd1");
    const auto k = e.texts(QStringLiteral("K"));
    const auto d = e.texts(QStringLiteral("d"));
    ASSERT_EQ(k.size(), 1u);
    ASSERT_EQ(d.size(), 1u);
    // Worked: slotDots is −3.7 px and base is −3.7 + 0.27 × 30.4 − 1 = 3.508 px, or 52.62 twips
    // for d. K is 0.1 × 300 / 15 = 2 px higher, at 1.508 px or 22.62 twips.
    const double slotDots = -(kDotDiameterPx + 1);
    const double base = slotDots + 0.27 * 30.4 - 1;
    EXPECT_NEAR(d[0].v[1], base * 15, 0.01);
    EXPECT_NEAR(k[0].v[1], (base - 0.1 * 300 / 15) * 15, 0.01);
    EXPECT_NEAR(k[0].v[0], e.noteX(0), 0.01);
    EXPECT_NEAR(d[0].v[0], e.noteX(0), 0.01);
}

// Only the 2 after the backslash is left undrawn; the 1 and the 3 after P are drawn.
TEST(Visibility, HiddenStretchRecordsNothing) {
    const auto e = engraveText(U"1 \\2 P3");
    EXPECT_EQ(e.texts(QStringLiteral("1")).size(), 1u);
    EXPECT_TRUE(e.texts(QStringLiteral("2")).empty());
    EXPECT_EQ(e.texts(QStringLiteral("3")).size(), 1u);
    EXPECT_EQ(e.result.noteCounts.at(0), 3);  // hidden notes keep their places
}

// A multi-bar rest before a bar line draws no DT glyph but exactly three DL strokes.
TEST(MultiBarRest, BarWithEndStrokesInsteadOfTheGlyph) {
    const auto e = engraveText(U"\u03BD/");
    EXPECT_TRUE(e.texts(QStringLiteral("\u03BD")).empty());
    const auto strokes = e.of(DisplayCode::DL);
    ASSERT_EQ(strokes.size(), 3u);
    // h = 0.6 × 300 = 180 twips. The first stroke is horizontal at that height and runs left to
    // right, and the second is vertical from 144 to 216 twips; the third is not checked.
    const double h = 0.6 * 300;
    EXPECT_FLOAT_EQ(strokes[0].v[1], h);
    EXPECT_FLOAT_EQ(strokes[0].v[3], h);
    EXPECT_LT(strokes[0].v[0], strokes[0].v[2]);
    EXPECT_FLOAT_EQ(strokes[1].v[1], 0.8 * h);
    EXPECT_FLOAT_EQ(strokes[1].v[3], 1.2 * h);
}

// The bar glyph { in the first voice line and / in the second share one x. The second line is
// drawn one text height, 300 twips, lower, as its entry in voiceLineTops confirms.
TEST(BarLines, BarsOfOneTimeAlignAcrossVoiceLines) {
    const auto e = engraveText(U"1 {\r\n1 /");
    const auto wide = e.texts(QStringLiteral("{"));
    const auto thin = e.texts(QStringLiteral("/"));
    ASSERT_EQ(wide.size(), 1u);
    ASSERT_EQ(thin.size(), 1u);
    EXPECT_NEAR(thin[0].v[0], wide[0].v[0], 0.01);
    EXPECT_NEAR(thin[0].v[1], wide[0].v[1] + 300, 0.01);
    EXPECT_EQ(e.result.voiceLineTops.size(), 2u);
    EXPECT_NEAR(e.result.voiceLineTops[1], 300, 0.01);
}

// With recordFirstBar 4, numbers 1 and 2 are recorded at the first two bar lines, plus one with
// number 0 at x 0 for the start of the record.
TEST(BarNumbers, RecordedAtBarLinesAfterNotesAndAtTheRecordStart) {
    EngraveOptions options;
    options.recordFirstBar = 4;
    options.barNumbers = {"Liberation Sans", 8, 0, false};
    const auto e = engraveText(U"1 / 2 / 3 /", options);
    const auto numbers = e.of(DisplayCode::DBN);
    // The last bar line closes the record: no number for a bar after it.
    ASSERT_EQ(numbers.size(), 3u);
    EXPECT_EQ(numbers[0].n1, 1);
    EXPECT_EQ(numbers[1].n1, 2);
    EXPECT_EQ(numbers[2].n1, 0);
    EXPECT_FLOAT_EQ(numbers[2].v[0], 0);

    // With this exp string no DBN item is recorded at all.
    options.exp = "0,0,";
    EXPECT_TRUE(engraveText(U"1 / 2 / 3 /", options).of(DisplayCode::DBN).empty());
}

// A bar holding only the rest ν or the repeat ┌ still advances the count, so the numbers run 1, 2,
// 3; the fourth item's number is not checked.
TEST(BarNumbers, BarsOfRestsAndRepeatsCountAsBars) {
    EngraveOptions options;
    options.recordFirstBar = 0;
    options.barNumbers = {"Liberation Sans", 8, 0, true};
    const auto e = engraveText(U"1 / \u03BD / \u250C / 2 /", options);
    const auto numbers = e.of(DisplayCode::DBN);
    ASSERT_EQ(numbers.size(), 4u);
    EXPECT_EQ(numbers[0].n1, 1);
    EXPECT_EQ(numbers[1].n1, 2);
    EXPECT_EQ(numbers[2].n1, 3);
}

// The repeat glyph must fall between 30 % and 70 % of the distance between the two bar lines,
// measured from the first.
TEST(BarRepeat, GlyphCentredOnItsPosition) {
    const auto e = engraveText(U"1 2 / \u250C /");
    const auto repeat = e.texts(QStringLiteral("\u250C"));
    ASSERT_EQ(repeat.size(), 1u);
    const auto bars = e.texts(QStringLiteral("/"));
    ASSERT_EQ(bars.size(), 2u);
    // In the middle of a bar as wide as the first one.
    EXPECT_GT(repeat[0].v[0], bars[0].v[0] + 0.3 * (bars[1].v[0] - bars[0].v[0]));
    EXPECT_LT(repeat[0].v[0], bars[0].v[0] + 0.7 * (bars[1].v[0] - bars[0].v[0]));
}

}  // namespace
}  // namespace cantivo::engrave
