/*
 * Wraps fontconfig's patterns, font sets, object sets and character sets in std::unique_ptr owners
 * that call the matching destroy function, so every return path frees what was created; a null
 * handle never reaches a deleter.
 */
#pragma once

#include <fontconfig/fontconfig.h>

#include <memory>

namespace cantivo::platform::fontmatch {

// fontconfig's objects, each destroyed with its owner.
struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* o) const { FcObjectSetDestroy(o); }
};
struct CharSetDeleter {
    void operator()(FcCharSet* c) const { FcCharSetDestroy(c); }
};

using OwnedPattern = std::unique_ptr<FcPattern, PatternDeleter>;
using OwnedFontSet = std::unique_ptr<FcFontSet, FontSetDeleter>;
using OwnedObjectSet = std::unique_ptr<FcObjectSet, ObjectSetDeleter>;
using OwnedCharSet = std::unique_ptr<FcCharSet, CharSetDeleter>;

}  // namespace cantivo::platform::fontmatch
