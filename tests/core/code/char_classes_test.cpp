#include "core/code/char_classes.h"

#include <gtest/gtest.h>

namespace cantivo::textcode {
namespace {

TEST(CharClasses, NoteSetHoldsExactlyTheSeventeenTimeTokens) {
    ASSERT_EQ(kNoteSet.size(), 17u);
    for (char32_t c : kNoteSet) EXPECT_TRUE(isTimeToken(c)) << static_cast<unsigned>(c);
    int timeTokens = 0;
    for (const CharClassEntry& e : detail::kCharClassTable) {
        if (e.classes & kTimeToken) ++timeTokens;
    }
    EXPECT_EQ(timeTokens, 17);
}

TEST(CharClasses, BarLineSetHoldsEightCharactersAndNaturalIsNoBarLine) {
    ASSERT_EQ(kBarLineSet.size(), 8u);
    for (char32_t c : kBarLineSet) EXPECT_TRUE(isBarLine(c)) << static_cast<unsigned>(c);
    EXPECT_FALSE(isBarLine(U'|'));
    EXPECT_TRUE(isAccidental(U'|'));
}

// Greek capitals that look like Latin letters must keep their own meaning.
TEST(CharClasses, LookAlikeGreekAndLatinLettersDiffer) {
    struct Case {
        char32_t c;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {U'T', kTupletOpen},           {U'\u03A4', kMarkBetween},         // GREEK CAPITAL LETTER TAU
        {U'A', kMarkBetween | kGraceSlash}, {U'\u0391', kTimeSigDenominator},  // GREEK CAPITAL LETTER ALPHA
        {U'K', kSignAbove},            {U'\u039A', kTimeSigNumerator},    // GREEK CAPITAL LETTER KAPPA
        {U'M', kIgnored | kDroppedInChord | kDroppedInSlot},
        {U'\u039C', kTimeSigNumerator},  // GREEK CAPITAL LETTER MU
        {U'v', kPrefix},               {U'\u03BD', kTimeToken},           // GREEK SMALL LETTER NU
        {U'E', kIgnored | kDroppedInChord | kDroppedInSlot},
        {U'\u0395', kTimeSigDenominator},  // GREEK CAPITAL LETTER EPSILON
        {U'\u03BC', kBarLine},         // GREEK SMALL LETTER MU
        {U'\u00B5', 0},                // MICRO SIGN: no code character
        {U'x', kPrefix},               {U'X', kArcOpen | kDroppedInChord | kDroppedInSlot},
        {U't', kVoltaMark | kDroppedInSlot},
        {U'\u03B1', kIgnored | kDroppedInChord},  // GREEK SMALL LETTER ALPHA
        {U'k', 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(classesOf(c.c), c.expected) << "U+" << std::hex << static_cast<unsigned>(c.c);
    }
}

TEST(CharClasses, DigitCodesReadAsZeroToNine) {
    for (int d = 0; d < 10; ++d) EXPECT_EQ(digitCodeValue(kDigitCodes[static_cast<std::size_t>(d)]), d);
    EXPECT_EQ(digitCodeValue(U'0'), -1);
    EXPECT_EQ(digitCodeValue(U'\u2555'), -1);  // BOX DRAWINGS DOWN SINGLE AND LEFT DOUBLE: a sign
    EXPECT_TRUE(hasClass(U'\u2555', kSignAbove));
}

}  // namespace
}  // namespace cantivo::textcode
