#include "core/code/tuplet_number.h"

#include "core/code/char_classes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace cantivo::textcode {
namespace {

TEST(Jsuandly, NumberFromTheDurationsOfTheGroup) {
    struct Case {
        std::u32string text;
        std::size_t position;
        int expected;
    };
    const Case cases[] = {
        {U"Tz1z2Vz3", 0, 3},
        {U"T12V3", 0, 3},
        {U"Tx1x2x3x4Vx5", 0, 5},
        {U"Tz1Vz2", 0, 2},
        {U"zT1z2Vz3", 1, 3},        // a prefix before "T" is seen
        {U"1 Tz1z2Vz3", 2, 3},      // the note before the group is not
        {U"Tz1;x2Vz3", 0, 3},       // dotted eighth + sixteenth + eighth
        {U"Tx1;;Vx2", 0, 0},        // 5.5 32nds: no number fits
        {U"Tz1!z5z6@z2Vz3", 0, 3},  // grace notes take no time
        {U"Tqz1 3wz2Vz3", 0, 3},    // a chord counts once, with its first prefix
        {U"Tz1z2qVz3 5w 6", 0, 3},  // the walk stops after the chord holding the end
        {U"T1:2V3", 0, 2},          // the first run of dashes lengthens the longest note
        {U"T1 2\r\n3 4", 0, 2},     // the walk stays in the voice line
        {U"1 2\r\nTz1z2Vz3", 5, 3},
        {U"\u03B8z1z2Rz3", 0, 3},   // GREEK SMALL LETTER THETA with its end "R"
        {U"\u03B8z1z2Vz3 4", 0, 5}, // "V" does not end a theta tuplet
        {U"", 0, 0},
        {U"T", 7, 0},               // a position past the end is clamped
    };
    for (const Case& c : cases) {
        const char32_t endChar = !c.text.empty() && c.text[0] == U'\u03B8' ? U'R' : U'V';
        EXPECT_EQ(jsuandly(c.position, c.text, endChar), c.expected) << c.position << " " << c.text.size();
    }
}

// A whole note (four dashed quarters) and quarters up to 12800 32nds: 50 times 2^8 is the
// largest sum a number fits, one quarter more fits none.
TEST(Jsuandly, LargestGroupThatFitsAndOneNoteMore) {
    const auto group = [](int quarters) { return U"T1:::" + std::u32string(std::size_t(quarters), U'1') + U"V"; };
    EXPECT_EQ(jsuandly(0, group(1596), U'V'), 50);
    EXPECT_EQ(jsuandly(0, group(1597), U'V'), 0);
}

// Read from left to right, the shared walks give what a walk of each opener gives.
TEST(TupletNumbers, SameNumbersAsAWalkOfEachOpener) {
    const std::u32string alphabet = U"TTTV\u03B8R1122:;zxcq w!@\r\n";
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    for (int round = 0; round < 400; ++round) {
        std::u32string text;
        const std::size_t length = 1 + next() % 60;
        for (std::size_t i = 0; i < length; ++i) text += alphabet[next() % alphabet.size()];
        TupletNumbers numbers(text);
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != U'T' && text[i] != U'\u03B8') continue;
            const char32_t endChar = text[i] == U'T' ? U'V' : U'R';
            ASSERT_EQ(numbers.at(i, endChar), jsuandly(i, text, endChar)) << round << " at " << i;
        }
    }
}

TEST(TupletRatio, NormalCountByPrecedence) {
    struct Case {
        int count;
        std::optional<long long> explicitNormal;
        bool active;
        int normal;
        double factor;
    };
    const Case cases[] = {
        {0, std::nullopt, false, 1, 1.0},  // jsuandly found no number
        {1, std::nullopt, false, 1, 1.0},
        {2, std::nullopt, true, 3, 1.5},
        {3, std::nullopt, true, 2, 2.0 / 3},
        {4, std::nullopt, true, 3, 0.75},
        {5, std::nullopt, true, 4, 0.8},
        {7, std::nullopt, true, 4, 4.0 / 7},
        {8, std::nullopt, true, 6, 0.75},
        {9, std::nullopt, true, 8, 8.0 / 9},
        {16, std::nullopt, true, 16, 1.0},
        {32, std::nullopt, true, 32, 1.0},
        {3, 4, true, 4, 4.0 / 3},
        {2, 4, true, 6, 2.0 / 3},           // explicit count with n = 2
        {5, 0, false, 1, 1.0},              // "i" with the digit code 0
        {5, kMaxTupletNormal + 1, false, 1, 1.0},
        {0, 4, false, 1, 1.0},
    };
    for (const Case& c : cases) {
        const TupletRatio ratio = tupletRatio(c.count, c.explicitNormal);
        EXPECT_EQ(ratio.active(), c.active) << c.count;
        EXPECT_EQ(ratio.normal, c.normal) << c.count;
        EXPECT_DOUBLE_EQ(ratio.factor, c.factor) << c.count;
    }
}

TEST(DigitCodes, ReadMostSignificantFirstAndSaturate) {
    const std::u32string two = U"i\u252C";           // BOX DRAWINGS LIGHT DOWN AND HORIZONTAL
    const std::u32string ten = U"i\u2524\u251C1";    // BOX DRAWINGS LIGHT VERTICAL AND LEFT, ... AND RIGHT
    EXPECT_EQ(readDigitCodes(two, 1)->value, 2);
    EXPECT_EQ(readDigitCodes(ten, 1)->value, 10);
    EXPECT_EQ(readDigitCodes(ten, 1)->length, 2u);
    EXPECT_FALSE(readDigitCodes(U"i1", 1));
    EXPECT_FALSE(readDigitCodes(U"i", 1));

    std::u32string huge = U"i";
    huge.append(40, kDigitCodes[9]);
    const auto number = readDigitCodes(huge, 1);
    ASSERT_TRUE(number);
    EXPECT_EQ(number->length, 40u);
    EXPECT_GT(number->value, kMaxTupletNormal);
    EXPECT_FALSE(tupletRatio(3, number->value).active());
}

}  // namespace
}  // namespace cantivo::textcode
