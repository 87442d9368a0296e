/*
 * Builds fontconfig patterns from a family, weight, slant and scalability, lets the
 * configuration's substitution rules fill them in, then asks fontconfig to sort, match or list
 * faces. familiesCovering keeps the sorted families whose character set holds the character,
 * matchedFamily takes the family of the single best match, and hasFacesOf lists faces of the
 * family as named. Each function calls FcInit first and returns an empty or false answer when it
 * fails.
 */
#include "platform/fontmatch/font_fallback.h"

#include "platform/fontmatch/fontconfig_handles.h"

namespace cantivo::platform::fontmatch {

namespace {

void addFamily(FcPattern* pattern, const QString& family)
{
    // An empty name adds no family element at all, leaving the choice to the substitution rules
    // applied later.
    if (!family.isEmpty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
}

}  // namespace

QStringList familiesCovering(const FallbackRequest& request, char32_t character)
{
    if (!FcInit())
        return {};
    OwnedPattern pattern(FcPatternCreate());
    if (!pattern)
        return {};
    // The requested family goes in first and the preferred ones after it, since the order of
    // families in a pattern is fontconfig's order of preference.
    addFamily(pattern.get(), request.family);
    for (const QString& family : request.preferred)
        addFamily(pattern.get(), family);
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    if (!request.lang.isEmpty()) {
        // The language of the text, not of the user's locale, so that the choice is the same in
        // every window language.
        FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(request.lang.toUtf8().constData()));
    }
    OwnedCharSet wanted(FcCharSetCreate());
    // The character goes in as a charset so that the sort ranks faces covering it higher; when the
    // set cannot be made the sort still runs without it.
    if (wanted && FcCharSetAddChar(wanted.get(), character))
        FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get());
    // Configuration substitution and then default substitution must come before matching, or
    // aliases such as "sans-serif" stay unexpanded.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultNoMatch;
    // FcFalse keeps every font in the result, even those adding no new coverage, so each one is
    // tested below.
    OwnedFontSet sorted(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
    if (!sorted)
        return {};
    QStringList families;
    for (int i = 0; i < sorted->nfont; ++i) {
        FcPattern* font = sorted->fonts[i];
        FcCharSet* charset = nullptr;
        // The sort ranks faces but does not filter them, so a face whose charset lacks the
        // character is skipped here.
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch || !FcCharSetHasChar(charset, character))
            continue;
        FcChar8* family = nullptr;
        if (FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch || !family)
            continue;
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(family));
        // Bold and regular faces of one family both appear in the sort; the family keeps only the
        // rank of its first face.
        if (!families.contains(name))
            families.append(name);
    }
    return families;
}

QString matchedFamily(const QString& family, bool bold, bool italic)
{
    if (!FcInit())
        return {};
    OwnedPattern pattern(FcPatternCreate());
    if (!pattern)
        return {};
    addFamily(pattern.get(), family);
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    // FcFontMatch gives the closest face rather than failing, so its family can differ from the
    // one asked for.
    OwnedPattern match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* name = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &name) != FcResultMatch || !name)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(name));
}

bool hasFacesOf(const QString& family)
{
    if (family.isEmpty() || !FcInit())
        return false;
    OwnedPattern pattern(FcPatternCreate());
    // FcFontList applies no substitution, so an alias lists no faces; only the family field is
    // asked for.
    OwnedObjectSet fields(FcObjectSetBuild(FC_FAMILY, nullptr));
    if (!pattern || !fields)
        return false;
    addFamily(pattern.get(), family);
    const OwnedFontSet faces(FcFontList(nullptr, pattern.get(), fields.get()));
    // A null set and an empty one both mean no installed face of that family.
    return faces && faces->nfont > 0;
}

}  // namespace cantivo::platform::fontmatch
