/*
 * Tests that symbol names in text records reach the right drawing routine, and what each routine
 * draws or hands to the engraver drawings. symbolFor maps a name to a routine and kind.
 * SymbolRecordTest then draws records through the shared Scene and reads back either the recorded
 * lines and texts or the RecordingMarks log. Each record is drawn on the layer used for symbols,
 * with a fixed colour, and only its box and exp or bak vary.
 */
#include "render/records/symbol_records.h"

#include "records_test_support.h"
#include "render/fonts/notation_fonts.h"

#include <gtest/gtest.h>

namespace cantivo::render::records {
namespace {

using testing::Scene;

struct DispatchCase {
    std::u32string name;
    SymbolRoutine routine;
    int kind;
};

TEST(SymbolDispatchTest, EveryNameReachesItsRoutine)
{
    const DispatchCase cases[] = {
        {U">jianqiang", SymbolRoutine::JianRuoQiang, 1},   {U">jianruo", SymbolRoutine::JianRuoQiang, 2},
        {U">jianqiang2", SymbolRoutine::JianRuoQiang, 3},  {U">jianruo2", SymbolRoutine::JianRuoQiang, 4},
        {U">BLX1", SymbolRoutine::BoLangXian, 1},          {U">BLX2", SymbolRoutine::BoLangXian, 2},
        {U">zhixian1", SymbolRoutine::zhixian, 1},         {U">zhixian2", SymbolRoutine::zhixian, 2},
        {U">zhixian3", SymbolRoutine::zhixian, 3},         {U">lianyinxian1", SymbolRoutine::lianyinxian, 1},
        {U">lianyinxian2", SymbolRoutine::lianyinxian, 2}, {U">lianyinxian3", SymbolRoutine::lianyinxian, 3},
        {U">pdlyx1", SymbolRoutine::lianyinxian2, 1},      {U">pdlyx2", SymbolRoutine::lianyinxian2, 2},
        {U">pdlyx3", SymbolRoutine::lianyinxian2, 3},      {U">yueduanxian1", SymbolRoutine::fangfuxian, 1},
        {U">yueduanxian2", SymbolRoutine::fangfuxian, 2},  {U">yueduanxian3", SymbolRoutine::fangfuxian, 3},
        {U">yueduanxian4", SymbolRoutine::fangfuxian, 4},  {U">zpkh", SymbolRoutine::printline, 1},
        {U">dkh", SymbolRoutine::printline, 0},            {U">shux", SymbolRoutine::ShuXian, 0},
    };
    // Each name must give exactly its routine and kind. Note that dkh gives kind 0 while zpkh
    // gives 1.
    for (const DispatchCase& c : cases) {
        const std::optional<SymbolCall> call = symbolFor(c.name);
        ASSERT_TRUE(call) << std::string(c.name.begin(), c.name.end());
        EXPECT_EQ(*call, (SymbolCall{c.routine, c.kind})) << std::string(c.name.begin(), c.name.end());
    }
    // Matching is exact and case-sensitive. A name needs the leading '>', takes no trailing space
    // and no kind number past the last listed one, and an empty string gives no symbol.
    for (const std::u32string_view other :
         {U">xyz", U">img2a.png", U">BLX3", U">zhixian4", U">yueduanxian5", U"jianqiang", U">JIANQIANG", U">shux ", U""})
        EXPECT_FALSE(symbolFor(other)) << std::string(other.begin(), other.end());
}

class SymbolRecordTest : public ::testing::Test {
protected:
    // The record's x stays at 1000 and its y at 2000. exp is set only when given, while bak is
    // always set, so an empty bak clears it.
    RecordBoxUpdate symbol(const QString& text, double right, double bottom, const QString& exp = {},
                           const QString& bak = {})
    {
        TextRecordFields record = testing::textRecord(text, kSymbolLayer);
        record.right = right;
        record.bottom = bottom;
        // A distinctive colour, so the test can check that the drawn lines take the record's
        // colour.
        record.colour = 0x123456;
        if (!exp.isEmpty())
            record.exp = exp;
        record.bak = bak;
        return scene.draw(record);
    }
    // The recorded lines as "x1 y1 x2 y2".
    QStringList lines() const
    {
        QStringList out;
        // v[0] to v[3] are printed in order, so each entry compares two line ends as text.
        for (const draw::DisplayItem& item : scene.lines())
            out << QStringLiteral("%1 %2 %3 %4").arg(item.v[0]).arg(item.v[1]).arg(item.v[2]).arg(item.v[3]);
        return out;
    }
    Scene scene;
};

TEST_F(SymbolRecordTest, HairpinsOpenAndCloseAsTheirKind)
{
    // Box (1000, 2000) to (2500, 2300): the middle is 2150, a continued end stays 120 open.
    const struct {
        QString name;
        QStringList lines;
    } cases[] = {
        {QStringLiteral(">jianqiang"), {QStringLiteral("1000 2150 2500 2000"), QStringLiteral("1000 2150 2500 2300")}},
        {QStringLiteral(">jianruo"), {QStringLiteral("1000 2000 2500 2150"), QStringLiteral("1000 2300 2500 2150")}},
        {QStringLiteral(">jianqiang2"), {QStringLiteral("1000 2090 2500 2000"), QStringLiteral("1000 2210 2500 2300")}},
        {QStringLiteral(">jianruo2"), {QStringLiteral("1000 2000 2500 2090"), QStringLiteral("1000 2300 2500 2210")}},
    };
    for (const auto& c : cases) {
        // Each case rewrites the list, because Scene clears the buffer on every draw.
        EXPECT_TRUE(symbol(c.name, 2500, 2300).empty()) << "a symbol writes no box back";
        EXPECT_EQ(lines(), c.lines) << c.name.toStdString();
        EXPECT_EQ(scene.lines().at(0).colour, 0x123456);
    }
}

TEST_F(SymbolRecordTest, StraightLinesSitAtTheirRows)
{
    symbol(QStringLiteral(">zhixian3"), 2500, 2320);
    // With bottom at 2320, three rows 40 twips apart sit at 2110, 2150 and 2190. Kind 1 keeps only
    // the 2110 row.
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("1000 2110 2500 2110"), QStringLiteral("1000 2150 2500 2150"),
                                    QStringLiteral("1000 2190 2500 2190")}));
    symbol(QStringLiteral(">zhixian1"), 2500, 2320);
    EXPECT_EQ(lines(), QStringList{QStringLiteral("1000 2110 2500 2110")});
}

TEST_F(SymbolRecordTest, VerticalStrokeRunsThroughTheMiddle)
{
    symbol(QStringLiteral(">shux"), 1300, 3500);
    // The line runs down the middle of the 1000 to 1300 box, at x 1150, from the top 2000 to the
    // bottom 3500.
    EXPECT_EQ(lines(), QStringList{QStringLiteral("1150 2000 1150 3500")});
}

TEST_F(SymbolRecordTest, EngraverDrawingsGetTheBoxInTheirTerms)
{
    // All seven draws add to the same log, because RecordingMarks is never cleared between them.
    symbol(QStringLiteral(">zpkh"), 1300, 3500, QStringLiteral("0,,2,"));
    symbol(QStringLiteral(">zpkh"), 1300, 3500);
    symbol(QStringLiteral(">dkh"), 1300, 3500, QStringLiteral("0,,2,"));
    symbol(QStringLiteral(">yueduanxian4"), 2500, 2105);
    symbol(QStringLiteral(">lianyinxian1"), 2500, 2105, {}, QStringLiteral("DLY3"));
    symbol(QStringLiteral(">lianyinxian3"), 2500, 2105, {}, QStringLiteral("DLY3"));
    symbol(QStringLiteral(">pdlyx2"), 2500, 2105);
    // The brackets get x 1150, the middle of the box, and length 1500 = 3500 - 2000. The arcs get
    // width 1500 = 2500 - 1000 and height 105. With bak DLY3, lianyinxian1 passes the number 3,
    // while lianyinxian3 passes none. fangfuxian gets the right edge itself, not a width.
    EXPECT_EQ(scene.marks.calls, (QStringList{
                                     QStringLiteral("printline 1150 2000 2000 1500 1 2"),
                                     QStringLiteral("printline 1150 2000 2000 1500 1 1"),
                                     QStringLiteral("printline 1150 2000 2000 1500 0 1"),
                                     QStringLiteral("fangfuxian 1000 2000 2500 420 4 []"),
                                     QStringLiteral("lianyinxian 1000 2000 1500 105 [3] 1 0"),
                                     QStringLiteral("lianyinxian 1000 2000 1500 105 [] 3 0"),
                                     QStringLiteral("lianyinxian2 1000 2000 1500 105 [] 2"),
                                 }));
}

TEST_F(SymbolRecordTest, NamesNoSymbolIsDrawnAsText)
{
    const RecordBoxUpdate box = symbol(QStringLiteral(">xyz"), 2500, 2300);
    ASSERT_EQ(scene.texts().size(), 1u);
    // An unknown name falls back to ordinary text, drawn exactly as written.
    EXPECT_EQ(scene.texts()[0].text, QStringLiteral(">xyz"));
    // Unlike a symbol, the text path writes back a bottom.
    EXPECT_TRUE(box.bottom);
}

TEST_F(SymbolRecordTest, OnlyTheLastLineNamesTheSymbol)
{
    // A symbol name on the last line draws only the symbol; the earlier line "a" produces no text.
    symbol(QStringLiteral("a\r\n>shux"), 1300, 3500);
    EXPECT_EQ(lines().size(), 1);
    EXPECT_TRUE(scene.texts().empty());
    // With the name on the first line, the record is drawn as two lines of text and no symbol.
    symbol(QStringLiteral(">shux\r\na"), 1300, 3500);
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(scene.texts().size(), 2u);
}

TEST_F(SymbolRecordTest, HorizontalWaveRepeatsItsGlyphAcrossTheBox)
{
    // The glyphs come from the line-sign font, so without it the counts below would mean nothing.
    ASSERT_TRUE(isFontFamilyPresent(QString::fromLatin1(kLineSignFontFamily)));
    symbol(QStringLiteral(">BLX1"), 2500, 2300);
    const std::vector<draw::DisplayItem> texts = scene.texts();
    // Size 30; the fixed measurer makes "s" 100 wide and 300 high: 15 copies from x.
    ASSERT_EQ(texts.size(), 15u);
    EXPECT_EQ(texts[0].text, QStringLiteral("s"));
    EXPECT_EQ(texts[0].fontName, QString::fromLatin1(kLineSignFontFamily));
    EXPECT_FLOAT_EQ(texts[0].fontSize, 30);
    EXPECT_FLOAT_EQ(texts[0].v[0], 1000);
    // With steps of 100 from 1000, the fifteenth copy starts at 2400, the last start that still
    // fits within 2500.
    EXPECT_FLOAT_EQ(texts[14].v[0], 2400);
    EXPECT_FLOAT_EQ(texts[0].v[1], 2000 - 200 + 150);
}

TEST_F(SymbolRecordTest, VerticalWaveOverlapsItsGlyphDownTheBox)
{
    ASSERT_TRUE(isFontFamilyPresent(QString::fromLatin1(kLineSignFontFamily)));
    symbol(QStringLiteral(">BLX2"), 1200, 2600);
    const std::vector<draw::DisplayItem> texts = scene.texts();
    // Size 20; steps of 30 (a tenth of the glyph height) over 600.
    ASSERT_EQ(texts.size(), 20u);
    EXPECT_EQ(texts[0].text, QStringLiteral("t"));
    EXPECT_FLOAT_EQ(texts[0].v[0], 1000 - 100 * 2.0 / 3 + 100);
    EXPECT_FLOAT_EQ(texts[0].v[1], 2000 - 180);
    EXPECT_FLOAT_EQ(texts[1].v[1] - texts[0].v[1], 30);
}

TEST_F(SymbolRecordTest, WavesNeedingGlyphsOutsideTheMetricsAreNotDrawn)
{
    // A box 620 high for the horizontal wave, or only 4 wide for the vertical one, draws no glyph
    // at all.
    symbol(QStringLiteral(">BLX1"), 2500, 2000 + 620);
    EXPECT_TRUE(scene.texts().empty());
    symbol(QStringLiteral(">BLX2"), 1000 + 4, 3000);
    EXPECT_TRUE(scene.texts().empty());
}

}  // namespace
}  // namespace cantivo::render::records
