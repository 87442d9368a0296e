/*
 * Engraves short score strings through the test fixture and checks the geometry of the arcs it
 * emits: slurs as curves (DisplayCode::DB), tuplets as two curve halves with an italic number
 * between them, arcs crossing a line break as flat link lines (DisplayCode::FNLL), and wide slurs
 * flattened when the settings ask for it. Expected positions are rebuilt from note x positions,
 * half a digit's width and baseY, so a change to any engraving constant shows up here as a numeric
 * mismatch.
 */
#include <gtest/gtest.h>

#include "engrave_fixture.h"
#include "render/draw/primitives.h"

namespace cantivo::engrave {
namespace {

using render::draw::DisplayCode;
using testing::engraveText;
using testing::EngraveOptions;

// Expected coordinates are in the engraver's units, while the values passed to baseY are in pixels
// and get multiplied by 15.
constexpr double kHalfDigit = 50;       // whole part of half the width of "1"
constexpr double kDigitHeight = 300;
// Works out to -3.7; negative values raise the arc's baseline.
constexpr double kSlotDotsPx = -(9 * 0.3 + 1);  // one dot step over every slot

// Converts the pixel offset to the engraver's units at 15 per pixel, e.g. baseY(kSlotDotsPx, 4) =
// (30.4 - 3.7 - 4) * 15 = 340.5.
double baseY(double heightPx, double gapPx) { return (30.4 + heightPx - gapPx) * 15; }

TEST(Slurs, OneCurveFromTheFirstToTheLastNote) {
    const auto e = engraveText(U"Z1 2 V3");
    const auto curves = e.of(DisplayCode::DB);
    ASSERT_EQ(curves.size(), 1u);
    const double start = e.noteX(0) + kHalfDigit;
    const double w = e.noteX(2) + kHalfDigit - start;
    // The arc height grows with its span, e.g. w = 400 gives h = 10 + 20 = 30.
    const double h = kDigitHeight / 30 + w / 20;
    const double y = baseY(kSlotDotsPx, 4) - h;
    // Both ends are drawn 10 units inside the span.
    const double xp = start + 10, wp = w - 20;
    // v holds start, control and end points as x,y pairs; the ends sit at y + h = baseY and the
    // control point is 3h above them.
    const auto& c = curves[0].v;
    EXPECT_NEAR(c[0], xp, 0.01);
    EXPECT_NEAR(c[1], y + h, 0.01);
    EXPECT_NEAR(c[2], xp + wp / 2, 0.01);
    EXPECT_NEAR(c[3], y - 2 * h, 0.01);
    EXPECT_NEAR(c[4], xp + wp, 0.01);
    EXPECT_NEAR(c[5], y + h, 0.01);
}

TEST(Slurs, RisesOverTwoDotsOnAMiddleNote) {
    const auto plain = engraveText(U"Z1 2 V3");
    const auto high = engraveText(U"Z1 92 V3");
    ASSERT_EQ(high.of(DisplayCode::DB).size(), 1u);
    // The ends rise by one more dot step.
    EXPECT_NEAR(plain.of(DisplayCode::DB)[0].v[1] - high.of(DisplayCode::DB)[0].v[1], (9 * 0.3 + 1) * 15, 0.01);
}

TEST(Slurs, ChannelTwoKeepsItsOwnGapAndNeverSitsBelowChannelOne) {
    const auto e = engraveText(U"Z1 Q2 V3 R4");
    const auto curves = e.of(DisplayCode::DB);
    ASSERT_EQ(curves.size(), 2u);
    const double start2 = e.noteX(1) + kHalfDigit;
    const double w2 = e.noteX(3) + kHalfDigit - start2;
    const double h2 = kDigitHeight / 30 + w2 / 20;
    // Channel two uses a gap of 10 instead of 4, which puts its ends at (30.4 - 3.7 - 10) * 15 =
    // 250.5.
    EXPECT_NEAR(curves[1].v[1], baseY(kSlotDotsPx, 10), 0.01);
    EXPECT_NEAR(curves[1].v[1] - h2 + h2, baseY(kSlotDotsPx, 10), 0.01);
    // Smaller y is higher on the page, so channel two's ends are above channel one's.
    EXPECT_LT(curves[1].v[1], curves[0].v[1]);
}

TEST(Tuplets, TwoHalvesAndTheNumber) {
    const auto e = engraveText(U"Tz1z2Vz3");
    const auto halves = e.of(DisplayCode::DB);
    ASSERT_EQ(halves.size(), 2u);
    const double start = e.noteX(0) + kHalfDigit;
    const double w = e.noteX(2) + kHalfDigit - start;
    const double xp = start + 10, wp = w - 20;
    EXPECT_NEAR(halves[0].v[0], xp, 0.01);
    // The halves leave the middle sixth of the span open for the number, e.g. wp = 600 ends the
    // first half at xp + 250 and starts the second at xp + 350.
    EXPECT_NEAR(halves[0].v[4], xp + 5 * wp / 12, 0.01);
    EXPECT_NEAR(halves[1].v[0], xp + 7 * wp / 12, 0.01);
    EXPECT_NEAR(halves[1].v[4], xp + wp, 0.01);
    const auto number = e.texts(QStringLiteral("3"));
    ASSERT_EQ(number.size(), 2u);  // the note 3 and the tuplet number
    // Both texts read "3", so the number is picked out by its font rather than by its position in
    // the list.
    const auto& n = number[0].fontName == QLatin1String("Times New Roman") ? number[0] : number[1];
    EXPECT_EQ(n.fontName, QStringLiteral("Times New Roman"));
    EXPECT_FLOAT_EQ(n.fontSize, 8);
    EXPECT_EQ(n.n1, 2);  // italic
    EXPECT_GT(n.v[0], halves[0].v[4]);
    EXPECT_LT(n.v[0], halves[1].v[0]);
    // The text style of the notes is back after the number.
    for (const auto& item : e.of(DisplayCode::DT)) {
        if (item.fontName != QLatin1String("Times New Roman")) {
            EXPECT_EQ(item.n1, 0);
        }
    }
}

TEST(Tuplets, SuppressedAfterEButSlursStay) {
    // The leading e drops the tuplet's halves and its number, but a slur written after e still
    // gets its curve.
    const auto e = engraveText(U"eTz1z2Vz3");
    EXPECT_TRUE(e.of(DisplayCode::DB).empty());
    EXPECT_EQ(e.texts(QStringLiteral("3")).size(), 1u);  // the note only
    EXPECT_EQ(engraveText(U"eZ1 2 V3").of(DisplayCode::DB).size(), 1u);
}

TEST(CrossLineArcs, OpenRightToPastTheBarThenOpenLeftFromTheLineStart) {
    const auto e = engraveText(U"1 Z2 /\r\n2 V3 /");
    const auto flats = e.of(DisplayCode::FNLL);
    ASSERT_EQ(flats.size(), 2u);
    const double left = 130;  // room for the bracket of several lines
    const double start = e.noteX(1, 0) + kHalfDigit;
    const auto bar = e.texts(QStringLiteral("/"));
    ASSERT_EQ(bar.size(), 2u);
    EXPECT_EQ(flats[0].n1, 2);
    EXPECT_NEAR(flats[0].v[0], start, 0.01);
    // The open-right piece runs on 80 units past the x of the line's first bar.
    EXPECT_NEAR(flats[0].v[2], bar[0].v[0] + 0.8 * 100, 0.01);
    EXPECT_EQ(flats[1].n1, 3);
    EXPECT_NEAR(flats[1].v[0], left, 0.01);
    EXPECT_NEAR(flats[1].v[2], e.noteX(1, 1) + kHalfDigit, 0.01);
    EXPECT_TRUE(e.of(DisplayCode::DB).empty());
}

TEST(CrossLineArcs, ContinuedStartIsOpenAtTheLeft) {
    const auto e = engraveText(U"1 X2 3 V4");
    const auto flats = e.of(DisplayCode::FNLL);
    ASSERT_EQ(flats.size(), 1u);
    EXPECT_EQ(flats[0].n1, 3);
    EXPECT_NEAR(flats[0].v[0], e.noteX(1) + kHalfDigit, 0.01);
    // An X start makes a flat line open at its left end on the same line, from the second note to
    // the fourth.
    EXPECT_NEAR(flats[0].v[2], e.noteX(3) + kHalfDigit, 0.01);
}

TEST(CrossLineArcs, OpenArcAfterTheLastBarLineKeepsAPositiveWidth) {
    const auto e = engraveText(U"1 2 / Z3 4");
    const auto flats = e.of(DisplayCode::FNLL);
    ASSERT_EQ(flats.size(), 1u);
    EXPECT_NEAR(flats[0].v[0], e.noteX(2) + kHalfDigit, 0.01);
    EXPECT_GT(flats[0].v[2], flats[0].v[0]);
    EXPECT_NEAR(flats[0].v[2], 9000, 0.01);  // the record's right edge
}

TEST(CrossLineArcs, ContinuedStartRightOfItsEndInTheNextLineDrawsNothing) {
    const auto e = engraveText(U"1 2 3 X4\r\nV1 2");
    // When the continued start lies right of its end in the next line, neither a flat line nor a
    // curve is emitted.
    EXPECT_TRUE(e.of(DisplayCode::FNLL).empty());
    EXPECT_TRUE(e.of(DisplayCode::DB).empty());
}

EngraveOptions flatOptions(int fllType, int metaOutputMode = 0) {
    EngraveOptions options;
    options.settings.arc2Flat = true;
    // The slur turns flat once it is wider than 60 pixels, which is 900 in engraver units; fllType
    // selects the link style and metaOutputMode the output path.
    options.settings.arc2FlatTwips = 60 * 15;
    options.settings.fllType = fllType;
    options.metaOutputMode = metaOutputMode;
    return options;
}

TEST(FlatArcs, WideSlurBecomesOneLinkLine) {
    const auto e = engraveText(U"Z1 2 3 V4 /", flatOptions(1));
    ASSERT_TRUE(e.of(DisplayCode::DB).empty());
    const auto flats = e.of(DisplayCode::FNLL);
    ASSERT_EQ(flats.size(), 1u);
    const double start = e.noteX(0) + kHalfDigit;
    const double w = e.noteX(3) + kHalfDigit - start;
    ASSERT_GT(w, 60 * 15);
    const double h = kDigitHeight / 30 + w / 20;
    const double y = baseY(kSlotDotsPx, 4) - h;
    EXPECT_EQ(flats[0].n1, 0);
    EXPECT_NEAR(flats[0].v[0], start, 0.01);
    // Since y = baseY - h, this is baseY - 100 + 105 = baseY + 5, which is 345.5 here.
    EXPECT_NEAR(flats[0].v[1], y - 100 + h + 7 * 15, 0.01);
    EXPECT_NEAR(flats[0].v[2], start + w, 0.01);
}

TEST(FlatArcs, NarrowSlurStaysCurved) {
    EngraveOptions options = flatOptions(1);
    options.rightTwips = 1200;
    const auto e = engraveText(U"Z1 V2", options);
    EXPECT_EQ(e.of(DisplayCode::DB).size(), 1u);
    EXPECT_TRUE(e.of(DisplayCode::FNLL).empty());
}

TEST(FlatArcs, MetafileOutputKeepsTheCurve) {
    const auto e = engraveText(U"Z1 2 3 V4 /", flatOptions(1, 1));
    EXPECT_EQ(e.of(DisplayCode::DB).size(), 1u);
    EXPECT_TRUE(e.of(DisplayCode::FNLL).empty());
}

TEST(FlatArcs, OtherLinkTypeBuildsTheArcFromGlyphs) {
    const auto e = engraveText(U"Z1 2 3 V4 /", flatOptions(0));
    EXPECT_TRUE(e.of(DisplayCode::FNLL).empty());
    std::vector<render::draw::DisplayItem> glyphs;
    for (const auto& item : e.of(DisplayCode::DT))
        if (item.fontName == QLatin1String("Zazi_A")) glyphs.push_back(item);
    ASSERT_GE(glyphs.size(), 3u);
    EXPECT_EQ(glyphs.front().text, QStringLiteral("{"));
    EXPECT_EQ(glyphs.back().text, QStringLiteral("}"));
    const double start = e.noteX(0) + kHalfDigit;
    const double w = e.noteX(3) + kHalfDigit - start;
    EXPECT_NEAR(glyphs.front().v[0], start, 0.01);
    // The closing brace starts 1.5 * 96 before the span's end.
    EXPECT_NEAR(glyphs.back().v[0], start + w - 1.5 * 96, 0.01);
    // Three glyph widths of 96 go to the two braces and the end margin, and the rest is filled
    // with bars, e.g. w = 1200 gives lround(9.5) = 10 bars.
    const long bars = std::lround((w - 3 * 96) / 96);
    EXPECT_EQ(glyphs[1].text, QString(int(bars), QLatin1Char('|')));
    for (const auto& g : glyphs) EXPECT_EQ(g.n1, 0);
}

TEST(FlatArcs, TupletOnAFlatArcLeavesAGapCode) {
    // Seventeen tuplet notes make the span wide enough to go flat, and the flat line then carries
    // code 1 while the number is still drawn.
    const auto e = engraveText(U"Tz1z2z3z4z5z6z7z1z2z3z4z5z6z7z1z2Vz3 /", flatOptions(1));
    const auto flats = e.of(DisplayCode::FNLL);
    ASSERT_EQ(flats.size(), 1u);
    EXPECT_EQ(flats[0].n1, 1);
    bool number = false;
    for (const auto& item : e.of(DisplayCode::DT)) number = number || item.fontName == QLatin1String("Times New Roman");
    EXPECT_TRUE(number);
}

}  // namespace
}  // namespace cantivo::engrave
