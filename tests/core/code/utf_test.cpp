#include "core/code/utf.h"

#include <gtest/gtest.h>

namespace cantivo::textcode {
namespace {

TEST(Utf, RoundTripsEveryEncodedLength) {
    // "1", EURO SIGN, CJK UNIFIED IDEOGRAPH-4E1C, MUSICAL SYMBOL G CLEF
    const std::u32string text = U"1\u20AC\u4E1C\U0001D11E";
    const std::string utf8 = u32ToUtf8(text);
    EXPECT_EQ(utf8, "1\xE2\x82\xAC\xE4\xB8\x9C\xF0\x9D\x84\x9E");
    EXPECT_EQ(utf8ToU32(utf8), text);
}

TEST(Utf, MalformedInputBecomesReplacementCharacters) {
    struct Case {
        std::string in;
        std::u32string out;
    };
    const char32_t r = U'\uFFFD';  // REPLACEMENT CHARACTER
    const Case cases[] = {
        {"a\x80" "b", {U'a', r, U'b'}},              // stray continuation byte
        {"\xE2\x82", {r}},                           // truncated at the end
        {"\xE2\x82" "1", {r, U'1'}},                 // truncated before an ASCII byte
        {"\xC0\xAF", {r}},                           // overlong "/"
        {"\xED\xA0\x80", {r}},                       // surrogate
        {"\xF4\x90\x80\x80", {r}},                   // above U+10FFFF
        {"\xFF", {r}},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8ToU32(c.in), c.out) << c.in.size();
}

TEST(Utf, InvalidCodePointsAreWrittenAsReplacementCharacters) {
    EXPECT_EQ(u32ToUtf8(std::u32string{char32_t{0xD800}, char32_t{0x110000}}),
              "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace cantivo::textcode
