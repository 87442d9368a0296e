#include "render/ornaments/line_titles.h"

#include <gtest/gtest.h>

#include "ornament_test_support.h"

namespace cantivo::ornaments {
namespace {

using testing::Recorder;

TEST(LineTitleSpec, FieldsAndDefaults)
{
    const auto t = LineTitleSpec::parse("Vln.\\Serif\\12\\TTShow\\1\\1");
    EXPECT_EQ(t.text, U"Vln.");
    EXPECT_EQ(t.fontName, "Serif");
    EXPECT_EQ(t.fontSize, 12);
    EXPECT_TRUE(t.shown && t.bold && t.italic);
    const auto d = LineTitleSpec::parse("Vln.");
    EXPECT_TRUE(d.fontName.empty());
    EXPECT_EQ(d.fontSize, 10);
    EXPECT_FALSE(d.shown || d.bold || d.italic);
    EXPECT_EQ(LineTitleSpec::parse("a\\\\x\\TTShow").fontSize, 10);  // not a number
}

TEST(TitlePart, CodesAreTrimmedAndCaseFree)
{
    const TitlePart p = parseTitlePart(U"Vc? b ?u?L?l?x", kItalicStyle);
    EXPECT_EQ(p.text, U"Vc");
    EXPECT_EQ(p.style, kBoldStyle);  // a part with codes starts plain
    EXPECT_EQ(p.shiftY, -0.5);
    EXPECT_EQ(p.shiftX, -1.0);
    EXPECT_EQ(parseTitlePart(U"Vc", kItalicStyle).style, kItalicStyle);
    const TitlePart q = parseTitlePart(U"x?I?B?D?R", 0);
    EXPECT_EQ(q.style, kBoldStyle | kItalicStyle);
    EXPECT_EQ(q.shiftY, 0.5);
    EXPECT_EQ(q.shiftX, 0.5);
}

struct TitleCase {
    const char* name;
    std::string spec;
    int voice;
    QStringList lines;
};

// Ending at x = 1000 on the band 2000..2300. In the system font at 10 points "1" is 62.5 wide
// and 125 high, letters 31.25 wide: one title line has its top at 2000 + (300 - 125) / 2.
TEST(ShowLineTitle, DrawsTheTitleRightAlignedAgainstTheRecord)
{
    const std::vector<TitleCase> cases = {
        {"parts right to left", "Solo+Piano?I\\\\\\TTShow\\0\\0", 1,
         {"DT<p>Piano<p>843.75<p>2087.5<p>1<p>1<p>Liberation Sans<p>10<p>2<p>0",
          "DT<p>Solo<p>718.75<p>2087.5<p>1<p>1<p>Liberation Sans<p>10<p>0<p>0"}},
        {"voice number in bold", "Vln.%RN%?B\\\\\\TTShow", 3,
         {"DT<p>Vln.3<p>812.5<p>2087.5<p>1<p>1<p>Liberation Sans<p>10<p>1<p>0"}},
        {"title font and style", "Ob\\Serif\\16\\TTShow\\1\\1", 1,
         {"DT<p>Ob<p>900<p>2050<p>1<p>1<p>Serif<p>16<p>3<p>0"}},
        {"two title lines", "A\r\nB\\\\\\TTShow", 1,
         {"DT<p>A<p>968.75<p>2025<p>1<p>1<p>Liberation Sans<p>10<p>0<p>0",
          "DT<p>B<p>968.75<p>2150<p>1<p>1<p>Liberation Sans<p>10<p>0<p>0"}},
        {"empty parts are skipped", "A++\\\\\\TTShow", 1,
         {"DT<p>A<p>968.75<p>2087.5<p>1<p>1<p>Liberation Sans<p>10<p>0<p>0"}},
        {"not shown", "Vln.\\\\\\TTshow", 1, {}},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder r;
        r.ctx.TextStyle = 2;
        ShowLineTitle(r.canvas, "Liberation Sans", 1000, 2000, 300, c.spec, c.voice);
        EXPECT_EQ(r.lines(), c.lines);
        EXPECT_EQ(r.ctx.TextStyle, 2);
    }
}

// "B?D?L" nearest the staff: half a digit left of x and half a line down; "A?U?R" to its left,
// half a digit back to the right and half a line up.
TEST(ShowLineTitle, ShiftsMoveThePartsAndTheEdge)
{
    Recorder r;
    ShowLineTitle(r.canvas, "Liberation Sans", 1000, 2000, 300, "A?U?R+B?D?L\\\\\\TTShow", 1);
    EXPECT_EQ(r.lines(), (QStringList{"DT<p>B<p>937.5<p>2150<p>1<p>1<p>Liberation Sans<p>10<p>0<p>0",
                                      "DT<p>A<p>937.5<p>2025<p>1<p>1<p>Liberation Sans<p>10<p>0<p>0"}));
}

}  // namespace
}  // namespace cantivo::ornaments
