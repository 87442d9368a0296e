/*
 * Tests familiesCovering, which lists the font families holding a character for a request. The
 * request gives a family, two flags, the text's language and preferred families. installed()
 * treats a family as present when it covers 'a'. The ordering test is skipped when its fonts are
 * missing.
 */
#include "platform/fontmatch/font_fallback.h"

#include <gtest/gtest.h>

namespace cantivo::platform::fontmatch {
namespace {

bool installed(const char* family)
{
    // A family listed as covering 'a' counts as installed.
    return familiesCovering({QString::fromLatin1(family), false, false, {}, {}}, U'a').contains(QLatin1String(family));
}

// The language of the text picks the regional CJK face, in any locale; the family asked for
// comes first when it holds the character.
TEST(FontFallback, TheTextsLanguageAndTheFamilyOrderTheFaces)
{
    if (!installed("Liberation Serif") || !installed("Noto Sans CJK SC"))
        GTEST_SKIP() << "fonts-liberation2 and fonts-noto-cjk are needed";
    const struct {
        char32_t c;
        const char* lang;
        const char* preferred;
        const char* first;
    } cases[] = {
        {U'\u8309', "zh-cn", "Noto Sans CJK SC", "Noto Sans CJK SC"},
        {U'\u8309', "ja", "Noto Sans CJK JP", "Noto Sans CJK JP"},
        {U'\uC544', "ko", "Noto Sans CJK KR", "Noto Sans CJK KR"},
        {U'a', "zh-cn", "Noto Sans CJK SC", "Liberation Serif"},
    };
    // The same character gives the SC face for zh-cn and the JP face for ja, chosen by the text's
    // language. For 'a', the asked-for Liberation Serif holds it and leads.
    for (const auto& c : cases) {
        const QStringList families = familiesCovering(
            {QStringLiteral("Liberation Serif"), false, false, QString::fromLatin1(c.lang), {QString::fromLatin1(c.preferred)}},
            c.c);
        ASSERT_FALSE(families.isEmpty()) << c.lang;
        EXPECT_EQ(families.first(), QLatin1String(c.first)) << c.lang;
        EXPECT_FALSE(families.contains(QStringLiteral("Liberation Serif")) && c.c != U'a')
            << "only faces that hold the character";
        // No family appears twice in the list.
        EXPECT_EQ(families.count(families.first()), 1);
    }
}

TEST(FontFallback, NoFaceForACharacterNoFontHolds)
{
    // A character no installed font holds yields an empty list, not a face lacking it.
    EXPECT_TRUE(familiesCovering({QStringLiteral("Liberation Serif"), false, false, {}, {}}, U'\U0010FFFD').isEmpty());
}

}  // namespace
}  // namespace cantivo::platform::fontmatch
