/*
 * Checks how the bak tag and the auto-braces flag become a BracketPlan, how an exp item picks the
 * bracket kind, and what drawSystemBracket and printline record: bracket glyphs, its line and the
 * signs at each line start. The ThreeLines fixture gives each drawing test the same three voice
 * lines, and the expected display-list lines are compared exactly.
 */
#include "render/ornaments/system_brackets.h"

#include <gtest/gtest.h>

#include "ornament_test_support.h"

namespace cantivo::ornaments {
namespace {

using testing::Recorder;

TEST(BracketPlan, FromTagAndAutoBraces)
{
    struct Case {
        const char* bak;
        bool autoBraces;
        bool drawn;
        bool fromSecond;
        int mode;
    };
    // An empty tag draws only with autoBraces on, "JL" draws nothing even then, "JJ" with
    // autoBraces draws like the empty tag, and text after the second letter, as in "JK1;2", leaves
    // the plan unchanged.
    const Case cases[] = {
        {"JK", false, true, false, kBracketWithLine},  {"JM", false, true, true, kBracketWithLine},
        {"JN", false, true, false, kBracketWithSigns}, {"JO", false, true, true, kBracketWithSigns},
        {"JL", true, false, false, kBracketWithLine},  {"", true, true, false, kBracketWithLine},
        {"", false, false, false, kBracketWithLine},   {"JJ", true, true, false, kBracketWithLine},
        {"JK1;2", false, true, false, kBracketWithLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bak) + (c.autoBraces ? " auto" : ""));
        const BracketPlan plan = bracketPlanFor(c.bak, c.autoBraces);
        EXPECT_EQ(plan.drawn, c.drawn);
        // fromSecondLine and mode are checked only for plans that draw.
        if (!plan.drawn) continue;
        EXPECT_EQ(plan.fromSecondLine, c.fromSecond);
        EXPECT_EQ(plan.mode, c.mode);
    }
}

TEST(BracketKind, FromExpItem)
{
    // Among these, only "2" gives kBrace; empty, unreadable and " 1 " items all give
    // kSquareBracket.
    EXPECT_EQ(bracketKindOf(""), kSquareBracket);
    EXPECT_EQ(bracketKindOf("x"), kSquareBracket);
    EXPECT_EQ(bracketKindOf("2"), kBrace);
    EXPECT_EQ(bracketKindOf(" 1 "), kSquareBracket);
}

// A three-line record at (1000, 2000): lines at 2000, 2400 and 2800, each 200 high, bottom
// 3000. The bracket stands at 1030. Over all lines it starts at 2000 + 0.335 x 200 = 2067 and is
// round(3000 - 2000 - 40 - 67) = 893 long; from the second line it starts at 2400 + 72 = 2472 and
// is round(3000 - 2400 - 40 - 72) = 488 long.
class ThreeLines : public ::testing::Test {
protected:
    void draw(const char* bak, int kind) {
        // autoBraces is always on here, so an empty tag still draws.
        drawSystemBracket(r.canvas, 1000, 2000, bracketPlanFor(bak, true), kind, lines, 3000);
    }
    Recorder r;
    VoiceLines lines{{2000, 2400, 2800}, {200, 200, 200}, 2};
};

TEST_F(ThreeLines, SquareBracketOverAllLines)
{
    // Cleared first, so the check below shows that drawing sets DrawVisible again.
    r.ctx.DrawVisible = false;
    draw("JK", kSquareBracket);
    EXPECT_EQ(r.lines(), (QStringList{
                             "DT<p>[<p>987<p>1747<p>1<p>1<p>ZUvo2<p>16<p>0<p>0",
                             "DT<p>]<p>987<p>2720<p>1<p>1<p>ZUvo2<p>16<p>0<p>0",
                             "DT<p>|<p>990<p>2067<p>1<p>4.42035<p>ZUvo2<p>16<p>0<p>0",
                             "DL<p>1088<p>2087<p>1088<p>2940<p>0",
                         }));
    EXPECT_TRUE(r.ctx.DrawVisible);
}

TEST_F(ThreeLines, BraceOverAllLines)
{
    // "{" at 60 points is 187.5 wide and 750 high.
    draw("", kBrace);
    EXPECT_EQ(r.lines(), (QStringList{
                             "DT<p>{<p>1090<p>2067<p>0.53333336<p>1.1906667<p>ZUvo2<p>60<p>0<p>0",
                             "DL<p>1100<p>2067<p>1100<p>2960<p>0",
                         }));
}

TEST_F(ThreeLines, SquareBracketFromTheSecondLine)
{
    // The stem starts at 2472 and is 488 long; its fourth number, 2.4156, and 4.42035 for 893 are
    // both about 0.00495 times the length.
    draw("JM", kSquareBracket);
    EXPECT_EQ(r.lines(), (QStringList{
                             "DT<p>[<p>987<p>2152<p>1<p>1<p>ZUvo2<p>16<p>0<p>0",
                             "DT<p>]<p>987<p>2720<p>1<p>1<p>ZUvo2<p>16<p>0<p>0",
                             "DT<p>|<p>990<p>2472<p>1<p>2.4156<p>ZUvo2<p>16<p>0<p>0",
                             "DL<p>1088<p>2067<p>1088<p>2955<p>0",
                         }));
}

TEST_F(ThreeLines, BraceFromTheSecondLineRunsItsLineFromTheFirst)
{
    // Even from the second line, the brace's line starts at 2067, the top taken over all lines.
    draw("JM", kBrace);
    EXPECT_EQ(r.lines().size(), 2);
    EXPECT_EQ(r.lines()[1], "DL<p>1100<p>2067<p>1100<p>2960<p>0");
}

// "K" of ZAzi at 16 points is 200 high: each line's sign sits at the line's top.
TEST_F(ThreeLines, LineStartSigns)
{
    // After the four bracket items, one K sign is drawn per voice line at that line's top, at x
    // 1120.
    draw("JN", kSquareBracket);
    QStringList lines = r.lines();
    ASSERT_EQ(lines.size(), 4 + 3);
    EXPECT_EQ(lines.mid(4), (QStringList{
                                "DT<p>K<p>1120<p>2000<p>1<p>1<p>ZAzi<p>16<p>0<p>0",
                                "DT<p>K<p>1120<p>2400<p>1<p>1<p>ZAzi<p>16<p>0<p>0",
                                "DT<p>K<p>1120<p>2800<p>1<p>1<p>ZAzi<p>16<p>0<p>0",
                            }));
}

// Leaving the first line out, its stem and sign are drawn above the bracket.
TEST_F(ThreeLines, LineStartSignsFromTheSecondLine)
{
    // Four bracket items, then the first line's stem and sign above the bracket, then one sign per
    // line.
    draw("JO", kSquareBracket);
    QStringList lines = r.lines();
    ASSERT_EQ(lines.size(), 4 + 2 + 3);
    EXPECT_EQ(lines[3], "DL<p>1088<p>2067<p>1088<p>2955<p>0");
    EXPECT_EQ(lines[4], "DT<p>|<p>990<p>2067<p>1<p>0.47<p>ZUvo2<p>16<p>0<p>0");
    EXPECT_EQ(lines[5], "DT<p>K<p>1120<p>1997<p>1<p>1<p>ZAzi<p>16<p>0<p>0");
    EXPECT_EQ(lines[6], "DT<p>K<p>1120<p>2000<p>1<p>1<p>ZAzi<p>16<p>0<p>0");
}

TEST_F(ThreeLines, SignsFarAboveTheBracketAreLeftOut)
{
    lines.tops = {0, 2400, 2800};  // the first line's sign lies more than 740 above the top
    lines.heights = {200, 200, 200};
    // Takes the stand x 1030, the starts 2067 and 2472 and the length 488 from the fixture's
    // numbers.
    printline(r.canvas, 1030, 2067, 2472, 488, kBracketWithSigns, kSquareBracket, lines);
    const QStringList drawn = r.lines();
    ASSERT_EQ(drawn.size(), 4 + 2 + 2);
    EXPECT_EQ(drawn[6], "DT<p>K<p>1120<p>2400<p>1<p>1<p>ZAzi<p>16<p>0<p>0");
}

TEST_F(ThreeLines, NoBracketForJLOrOneLine)
{
    draw("JL", kSquareBracket);
    EXPECT_TRUE(r.lines().isEmpty());
    // One voice line gets no bracket, even with "JK".
    VoiceLines one{{2000}, {200}, 0};
    drawSystemBracket(r.canvas, 1000, 2000, bracketPlanFor("JK", true), kSquareBracket, one, 2200);
    EXPECT_TRUE(r.lines().isEmpty());
    drawSystemBracket(r.canvas, 1000, 2000, bracketPlanFor("", false), kSquareBracket, lines, 3000);
    EXPECT_TRUE(r.lines().isEmpty());
}

TEST_F(ThreeLines, BracketAloneHasNoLine)
{
    // kBracketAlone draws no line: three items for the square bracket, one for the brace.
    printline(r.canvas, 1030, 2067, 2067, 893, kBracketAlone, kSquareBracket, lines);
    EXPECT_EQ(r.lines().size(), 3);
    // The buffer is cleared between calls, so the second count stands alone.
    r.ctx.DisplayListBuffer.clear();
    printline(r.canvas, 1030, 2067, 2067, 893, kBracketAlone, kBrace, lines);
    EXPECT_EQ(r.lines().size(), 1);
}

}  // namespace
}  // namespace cantivo::ornaments
