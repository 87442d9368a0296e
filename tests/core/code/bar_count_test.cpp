#include "core/code/bar_count.h"

#include <gtest/gtest.h>

namespace cantivo::textcode {
namespace {

// Bar lines are written "/" here: "|" is the natural sign of the code.
TEST(GetStrBar, CountsBarLineGroupsAfterTimeTokens) {
    struct Case {
        std::u32string text;
        std::u32string exp;
        int bars;
    };
    const Case cases[] = {
        {U"1 2 / 3 4 /\r\n1 /", U"", 2},
        {U"1 2 / 3 4 /\r\n1 /", U"0,0,", 0},
        {U"1 2 / 3 4 /\r\n1 /", U"1,1,", 2},
        {U"1 2 / 3 4 /\r\n1 /", U"1", 2},       // exp padded with empty items
        {U"1 2 3 4 /", U"", 1},
        {U"1 2 3 4", U"", 0},                   // notes after the last bar line do not count
        {U"1 2 / 3", U"", 1},
        {U"/ 1 2 /", U"", 1},                   // a leading bar line follows no time token
        {U"1 [] 2 ?", U"", 2},                  // "[]" is one group
        {U"1 / K / 2 ?", U"", 2},               // signs are no time tokens
        {U"", U"", 0},
        {U"1 /\r\n/2 3/4/", U"", 2},
        {U"1 \u20AC 2 \u03BC 3 \"", U"", 3},    // EURO SIGN, GREEK SMALL LETTER MU, double quote
        {U"\u03BD / \u250C /", U"", 2},         // GREEK SMALL LETTER NU, BOX DRAWINGS LIGHT DOWN AND RIGHT
        {U"1 2 \u4E1C3 /", U"", 1},             // the engraver's line end (CJK UNIFIED IDEOGRAPH-4E1C)
        {U"1\r\n/", U"", 1},                    // the flag is not reset at a line end
        {U"1 2 | 3 4 |", U"", 0},               // "|" is the natural sign, not a bar line
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetStrBar(c.text, c.exp), c.bars) << c.text.size();
    }
}

}  // namespace
}  // namespace cantivo::textcode
