/*
 * Tests how text lines are cut into tokens for text records and for lyric records, using a table
 * of cases run through cutTextLine in both modes. It also checks splitting leading opening marks
 * off a syllable, recognising placeholder syllables and splitting text into lines. A seeded fuzz
 * test confirms that cutting never loses characters other than group bars.
 */
#include "render/records/text_tokens.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <vector>

namespace cantivo::render::records {
namespace {

// name labels the case in test output. lyric selects the lyric rules, in which opening marks join
// the next token. tokens is the exact expected cut.
struct TokenCase {
    const char* name;
    std::u32string line;
    bool lyric;
    std::vector<std::u32string> tokens;
};

class CutTextLineTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(CutTextLineTest, CutsAsTheRulesSay)
{
    const TokenCase& c = GetParam();
    EXPECT_EQ(cutTextLine(c.line, c.lyric), c.tokens);
}

// Several inputs appear twice, once per mode, so the table shows where text and lyric rules
// differ. An example is a leading ( followed by ab.
const TokenCase kTokenCases[] = {
    {"GroupIsOneToken", U"|ab cd|e", false, {U"ab cd", U"e"}},
    {"UnclosedGroupRunsToTheEnd", U"x |ab cd", false, {U"x", U" ", U"ab cd"}},
    {"DoubleBarIsAnEmptyToken", U"||a", false, {U"", U"a"}},
    {"AsciiWordsStopAtBlankAndSlash", U"la la/li", false, {U"la", U" ", U"la", U"/", U"li"}},
    {"AsciiWordStopsAtWideCharacter", U"ab\u4E00c", false, {U"ab", U"\u4E00", U"c"}},
    {"WideCharacterKeepsClosingMarksAndBlanks", U"\u4E00\uFF0C \u4E8C\u3002", false,
     {U"\u4E00\uFF0C ", U"\u4E8C\u3002"}},
    {"WideCharacterKeepsAsciiClosingMarks", U"\u4E00,\"): x", false, {U"\u4E00,\"): ", U"x"}},
    {"WideCharacterDoesNotTakeOpeningMarks", U"\u4E00\u201C\u4E8C", false, {U"\u4E00", U"\u201C", U"\u4E8C"}},
    {"LyricPrefixStaysWithNextToken", U"\u201C\u4E00\u4E8C", true, {U"\u201C\u4E00", U"\u4E8C"}},
    {"LyricPrefixRunBeforeWord", U"(\"ab", true, {U"(\"ab"}},
    {"LyricPrefixBeforeGroup", U"\uFF08|a b|", true, {U"\uFF08a b"}},
    {"TextRecordsHaveNoPrefix", U"(ab", false, {U"(ab"}},
    {"TextRecordWideOpeningMarkIsItsOwnToken", U"\uFF08\u4E00", false, {U"\uFF08", U"\u4E00"}},
    {"PrefixAtLineEndIsAToken", U"a \u201C", true, {U"a", U" ", U"\u201C"}},
    {"BlanksAreSingleTokens", U"  ", false, {U" ", U" "}},
    {"FullWidthSlashIsAWideToken", U"/\uFF0F", true, {U"/", U"\uFF0F"}},
    {"EmptyLine", U"", true, {}},
};

// The name lambda reports each row under its name field, so those names must stay valid test
// identifiers.
INSTANTIATE_TEST_SUITE_P(Table, CutTextLineTest, ::testing::ValuesIn(kTokenCases),
                         [](const ::testing::TestParamInfo<TokenCase>& info) { return std::string(info.param.name); });

TEST(SplitOpeningMarksTest, SplitsLeadingMarksOnly)
{
    // Only the marks at the front are split off. The ( after ab stays in the syllable.
    const SyllableParts parts = splitOpeningMarks(U"\u201C(ab(");
    EXPECT_EQ(parts.prefix, U"\u201C(");
    EXPECT_EQ(parts.syllable, U"ab(");
    EXPECT_TRUE(splitOpeningMarks(U"ab").prefix.empty());
}

TEST(PlaceholderSyllableTest, KnowsTheThreeSpellings)
{
    EXPECT_TRUE(isPlaceholderSyllable(U"/"));
    EXPECT_TRUE(isPlaceholderSyllable(U"\uFF0F"));
    // / followed by ／ counts as one placeholder, but two ASCII slashes and the empty string do
    // not.
    EXPECT_TRUE(isPlaceholderSyllable(U"/\uFF0F"));
    EXPECT_FALSE(isPlaceholderSyllable(U"//"));
    EXPECT_FALSE(isPlaceholderSyllable(U""));
}

TEST(TextLinesTest, SplitsAtLineBreaksLikeASplit)
{
    using Lines = std::vector<std::u32string_view>;
    EXPECT_EQ(textLines(U"a\r\nb"), (Lines{U"a", U"b"}));
    // A trailing break gives an empty last line, and an empty text still gives one empty line.
    EXPECT_EQ(textLines(U"a\r\n"), (Lines{U"a", U""}));
    // A bare LF and a bare CR each end a line, just as CRLF does.
    EXPECT_EQ(textLines(U"a\nb\rc"), (Lines{U"a", U"b", U"c"}));
    EXPECT_EQ(textLines(U""), (Lines{U""}));
}

// Random lines of the characters the rules care about: the tokens lose nothing but group bars.
TEST(CutTextLineFuzzTest, RandomLinesKeepEveryCharacterButTheBars)
{
    constexpr std::u32string_view kAlphabet = U"ab |/(\"\u201C\u201D\uFF08\u4E00\u4E8C\uFF0C,.: <>HS\uFF0F";
    // The fixed seed makes every run cut the same lines.
    QRandomGenerator random(1215);
    for (int round = 0; round < 3000; ++round) {
        std::u32string line;
        const int length = random.bounded(24);
        for (int i = 0; i < length; ++i)
            line.push_back(kAlphabet[random.bounded(int(kAlphabet.size()))]);
        for (const bool lyric : {false, true}) {
            std::u32string joined;
            for (const TextToken& token : cutTextLine(line, lyric))
                joined += token;
            std::u32string expected = line;
            // Bars are erased from both sides, so the check holds whether a token keeps or drops a
            // bar.
            std::erase(expected, U'|');
            std::erase(joined, U'|');
            ASSERT_EQ(joined, expected) << round;
        }
    }
}

}  // namespace
}  // namespace cantivo::render::records
