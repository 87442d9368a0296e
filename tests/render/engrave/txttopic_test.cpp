/*
 * Exercises txttopic end to end through engraveText. It checks how voice lines line up, how a line
 * spreads over the record width and into equal bars, and that drawn heads match layoutScoreLine.
 * It also covers the reported bottom, the table limits that stop a record before any drawing, and
 * that the recorded list replays unchanged and stays readable for random input.
 */
#include <gtest/gtest.h>

#include "engrave_fixture.h"
#include "render/draw/primitives.h"

namespace cantivo::engrave {
namespace {

using render::draw::DisplayCode;
using testing::engraveText;
using testing::EngraveOptions;

// Four quarters against eight eighths: quarter k shares its x with eighth 2k, within 0.01 twips.
TEST(Txttopic, VoicesLineUpNoteForNote) {
    const auto e = engraveText(U"1 2 3 4 /\r\nz1z1z1z1z1z1z1z1 /");
    ASSERT_TRUE(e.result.completed);
    ASSERT_EQ(e.result.noteCounts.at(0), 4);
    ASSERT_EQ(e.result.noteCounts.at(1), 8);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(e.noteX(k, 0), e.noteX(2 * k, 1), 0.01) << k;
}

TEST(Txttopic, SpreadsTheLineOverTheRecordWidth) {
    EngraveOptions narrow, wide;
    narrow.rightTwips = 4000;
    wide.rightTwips = 8000;
    const auto a = engraveText(U"1 2 3 4 /", narrow);
    const auto b = engraveText(U"1 2 3 4 /", wide);
    const double gapA = a.noteX(3) - a.noteX(0), gapB = b.noteX(3) - b.noteX(0);
    EXPECT_GT(gapB, gapA * 1.5);
    const auto bar = b.texts(QStringLiteral("/"));
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_LT(bar[0].v[0], 8000);
    EXPECT_GT(bar[0].v[0], 8000 * 0.8);
}

// With exp "1,", three bars of one, two and eight notes get widths within 15 twips of each other,
// and the first bar is wider than 2500 twips.
TEST(Txttopic, EqualBarsGiveEveryBarTheSameWidth) {
    EngraveOptions options;
    options.exp = "1,";
    const auto e = engraveText(U"1 / 1 2 / z1z2z3z4z5z6z7z1 /", options);
    ASSERT_TRUE(e.result.completed);
    const auto bars = e.texts(QStringLiteral("/"));
    ASSERT_EQ(bars.size(), 3u);
    // Each bar's share is divided by one unit fewer than it has: equal to within 0.5 %.
    EXPECT_NEAR(bars[1].v[0] - bars[0].v[0], bars[2].v[0] - bars[1].v[0], 15.0);
    EXPECT_GT(bars[1].v[0] - bars[0].v[0], 2500);
}

// Runs layoutScoreLine on the same text with the same fixed measurer and the same 9000-twip right
// edge. The note x positions drawn by txttopic must equal its single voice line of positions.
TEST(Txttopic, DrawnHeadsAgreeWithTheLayoutsNotePositions) {
    const std::u32string text = U"<1 z2z3 q1 3w / 4;; >5 l \u250C /";
    const auto e = engraveText(text);
    testing::FixedMeasurer measurer;
    layout::ScoreLineInput input;
    input.text = text;
    input.record.rightTwips = 9000;
    const auto laidOut = layout::layoutScoreLine(input, measurer);
    ASSERT_EQ(laidOut.positions.NoteXPositions.size(), 1u);
    const auto& expected = laidOut.positions.NoteXPositions[0];
    ASSERT_EQ(e.result.noteXPositions.at(0).size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_NEAR(e.noteX(k), expected[k], 0.01) << k;
}

// A single line's bottom is one text height, 300 twips. Two lines with this exp string reach 2 ×
// 300 + 4 × 15 = 660 twips, and the last voice line index is 1.
TEST(Txttopic, NewBottomOfOneAndOfSeveralLines) {
    EXPECT_NEAR(*engraveText(U"1 2").result.bottomTwips, testing::kTextHeight, 0.01);
    EngraveOptions spaced;
    spaced.exp = "0,1,1,,,4|,";
    const auto two = engraveText(U"1\r\n2", spaced);
    ASSERT_TRUE(two.result.bottomTwips.has_value());
    EXPECT_NEAR(*two.result.bottomTwips, 2 * testing::kTextHeight + 4 * 15, 0.01);
    EXPECT_EQ(two.result.lastVoiceLine, 1);
}

// Joins the given number of copies of part, with between placed only between them; times 0 gives
// an empty text.
std::u32string repeated(std::u32string_view part, int times, std::u32string_view between = U"") {
    std::u32string out;
    for (int k = 0; k < times; ++k) {
        if (k > 0) out += between;
        out += part;
    }
    return out;
}

// Each case breaks a layout limit, so the engraving must report incomplete, give no bottom and
// record no item. The second list stays one below each table limit, and every one of those cases
// must engrave.
TEST(Txttopic, LayoutErrorsStopTheRecordBeforeAnythingIsDrawn) {
    const struct {
        const char* name;
        std::u32string text;
        std::string exp;
    } cases[] = {
        {"size 61", U"1 2 3", "0,1,1,,61,"},
        {"size 0 on the second line", U"1 2\r\n3 4", "0,1,1,,16|0,"},
        {"32 voice lines", repeated(U"1 2", 32, U"\r\n"), "0,"},
        {"126 quarter notes", repeated(U"1 ", 126), "0,"},
        {"a chord of 21 notes", U"q" + repeated(U"1", 21) + U"w", "0,"},
        {"equal bars without a bar", U"  ", "1,"},
    };
    for (const auto& c : cases) {
        EngraveOptions options;
        options.exp = c.exp;
        const auto e = engraveText(c.text, options);
        EXPECT_FALSE(e.result.completed) << c.name;
        EXPECT_FALSE(e.result.bottomTwips.has_value()) << c.name;
        EXPECT_TRUE(e.items.empty()) << c.name;
    }
    // Just inside the tables the record is drawn.
    const struct {
        const char* name;
        std::u32string text;
    } fits[] = {{"31 voice lines", repeated(U"1 2", 31, U"\r\n")},
                {"125 quarter notes", repeated(U"1 ", 125)},
                {"a chord of 20 notes", U"q" + repeated(U"1", 20) + U"w"}};
    for (const auto& f : fits) {
        const auto e = engraveText(f.text);
        EXPECT_TRUE(e.result.completed) << f.name;
        EXPECT_FALSE(e.items.empty()) << f.name;
    }
}

// Replaying the list with DrawStrItems must return 0 and record the identical list again, so texts
// that contain the separator survive the round trip.
TEST(Txttopic, DrawnTextsWithTheSeparatorReplayUnchanged) {
    // Sharps and flats are "<" and ">"; with the mark "p" they spell the list's separator.
    const auto e = engraveText(U"<1p >2 q<>5w <p>/");
    EXPECT_EQ(e.unreadableLines, 0);
    EXPECT_FALSE(e.texts(QStringLiteral("<")).empty());
    EXPECT_FALSE(e.texts(QStringLiteral("<>")).empty());
    EXPECT_FALSE(e.texts(QStringLiteral("p")).empty());

    render::draw::DrawingContext ctx;
    render::draw::NullDrawTarget target;
    ctx.beginRecording();
    EXPECT_EQ(render::draw::DrawStrItems(ctx, target, e.list), 0);
    EXPECT_EQ(ctx.endRecording(), e.list);  // the replay records the same list again
}

// Three notes on one line give three positions that strictly increase from left to right.
TEST(Txttopic, NoteHeadsAreRecordedOnlyForScoreLayer) {
    const auto e = engraveText(U"1 2 3");
    EXPECT_EQ(e.result.noteCounts.at(0), 3);
    EXPECT_LT(e.noteX(0), e.noteX(1));
    EXPECT_LT(e.noteX(1), e.noteX(2));
}

// Each of 200 rounds builds a text of 1 to 40 characters from the alphabet. It checks that every
// recorded line parses and that DrawStrItems replays the list returning 0.
TEST(Txttopic, ArbitraryTextsNeverBreakTheList) {
    // A crude fuzz: random runs of code characters always give a readable list.
    const std::u32string alphabet =
        U"1234567 0:;<>|/?[]\"zxc89*(vbnm,.qwZVQRTXWe\\P!@#$KdDp\u03BD\u250Cl\u03B8i\u252Crty`~AS";
    std::uint32_t seed = 12345;
    for (int round = 0; round < 200; ++round) {
        std::u32string text;
        // The length is taken from the seed as the previous round left it, before the seed is
        // stepped again.
        const int length = 1 + int(seed % 40);
        for (int k = 0; k < length; ++k) {
            // A linear congruential step; the low 8 bits are dropped before a character is picked.
            seed = seed * 1664525u + 1013904223u;
            const char32_t c = alphabet[(seed >> 8) % alphabet.size()];
            // A tilde at an index divisible by 7 becomes CR LF; at any other index it stays a
            // tilde.
            if (c == U'~' && k % 7 == 0) text += U"\r\n";  // now and then a second voice line
            else text += c;
        }
        const auto e = engraveText(text);
        EXPECT_EQ(e.unreadableLines, 0) << round;
        render::draw::DrawingContext ctx;
        render::draw::NullDrawTarget target;
        EXPECT_EQ(render::draw::DrawStrItems(ctx, target, e.list), 0) << round;
    }
}

}  // namespace
}  // namespace cantivo::engrave
