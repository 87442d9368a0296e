/*
 * Checks the duration prefix tables. JSXGDYFenJie splits each of thirteen prefix characters into a
 * beat, a signed shift and text appended to the caller's string. The four ...DurKey lookups map a
 * length to the prefix character for each band, with -1 where a band has none. Each prefix is
 * decoded twice, once in kAppendUnderline mode and once in mode 0, which shows that the mode
 * changes only the appended text.
 */
#include "core/code/duration_tables.h"

#include <gtest/gtest.h>

namespace cantivo::textcode {
namespace {

// The thirteen prefixes form rows by beat: '8', '9', '*' and '(' give beat 8 with shifts -1, -2, 1
// and 2. z, x and c give beats 4, 2 and 1 with no shift. v, b and n add a shift of 1 and '*' to
// their row, and m, ',' and '.' add 2 and '('.
TEST(JSXGDYFenJie, DecodesAllThirteenPrefixes) {
    struct Case {
        char32_t c;
        int beat;
        std::u32string withUnderline;  // text appended in kAppendUnderline mode
        std::u32string markOnly;       // text appended in any other mode
        // The value JSXGDYFenJie returns, the same in both modes.
        int shift;
    };
    const Case cases[] = {
        {U'8', 8, U"8", U"8", -1},   {U'9', 8, U"9", U"9", -2},   {U'*', 8, U"*", U"*", 1},
        {U'(', 8, U"(", U"(", 2},    {U'z', 4, U"z", U"", 0},     {U'v', 4, U"z*", U"*", 1},
        {U'm', 4, U"z(", U"(", 2},   {U'x', 2, U"x", U"", 0},     {U'b', 2, U"x*", U"*", 1},
        {U',', 2, U"x(", U"(", 2},   {U'c', 1, U"c", U"", 0},     {U'n', 1, U"c*", U"*", 1},
        {U'.', 1, U"c(", U"(", 2},
    };
    for (const Case& c : cases) {
        // Starting from "q" shows that the call appends to the text and does not replace it.
        std::u32string text = U"q";
        // Starting the beat at 99 makes a case pass only if the call writes the beat.
        int beat = 99;
        EXPECT_EQ(JSXGDYFenJie(c.c, text, beat, kAppendUnderline), c.shift);
        EXPECT_EQ(beat, c.beat);
        EXPECT_EQ(text, U"q" + c.withUnderline);

        std::u32string plain;
        int beat2 = 99;
        EXPECT_EQ(JSXGDYFenJie(c.c, plain, beat2, 0), c.shift);
        EXPECT_EQ(beat2, c.beat);
        EXPECT_EQ(plain, c.markOnly);
    }
}

// A character outside the thirteen returns 0 and leaves both beat and text untouched, even in
// underline mode.
TEST(JSXGDYFenJie, LeavesEverythingAloneForOtherCharacters) {
    for (char32_t c : {U'1', U'0', U';', U'<', U'Z', U'\u03BD' /* GREEK SMALL LETTER NU */, U'o'}) {
        std::u32string text = U"ab";
        int beat = 3;
        EXPECT_EQ(JSXGDYFenJie(c, text, beat, kAppendUnderline), 0);
        EXPECT_EQ(beat, 3);
        EXPECT_EQ(text, U"ab");
    }
}

// Length 4 maps to 'B', 'z', 'v' and 'm' from the upper band down. Length 8 has keys only in the
// two lower bands, and 16, 3 and 0 have none in any band.
TEST(DurationKeys, TablesByLength) {
    struct Case {
        int len;
        int upper, mid, low, lowest;
    };
    const Case cases[] = {
        {1, 'M', 'c', 'n', '.'}, {2, 'N', 'x', 'b', ','}, {4, 'B', 'z', 'v', 'm'},
        {8, -1, -1, '*', '('},   {16, -1, -1, -1, -1},    {3, -1, -1, -1, -1},
        {0, -1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UpperDurKey(c.len), c.upper) << c.len;
        EXPECT_EQ(MidOctaveDurKey(c.len), c.mid) << c.len;
        EXPECT_EQ(LowOctaveDurKey(c.len), c.low) << c.len;
        EXPECT_EQ(LowestOctaveDurKey(c.len), c.lowest) << c.len;
    }
}

}  // namespace
}  // namespace cantivo::textcode
