#include "render/ornaments/voltas.h"

#include <gtest/gtest.h>

#include "ornament_test_support.h"

namespace cantivo::ornaments {
namespace {

using testing::Recorder;

const VoltaFonts kFonts{"Liberation Sans", 16};

TEST(VoltaLabels, ParseTextItalicAndStyle)
{
    const auto labels = parseVoltaLabels("1.<|>0<|>1;a<&dh>b<&fh>c<|>1<|>2;plain");
    ASSERT_EQ(labels.size(), 3u + 12u);
    EXPECT_EQ(labels[0].text, U"1.");
    EXPECT_FALSE(labels[0].italic);
    EXPECT_EQ(labels[0].style, VoltaLabel::Style::InTopLineGap);
    EXPECT_EQ(labels[1].text, U"a,b;c");
    EXPECT_TRUE(labels[1].italic);
    EXPECT_EQ(labels[1].style, VoltaLabel::Style::SignInTopLine);
    EXPECT_EQ(labels[2].text, U"plain");
    EXPECT_EQ(labels[2].style, VoltaLabel::Style::UnderLeftEnd);
    EXPECT_TRUE(labels[3].text.empty());
}

struct BracketCase {
    const char* name;
    VoltaKind kind;
    VoltaLabel label;
    QStringList lines;
};

// From 1000 to 3000 in a band of 140 below 2000: top line at 2014, hooks down to 2034,
// centre 2000. The label "1." is 75 wide at 8 points and 60 at 6.4; "K" of ZUVO2 at 20 points
// is 112.5 wide (112 rounded) and 250 high.
TEST(Fangfuxian, DrawsEachKindOfBracket)
{
    const VoltaLabel gap{U"1.", false, VoltaLabel::Style::InTopLineGap};
    const VoltaLabel gapItalic{U"1.", true, VoltaLabel::Style::InTopLineGap};
    const VoltaLabel sign{U"1.", false, VoltaLabel::Style::SignInTopLine};
    const VoltaLabel under{U"1.", false, VoltaLabel::Style::UnderLeftEnd};
    const QString leftHook = "DL<p>1000<p>2014<p>1000<p>2034<p>0";
    const QString rightHook = "DL<p>3000<p>2014<p>3000<p>2034<p>0";
    const QString topLine = "DL<p>1000<p>2014<p>3000<p>2014<p>0";
    const QString signLeft = "DL<p>1000<p>2014<p>1925.3334<p>2014<p>0";
    const QString signRight = "DL<p>2074.6667<p>2014<p>3000<p>2014<p>0";
    const QString signText = "DT<p>K<p>1944<p>1909.8334<p>1<p>1<p>ZUVO2<p>20<p>0<p>0";
    // The sign-only bracket keeps the text style it finds.
    const QString signTextAsFound = "DT<p>K<p>1944<p>1909.8334<p>1<p>1<p>ZUVO2<p>20<p>3<p>0";
    const std::vector<BracketCase> cases = {
        {"complete, label in a gap", VoltaKind::Complete, gap,
         {leftHook, "DL<p>1000<p>2014<p>1100<p>2014<p>0", "DL<p>1255<p>2014<p>3000<p>2014<p>0", rightHook,
          "DT<p>1.<p>1140<p>1972.3334<p>1<p>1<p>Liberation Sans<p>8<p>0<p>0"}},
        {"open right, italic label in a gap", VoltaKind::OpenRight, gapItalic,
         {leftHook, "DL<p>1000<p>2014<p>1100<p>2014<p>0", "DL<p>1240<p>2014<p>3000<p>2014<p>0",
          "DT<p>1.<p>1140<p>1980.6666<p>1<p>1<p>Liberation Sans<p>6.4<p>2<p>0"}},
        {"complete with the sign", VoltaKind::Complete, sign, {leftHook, signLeft, signRight, rightHook, signText}},
        {"open right with the sign", VoltaKind::OpenRight, sign, {leftHook, signLeft, signRight, signText}},
        {"complete, label under the left end", VoltaKind::Complete, under,
         {leftHook, topLine, rightHook, "DT<p>1.<p>1040<p>2029<p>1<p>1<p>Liberation Sans<p>8<p>0<p>0"}},
        {"open right, label under the left end", VoltaKind::OpenRight, under,
         {leftHook, topLine, "DT<p>1.<p>1015<p>2029<p>1<p>1<p>Liberation Sans<p>6.4<p>0<p>0"}},
        {"closing part", VoltaKind::Closing, under, {topLine, rightHook}},
        {"sign only", VoltaKind::SignOnly, VoltaLabel{}, {signTextAsFound, leftHook, signLeft, signRight, rightHook}},
    };
    for (const BracketCase& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder r;
        r.ctx.TextStyle = 3;
        r.ctx.StrokeWidth = 2;
        fangfuxian(r.canvas, kFonts, 1000, 2000, 3000, 140, c.kind, c.label);
        EXPECT_EQ(r.lines(), c.lines);
        EXPECT_EQ(r.ctx.TextStyle, 3);
        EXPECT_EQ(r.ctx.StrokeWidth, 2);
    }
}

// Voice lines at t = 1000 in a 16-point font: "1" is 100 wide and 200 high, so the top line
// is at 1020 and the hooks reach 1048.571.
class VoltaLine : public ::testing::Test {
protected:
    void mark(char32_t m, double x) { state.mark(r.canvas, kFonts, m, x, 1000, 200, 100, 0); }
    void bar(double xPast) { state.barLine(xPast); }
    void lineEnd(double right = 4000) { state.lineEnd(r.canvas, kFonts, 1000, 200, right); }

    Recorder r;
    VoltaState state{parseVoltaLabels("1.<|>0<|>1;2.<|>0<|>0")};
};

// "r1 2 3 4 t| y": one complete bracket with "1." in a gap, from above the 1 to past the "y".
TEST_F(VoltaLine, EndMarkKeepsTheStartOverTheBarLine)
{
    mark(U'r', 500);
    mark(U't', 1400);
    bar(1500);
    mark(U'y', 1700);
    EXPECT_EQ(r.lines(), (QStringList{
                             "DL<p>550<p>1020<p>550<p>1048.5714<p>0",
                             "DL<p>550<p>1020<p>650<p>1020<p>0",
                             "DL<p>805<p>1020<p>1750<p>1020<p>0",
                             "DL<p>1750<p>1020<p>1750<p>1048.5714<p>0",
                             "DT<p>1.<p>690<p>978.3333<p>1<p>1<p>Liberation Sans<p>8<p>0<p>0",
                         }));
    EXPECT_FALSE(state.start());
    EXPECT_FALSE(state.labelledOpen());
}

// Without the "t" the bar line moves the start past itself: the bracket spans only the blank.
TEST_F(VoltaLine, BarLineMovesTheStartWithoutEndMark)
{
    mark(U'r', 500);
    bar(1500);
    EXPECT_EQ(state.start(), 1500);
    mark(U'y', 1700);
    ASSERT_EQ(r.lines().size(), 5);
    EXPECT_EQ(r.lines()[0], "DL<p>1500<p>1020<p>1500<p>1048.5714<p>0");
    EXPECT_EQ(r.lines()[3], "DL<p>1750<p>1020<p>1750<p>1048.5714<p>0");
}

TEST_F(VoltaLine, BarLineWithoutVoltaStartsNothing)
{
    bar(1500);
    EXPECT_FALSE(state.start());
    // A closing part continued from the line before starts at the line's left edge.
    state.mark(r.canvas, kFonts, U'y', 900, 1000, 200, 100, 300);
    EXPECT_EQ(r.lines(), (QStringList{"DL<p>300<p>1020<p>950<p>1020<p>0", "DL<p>950<p>1020<p>950<p>1048.5714<p>0"}));
}

TEST_F(VoltaLine, SecondVoltaDrawsTheFirstOpenAtItsEndMark)
{
    mark(U'r', 500);   // start 550, label "1."
    mark(U't', 1000);  // end mark 1030
    mark(U'r', 1200);  // the first volta up to 1030, open at its right; then "2." from 1250
    mark(U'y', 2000);
    const QStringList lines = r.lines();
    ASSERT_EQ(lines.size(), 4 + 4);
    EXPECT_EQ(lines[0], "DL<p>550<p>1020<p>550<p>1048.5714<p>0");
    EXPECT_EQ(lines[2], "DL<p>790<p>1020<p>1030<p>1020<p>0");
    // The label of the open part is 0.4 x 16 points.
    EXPECT_EQ(lines[3], "DT<p>1.<p>690<p>986.6667<p>1<p>1<p>Liberation Sans<p>6.4<p>0<p>0");
    // "2." is drawn under the left end of a complete bracket.
    EXPECT_EQ(lines[4], "DL<p>1250<p>1020<p>1250<p>1048.5714<p>0");
    EXPECT_EQ(lines[5], "DL<p>1250<p>1020<p>2050<p>1020<p>0");
    EXPECT_EQ(lines[6], "DL<p>2050<p>1020<p>2050<p>1048.5714<p>0");
    EXPECT_EQ(lines[7], "DT<p>2.<p>1290<p>1035<p>1<p>1<p>Liberation Sans<p>8<p>0<p>0");
}

TEST_F(VoltaLine, ClosingWithoutLabelAndUnlabelledStart)
{
    mark(U't', 500);  // no start: "t" starts an unlabelled bracket
    EXPECT_EQ(state.start(), 550);
    EXPECT_FALSE(state.endMark());
    mark(U'y', 900);
    EXPECT_EQ(r.lines(), (QStringList{"DL<p>550<p>1020<p>950<p>1020<p>0", "DL<p>950<p>1020<p>950<p>1048.5714<p>0"}));
}

TEST_F(VoltaLine, OpenVoltaAtLineEndRunsToTheEndMark)
{
    mark(U'r', 500);
    mark(U't', 1400);
    lineEnd();
    ASSERT_EQ(r.lines().size(), 4);
    EXPECT_EQ(r.lines()[2], "DL<p>790<p>1020<p>1430<p>1020<p>0");
    EXPECT_FALSE(state.labelledOpen());
}

// Without an end mark the drawing pass knows no right end: the line's right edge is taken.
TEST_F(VoltaLine, OpenVoltaWithoutEndMarkRunsToTheLineEnd)
{
    mark(U'r', 500);
    lineEnd(4000);
    EXPECT_EQ(r.lines(), (QStringList{
                             "DL<p>550<p>1020<p>550<p>1048.5714<p>0",
                             "DL<p>550<p>1020<p>650<p>1020<p>0",
                             "DL<p>790<p>1020<p>4000<p>1020<p>0",
                             "DT<p>1.<p>690<p>986.6667<p>1<p>1<p>Liberation Sans<p>6.4<p>0<p>0",
                         }));
    r.ctx.DisplayListBuffer.clear();
    lineEnd();  // closed: the next line draws nothing more
    EXPECT_TRUE(r.lines().isEmpty());
}

// The labels are counted over the record's voice lines; past the last one the label is empty.
TEST_F(VoltaLine, LabelsRunOnAndBeyondTheGivenOnes)
{
    EXPECT_FALSE(state.hidesGlyphs());
    mark(U'r', 500);
    EXPECT_TRUE(state.hidesGlyphs());
    mark(U'y', 900);
    lineEnd();
    mark(U'r', 500);  // next voice line: the second label
    mark(U'y', 900);
    EXPECT_EQ(r.lines().back(), "DT<p>2.<p>590<p>1035<p>1<p>1<p>Liberation Sans<p>8<p>0<p>0");
    for (int k = 0; k < 20; ++k) {
        mark(U'r', 500);
        mark(U'y', 900);
    }
    EXPECT_FALSE(state.hidesGlyphs());
    // Every one of them is still drawn, as a complete bracket without text.
    r.ctx.DisplayListBuffer.clear();
    mark(U'r', 500);
    mark(U'y', 900);
    EXPECT_EQ(r.lines(), (QStringList{
                             "DL<p>550<p>1020<p>550<p>1048.5714<p>0",
                             "DL<p>550<p>1020<p>950<p>1020<p>0",
                             "DL<p>950<p>1020<p>950<p>1048.5714<p>0",
                         }));
}

}  // namespace
}  // namespace cantivo::ornaments
