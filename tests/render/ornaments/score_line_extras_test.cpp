/*
 * Checks ScoreLineExtras, which keeps state between calls for a record: lineTitle tells it which
 * voice line is being drawn, and later grace groups and voltas on that line take its font and
 * labels. Each Fixture records through NoTarget and FixedMeasurer into the display list, for a
 * record running from x 1000 to 4000 at y 2000.
 */
#include "render/ornaments/score_line_extras.h"

#include <gtest/gtest.h>

#include "ornament_test_support.h"

namespace cantivo::ornaments {
namespace {

using testing::FixedMeasurer;
using testing::NoTarget;

// ctx, target and measurer are declared before extras, so they exist when extras takes them;
// record mode is switched on only after that.
struct Fixture {
    explicit Fixture(OrnamentRecord record, bool autoBraces = true)
        : extras(ctx, target, measurer, 0, std::move(record), {autoBraces, "Liberation Sans"}) {
        ctx.MetaOutputMode = 1;
        ctx.beginRecording();
    }
    QStringList lines() const {
        QStringList out = ctx.DisplayListBuffer.split(QStringLiteral("\r\n"));
        // Removing empty strings drops the piece after the last CR LF.
        out.removeAll(QString());
        return out;
    }
    render::draw::DrawingContext ctx;
    NoTarget target;
    FixedMeasurer measurer;
    ScoreLineExtras extras;
};

OrnamentRecord record(std::string exp, std::string bak = "") {
    OrnamentRecord r;
    r.xTwips = 1000;
    r.yTwips = 2000;
    r.rightTwips = 4000;
    r.exp = std::move(exp);
    r.bak = std::move(bak);
    return r;
}

TEST(VoiceLineFonts, SizeFromExpItemFourElseWholeRecordSize)
{
    // Exp item 4 gives the size per voice line: 12 for the first, while " x" is no number and the
    // third entry is missing, so both take the record's 15.5, truncated to 15.
    OrnamentRecord r = record("0,,,,12| x|,");
    r.fontSize = 15.5;
    const auto fonts = voiceLineFonts(r, 3);
    ASSERT_EQ(fonts.size(), 3u);
    EXPECT_EQ(fonts[0].sizePoints, 12);
    EXPECT_EQ(fonts[1].sizePoints, 15);
    EXPECT_EQ(fonts[2].sizePoints, 15);
    EXPECT_EQ(fonts[0].family, "rododudarodo");
}

// Each voice line's grace groups are drawn in that line's font, known from its title call.
TEST(ScoreLineExtras, GraceGroupsTakeTheVoiceLineFont)
{
    Fixture f(record("0,,,,12|16|,"));
    double top = 0;
    f.extras.lineTitle(1000, 2000, 200, 0);
    // At 12 points, this gives the same width and top as the grace-notes test.
    EXPECT_DOUBLE_EQ(f.extras.graceGroup(1000, 2000, U"z1", kGraceBefore, top), 60);
    EXPECT_DOUBLE_EQ(top, 1916.75);
    f.extras.lineTitle(1000, 2400, 200, 1);
    // 16 points: "1" is 66.67 wide at the small size, 80 with the room after it.
    EXPECT_NEAR(f.extras.graceGroup(1000, 2400, U"z1", kGraceBefore, top), 80, 1e-9);
    // The third list line is the second group's text, at 16 × 2 / 3 = 10.666667 points.
    EXPECT_TRUE(f.lines()[2].contains(QStringLiteral("<p>10.666667<p>")));
}

TEST(ScoreLineExtras, TitlesPerVoiceLine)
{
    Fixture f(record("0,,,,,,Fl.\\\\\\TTShow|Vln.%RN%?B\\\\\\TTShow|,"));
    // Voice lines are counted from 0 here, so voice 1 takes the second title and %RN% becomes 2.
    f.extras.lineTitle(1000, 2000, 300, 1);
    EXPECT_EQ(f.lines(), QStringList{"DT<p>Vln.2<p>812.5<p>2087.5<p>1<p>1<p>Liberation Sans<p>10<p>1<p>0"});
    f.extras.lineTitle(1000, 2400, 300, 2);  // no title for the third line
    EXPECT_EQ(f.lines().size(), 1);
}

// Labels come from exp item 3; a volta open at the line end reaches the record's right edge.
TEST(ScoreLineExtras, VoltasAcrossVoiceLines)
{
    Fixture f(record("0,,,A<|>0<|>0;B<|>0<|>0,"));
    f.extras.lineTitle(1000, 2000, 200, 0);
    f.extras.voltaMark(U'r', 1500, 2000, 200, 100, 1130);
    EXPECT_TRUE(f.extras.voltaHidesGlyphs());
    f.extras.voltaLineEnd(2000, 200);
    ASSERT_EQ(f.lines().size(), 3);
    // The open volta's top line runs from 1550 to the record's right edge, 4000, at y 2020.
    EXPECT_EQ(f.lines()[1], "DL<p>1550<p>2020<p>4000<p>2020<p>0");
    EXPECT_EQ(f.lines()[2], "DT<p>A<p>1565<p>2035<p>1<p>1<p>Liberation Sans<p>6.4<p>0<p>0");
    f.extras.lineTitle(1000, 2400, 200, 1);
    f.extras.voltaMark(U'r', 1500, 2400, 200, 100, 1130);
    f.extras.voltaBarLine(2000);
    f.extras.voltaMark(U'y', 2500, 2400, 200, 100, 1130);
    // The second line's label B is drawn at size 8, where the first line's A was 6.4.
    EXPECT_EQ(f.lines().back(), "DT<p>B<p>2040<p>2435<p>1<p>1<p>Liberation Sans<p>8<p>0<p>0");
}

TEST(ScoreLineExtras, BracketFromTagAndExpKind)
{
    Fixture f(record("0,,2,", "JM"));
    // Tops, heights and bottom of three voice lines; the brace kind comes from exp item 2.
    f.extras.systemBracket({2000, 2400, 2800}, {200, 200, 200}, 3000);
    EXPECT_EQ(f.lines(), (QStringList{
                             "DT<p>{<p>1090<p>2472<p>0.53333336<p>0.65066665<p>ZUvo2<p>60<p>0<p>0",
                             "DL<p>1100<p>2067<p>1100<p>2960<p>0",
                         }));
    // With no tag and autoBraces off, no bracket is drawn.
    Fixture none(record("0,", ""), false);
    none.extras.systemBracket({2000, 2400}, {200, 200}, 2600);
    EXPECT_TRUE(none.lines().isEmpty());
}

}  // namespace
}  // namespace cantivo::ornaments
