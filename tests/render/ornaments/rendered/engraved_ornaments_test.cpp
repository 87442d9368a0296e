// Score lines engraved with the real fonts, the marks around the notes drawn by
// ScoreLineExtras: what the drawing pass hands over arrives where the notes are.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/code/utf.h"
#include "render/draw/display_list.h"
#include "render/draw/painter_target.h"
#include "render/engrave/txttopic.h"
#include "render/layout_measure/font_measurer.h"
#include "render/ornaments/score_line_extras.h"

namespace cantivo::ornaments {
namespace {

using render::draw::DisplayCode;
using render::draw::DisplayItem;

// Font for bar numbers and ScoreLineExtras; volta labels are expected to come out in it.
constexpr char kSystemFont[] = "Liberation Sans";
// Left and right edges of every engraved record in twips; titles must end left of kLeft and a
// volta open at the line end reaches kRight.
constexpr double kLeft = 1200;
constexpr double kRight = 11000;

// One record to engrave: voice-line text plus exp and bak. With recordFirstBar left at -1, no bar
// numbers are recorded.
struct Score {
    Score(std::string text_, std::string exp_ = "0,", std::string bak_ = "")
        : text(std::move(text_)), exp(std::move(exp_)), bak(std::move(bak_)) {}
    std::string text;  // voice lines separated by "\n"
    std::string exp;
    std::string bak;
    bool autoBraces = true;
    bool barNumbersShown = true;
    qint16 recordFirstBar = -1;
};

// Pairs the engraver's result with the display list parsed back into items, so tests can look up
// what was drawn by code or by text.
struct Engraved {
    engrave::TxtTopicResult result;
    std::vector<DisplayItem> items;

    // Keeps the list order, so index 0 is the first item of that code drawn.
    std::vector<DisplayItem> of(DisplayCode code) const {
        std::vector<DisplayItem> out;
        for (const auto& item : items)
            if (item.code == code) out.push_back(item);
        return out;
    }
    std::vector<DisplayItem> texts(const QString& text) const {
        std::vector<DisplayItem> out;
        for (const auto& item : of(DisplayCode::DT))
            if (item.text == text) out.push_back(item);
        return out;
    }
    // Vertical lines (hooks, bracket lines) and their x.
    std::vector<double> verticalLineXs() const {
        std::vector<double> out;
        for (const auto& item : of(DisplayCode::DL))
            if (item.v[0] == item.v[2] && item.v[1] != item.v[3]) out.push_back(item.v[0]);
        return out;
    }
    // at() throws when the voice line or note index is missing, so an absent note fails the test
    // instead of reading past the end.
    double noteX(std::size_t k, std::size_t line = 0) const { return result.noteXPositions.at(line).at(k); }
};

// Converts to UTF-32 and turns each "\n" into CR LF, the voice-line separator the engraver takes:
// "1 2\n3 4" becomes U"1 2\r\n3 4".
std::u32string voiceLines(const std::string& text) {
    std::u32string out;
    for (char32_t c : textcode::utf8ToU32(text)) {
        if (c == U'\n') out += U"\r\n";
        else out += c;
    }
    return out;
}

// Engraves at y onto `target` while recording the list.
Engraved engraveOnto(render::draw::DrawingContext& ctx, render::draw::DrawTarget& target, const Score& score,
                     double y) {
    // Built once and shared by all calls.
    static layout::FontMeasurer measurer;
    const std::u32string text = voiceLines(score.text);
    engrave::TxtTopicInput input;
    input.line.text = text;
    input.line.record.xTwips = kLeft;
    input.line.record.yTwips = y;
    input.line.record.rightTwips = kRight;
    input.line.record.exp = score.exp;
    input.line.record.bak = score.bak;
    input.barNumbers = {kSystemFont, 8, 0, score.barNumbersShown};
    ctx.RecordFirstBar = score.recordFirstBar;

    // Takes the same position, right edge, exp and bak as input.line.record, so the marks and the
    // notes are placed against one record.
    OrnamentRecord record;
    record.xTwips = kLeft;
    record.yTwips = y;
    record.rightTwips = kRight;
    record.exp = score.exp;
    record.bak = score.bak;
    ScoreLineExtras extras(ctx, target, measurer, 0, record, {score.autoBraces, kSystemFont});

    // Recording starts before txttopic, so everything it and the extras draw lands in the list
    // that endRecording returns.
    ctx.beginRecording();
    Engraved out;
    out.result = engrave::txttopic(ctx, target, input, measurer, &extras);
    const QString list = ctx.endRecording();
    // Empty pieces are skipped and lines that parseDisplayLine cannot read are dropped.
    for (QStringView line : QStringView(list).split(u"\r\n", Qt::SkipEmptyParts))
        if (auto item = render::draw::parseDisplayLine(line)) out.items.push_back(*item);
    return out;
}

// Records only: NullDrawTarget with MetaOutputMode 1, with the record at y = 1000.
Engraved engrave(const Score& score) {
    render::draw::NullDrawTarget target;
    render::draw::DrawingContext ctx;
    ctx.MetaOutputMode = 1;  // record only
    return engraveOnto(ctx, target, score, 1000);
}

// Width of "1" in the notes' font at 16 points, measured with the real font measurer.
double digitWidth() {
    static layout::FontMeasurer measurer;
    return measurer.widthTwips(U"1", {"rododudarodo", 16});
}

// "/" is the plain bar line ("|" is the natural sign, which gives the same bracket).
TEST(EngravedVolta, LabelledBracketFromTheFirstNoteToTheClose)
{
  for (const char* text : {"r1 2 3 4 t/ y", "r1 2 3 4 t| y"}) {
    SCOPED_TRACE(text);
    // Exp item 3 carries the volta label "1.".
    const Engraved e = engrave({text, "0,,,1.<|>0<|>1,"});
    ASSERT_TRUE(e.result.completed);
    const auto hooks = e.verticalLineXs();
    ASSERT_EQ(hooks.size(), 2u);
    // The left hook stands at the first note's x plus half a digit width, rounded down;
    // EXPECT_FLOAT_EQ compares in float.
    EXPECT_FLOAT_EQ(hooks[0], float(e.noteX(0) + std::floor(digitWidth() / 2)));
    // The right hook lies beyond the end of the fourth note.
    EXPECT_GT(hooks[1], e.noteX(3) + digitWidth());
    ASSERT_EQ(e.texts("1.").size(), 1u);
    EXPECT_EQ(e.texts("1.")[0].fontName, kSystemFont);
    EXPECT_EQ(e.of(DisplayCode::DL).size(), 4u);  // two hooks, the top line in two parts
  }
}

TEST(EngravedVolta, WithoutEndMarkTheBarLineMovesTheStart)
{
    // Here the left hook falls between the end of the fourth note and the fifth note, at the bar
    // line, and the right hook lies past the fifth note.
    const Engraved e = engrave({"r1 2 3 4 / 5 y", "0,,,1.<|>0<|>0,"});
    const auto hooks = e.verticalLineXs();
    ASSERT_EQ(hooks.size(), 2u);
    EXPECT_GT(hooks[0], e.noteX(3) + digitWidth());
    EXPECT_LT(hooks[0], e.noteX(4));
    EXPECT_GT(hooks[1], e.noteX(4));
}

// An open volta with no "t" still ends: at the record's right edge.
TEST(EngravedVolta, OpenAtTheLineEndReachesTheRightEdge)
{
    const Engraved e = engrave({"1 r2 3", "0,,,2.<|>0<|>0,"});
    const auto lines = e.of(DisplayCode::DL);
    ASSERT_EQ(lines.size(), 2u);  // left hook and top line, open at the right
    // For the top line, v[2] is its end x, which must equal the record's right edge.
    EXPECT_FLOAT_EQ(lines[1].v[2], float(kRight));
    EXPECT_EQ(e.texts("2.").size(), 1u);
}

// "`" and "~" are left out while the volta's label has a text.
TEST(EngravedVolta, LabelTextHidesBackQuoteAndTilde)
{
    // The same text with and without a label: only the unlabelled volta keeps both glyphs.
    const Engraved labelled = engrave({"r1` 2~ y", "0,,,1.<|>0<|>0,"});
    EXPECT_TRUE(labelled.texts("`").empty());
    EXPECT_TRUE(labelled.texts("~").empty());
    const Engraved unlabelled = engrave({"r1` 2~ y", "0,"});
    EXPECT_EQ(unlabelled.texts("`").size(), 1u);
    EXPECT_EQ(unlabelled.texts("~").size(), 1u);
}

TEST(EngravedGrace, BeforeAndAfterNotes)
{
    // Grace notes before a note: the group is drawn at two thirds of the notes' 16 points and to
    // the left of the main note.
    const Engraved before = engrave({"!z1@2 3"});
    ASSERT_EQ(before.texts("z1").size(), 1u);
    EXPECT_NEAR(before.texts("z1")[0].fontSize, 16.0 * 2 / 3, 1e-5);
    ASSERT_EQ(before.texts(QStringLiteral("\u03B9")).size(), 1u);
    EXPECT_LT(before.texts("z1")[0].v[0], before.noteX(0));

    // The plain line is the spacing baseline; the 1-twip tolerance allows for rounding.
    const Engraved plain = engrave({"2 3"});
    const Engraved after = engrave({"2#z1z2$ 3"});
    ASSERT_EQ(after.texts("z1z2").size(), 1u);
    ASSERT_EQ(after.texts(QStringLiteral("\u03C9")).size(), 1u);
    EXPECT_GT(after.texts("z1z2")[0].v[0], after.noteX(0));
    // The group's width pushes the next note right.
    EXPECT_GT(after.noteX(1) - after.noteX(0), plain.noteX(1) - plain.noteX(0) - 1);

    // A leading A on the group gives a different arc glyph.
    const Engraved slashed = engrave({"!Az1@2"});
    EXPECT_EQ(slashed.texts(QStringLiteral("\u03B2")).size(), 1u);
}

TEST(EngravedTitle, PartsEndAtTheRecordsLeftEdge)
{
    // Exp item 6 holds the titles, one per voice line separated by "|"; %RN% in the second title
    // becomes its voice number, 2.
    const Engraved e = engrave({"1 2\n3 4", "0,,,,,,Solo+Piano?I\\\\\\TTShow|Vc.%RN%\\\\\\TTShow|,"});
    ASSERT_EQ(e.texts("Piano").size(), 1u);
    ASSERT_EQ(e.texts("Solo").size(), 1u);
    ASSERT_EQ(e.texts("Vc.2").size(), 1u);
    EXPECT_EQ(e.texts("Piano")[0].n1, 2);  // italic
    EXPECT_EQ(e.texts("Solo")[0].n1, 0);
    // Parts are drawn from right to left, so "Solo" lies left of "Piano", and both end left of
    // kLeft.
    EXPECT_LT(e.texts("Solo")[0].v[0], e.texts("Piano")[0].v[0]);
    EXPECT_LT(e.texts("Piano")[0].v[0], kLeft);
    // v[1] is the y: the second line's title sits lower.
    EXPECT_GT(e.texts("Vc.2")[0].v[1], e.texts("Piano")[0].v[1]);
}

TEST(EngravedBracket, BraceAndSquareBracketOverThreeLines)
{
    // Exp item 2 set to "2" gives a brace: its glyph at kLeft + 30 + 60, its line at kLeft + 30 +
    // 70.
    const Engraved brace = engrave({"1 2 3\n1 2 3\n1 2 3", "0,,2,"});
    ASSERT_EQ(brace.texts("{").size(), 1u);
    EXPECT_EQ(brace.texts("{")[0].fontName, "ZUvo2");
    EXPECT_FLOAT_EQ(brace.texts("{")[0].v[0], float(kLeft + 30 + 60));
    EXPECT_EQ(brace.verticalLineXs(), std::vector<double>{kLeft + 30 + 70});

    // No brace kind in exp, so bak "JK" gives a square bracket with its two ends and a stretched
    // stem.
    const Engraved square = engrave({"1 2 3\n1 2 3\n1 2 3", "0,", "JK"});
    EXPECT_EQ(square.texts("[").size(), 1u);
    EXPECT_EQ(square.texts("]").size(), 1u);
    ASSERT_EQ(square.texts("|").size(), 1u);
    // The stem reaches from the first line to the last.
    const double stemTop = square.texts("|")[0].v[1];
    EXPECT_LT(stemTop, square.result.voiceLineTops.at(1));
    // The stem's fourth number, which grows with the stem's length in the bracket tests, is above
    // 1.
    EXPECT_GT(square.texts("|")[0].v[3], 1);

    // "JL" draws nothing, and neither does a record without a tag once autoBraces is off.
    EXPECT_TRUE(engrave({"1 2 3\n1 2 3\n1 2 3", "0,", "JL"}).texts("[").empty());
    Score manual{"1 2 3\n1 2 3", "0,"};
    manual.autoBraces = false;
    EXPECT_TRUE(engrave(manual).texts("[").empty());
}

TEST(EngravedBarNumbers, AtBarLinesAndTheRecordStart)
{
    Score score{"1 2 / 3 4 / 5"};
    score.recordFirstBar = 4;
    std::vector<int> indices;
    // n1 holds the index: the two bar lines come first with 1 and 2, the record start last with 0.
    for (const auto& item : engrave(score).of(DisplayCode::DBN)) indices.push_back(item.n1);
    EXPECT_EQ(indices, (std::vector<int>{1, 2, 0}));

    score.barNumbersShown = false;  // still recorded
    EXPECT_EQ(engrave(score).of(DisplayCode::DBN).size(), 3u);

    // Exp "0,0," stops the bar numbers, and so does recordFirstBar -1.
    score.exp = "0,0,";
    EXPECT_TRUE(engrave(score).of(DisplayCode::DBN).empty());
    score.exp = "0,";
    score.recordFirstBar = -1;
    EXPECT_TRUE(engrave(score).of(DisplayCode::DBN).empty());
}

// A page of these records drawn to a picture, to look at.
TEST(EngravedPicture, PageWithGraceNotesVoltasTitlesAndBrackets)
{
    const std::vector<Score> scores = {
        {"!z1@2 3 2#z1z2$ 1 / !Az3@5 6 5 3 /", "0,"},
        {"r1 2 3 4 t/ y 5 6 7 1 /", "0,,,1.<|>0<|>1,"},
        {"r1 2 3 4 / y 5 r6 7 1 t/ y 2 r3 4", "0,,,1.<|>0<|>0;2.<|>1<|>0;<|>0<|>2,"},
        {"1 2 3 4 / 5 6 7 1\n3 4 5 6 / 7 1 2 3\n5 6 7 1 / 2 3 4 5", "0,,2,,,,Solo+Piano?I\\\\\\TTShow|Vln.%RN%?B\\\\\\TTShow|"
                                                                     "Vc.\\\\\\TTShow|,"},
        {"1 2 3 4 / 5 6 7 1\n3 4 5 6 / 7 1 2 3\n5 6 7 1 / 2 3 4 5", "0,,1,", "JN"},
    };
    constexpr double zoom = 1.5;
    // The width is 11907 twips at 15 twips per pixel times the zoom; each record gets 2600 twips
    // of height.
    QImage image(int(11907 / 15 * zoom), int(scores.size() * 2600 / 15 * zoom), QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the QPainter before the pixels are counted.
        QPainter painter(&image);
        render::draw::PainterTarget target(painter);
        render::draw::DrawingContext ctx;
        ctx.zoom = {float(zoom), float(zoom)};
        double y = 600;
        for (Score score : scores) {
            // Set to 0 rather than -1, so the bar numbers are drawn.
            score.recordFirstBar = 0;
            const Engraved e = engraveOnto(ctx, target, score, y);
            EXPECT_TRUE(e.result.completed);
            // The next record goes 700 twips below this one's bottom, or 1300 below its y when no
            // bottom is returned.
            y = e.result.bottomTwips.value_or(y + 600) + 700;
        }
    }
    int inked = 0;
    for (int yy = 0; yy < image.height(); ++yy)
        for (int xx = 0; xx < image.width(); ++xx) inked += image.pixel(xx, yy) != 0xffffffffu;
    EXPECT_GT(inked, 2000);
}

}  // namespace
}  // namespace cantivo::ornaments
