/*
 * Tests for bar numbers: choosing the font from document and page settings, recording a number
 * through PrintText, and deciding from bar-line facts and the exp item string whether a number is
 * drawn.
 */
#include "render/ornaments/bar_numbers.h"

#include <gtest/gtest.h>

#include "ornament_test_support.h"

namespace cantivo::ornaments {
namespace {

using testing::Recorder;

// A page record, when given, replaces the document's font name and size. Its third field sets
// boxed to 1, while the document alone gives 0.
TEST(BarNumberFont, PageRecordOverridesTheDocument)
{
    document::DocumentSettings doc;
    doc.barNumFontName = "Liberation Serif";
    doc.barNumFontSize = 9;
    doc.showsBarCount = true;
    const BarNumberFont fromDoc = barNumberFontFor(doc, nullptr);
    EXPECT_EQ(fromDoc.fontName, "Liberation Serif");
    EXPECT_EQ(fromDoc.fontSize, 9);
    EXPECT_EQ(fromDoc.boxed, 0);
    EXPECT_TRUE(fromDoc.shown);
    const document::BarNumberSettings page{"Liberation Sans", 12, true};
    const BarNumberFont fromPage = barNumberFontFor(doc, &page);
    EXPECT_EQ(fromPage.fontName, "Liberation Sans");
    EXPECT_EQ(fromPage.fontSize, 12);
    EXPECT_EQ(fromPage.boxed, 1);
}

// The number is recorded whether "ShowsBarCount" is on or not, and the visibility is restored.
TEST(PrintText, RecordsTheBarNumberEitherWay)
{
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        Recorder r;
        r.ctx.DrawVisible = true;
        // The recorded line holds x, y, the number, the boxed flag, font, size and colour. The
        // shown flag is absent, so both passes give the same line.
        PrintText(r.ctx, r.target, 1250, 2000, 3, BarNumberFont{"Liberation Serif", 9, 1, shown}, 255);
        EXPECT_EQ(r.lines(), QStringList{"DBN<p>1250<p>2000<p>3<p>1<p>Liberation Serif<p>9<p>255"});
        EXPECT_TRUE(r.ctx.DrawVisible);
    }
    Recorder r;
    // An empty font name records nothing.
    PrintText(r.ctx, r.target, 1250, 2000, 3, BarNumberFont{"", 9, 0, true}, 0);
    EXPECT_TRUE(r.lines().isEmpty());
}

TEST(BarNumberConditions, AtBarLinesAndRecordEnd)
{
    // Starting from these facts, which allow a number, changing any one of the five listed fields
    // turns it off. Raising barsDrawnOnLine to 3 keeps it on.
    const BarLineFacts usual{2, 2, true, false, true, true};
    EXPECT_TRUE(barNumberAtBarLine(usual));
    struct Case {
        const char* name;
        BarLineFacts facts;
    };
    auto with = [&](auto change) {
        BarLineFacts f = usual;
        change(f);
        return f;
    };
    const Case off[] = {
        {"fewer bars than an earlier line", with([](BarLineFacts& f) { f.barsDrawnOnLine = 1; })},
        {"at the last slot", with([](BarLineFacts& f) { f.beforeLastSlot = false; })},
        {"exp item 1 is 0", with([](BarLineFacts& f) { f.barNumbersOff = true; })},
        {"no running number", with([](BarLineFacts& f) { f.hasRunningNumber = false; })},
        {"no note since the last bar", with([](BarLineFacts& f) { f.noteSinceBar = false; })},
    };
    for (const Case& c : off) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(barNumberAtBarLine(c.facts));
    }
    EXPECT_TRUE(barNumberAtBarLine(with([](BarLineFacts& f) { f.barsDrawnOnLine = 3; })));
    // A number at the record end only when the first argument is false and the second true.
    EXPECT_TRUE(barNumberAtRecordEnd(false, true));
    EXPECT_FALSE(barNumberAtRecordEnd(true, true));
    EXPECT_FALSE(barNumberAtRecordEnd(false, false));
}

TEST(BarNumberConditions, ExpItemOne)
{
    // True only when the comma-separated item at index 1 is 0: "0,0," and "1,0,2," pass, while "",
    // "0," and "1,1," do not.
    EXPECT_FALSE(barNumbersOffIn(""));
    EXPECT_FALSE(barNumbersOffIn("0,"));
    EXPECT_FALSE(barNumbersOffIn("1,1,"));
    EXPECT_TRUE(barNumbersOffIn("0,0,"));
    EXPECT_TRUE(barNumbersOffIn("1,0,2,"));
}

}  // namespace
}  // namespace cantivo::ornaments
