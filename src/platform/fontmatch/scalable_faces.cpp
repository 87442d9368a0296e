/*
 * Collects family names straight from the font sets that fontconfig's current configuration
 * already holds, keeping a face only by its recorded scalable flag and character set.
 */
#include "platform/fontmatch/scalable_faces.h"

#include <fontconfig/fontconfig.h>

namespace cantivo::platform::fontmatch {

namespace {

// A face with no scalable entry or no charset entry is skipped, as is one recorded as not
// scalable.
bool scalableWithBlank(FcPattern* face)
{
    FcBool scalable = FcFalse;
    if (FcPatternGetBool(face, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable)
        return false;
    FcCharSet* charset = nullptr;
    return FcPatternGetCharSet(face, FC_CHARSET, 0, &charset) == FcResultMatch && FcCharSetHasChar(charset, 0x20);
}

}  // namespace

QSet<QString> scalableFamiliesWithBlank()
{
    QSet<QString> families;
    if (!FcInit())
        return families;
    FcConfig* config = FcConfigGetCurrent();
    for (FcSetName which : {FcSetSystem, FcSetApplication}) {
        // Owned by the configuration.
        FcFontSet* faces = FcConfigGetFonts(config, which);
        if (!faces)
            continue;
        for (int i = 0; i < faces->nfont; ++i) {
            if (!scalableWithBlank(faces->fonts[i]))
                continue;
            FcChar8* name = nullptr;
            // A face may record several family names, for example in different languages; each
            // index is read until none is left, and the set drops duplicates across faces.
            for (int k = 0; FcPatternGetString(faces->fonts[i], FC_FAMILY, k, &name) == FcResultMatch; ++k)
                families.insert(QString::fromUtf8(reinterpret_cast<const char*>(name)));
        }
    }
    return families;
}

}  // namespace cantivo::platform::fontmatch
