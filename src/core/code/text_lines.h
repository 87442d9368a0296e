#pragma once

#include <cstddef>
#include <string_view>

#include "core/code/char_classes.h"

namespace cantivo::textcode {

// Length of the voice-line break at position i: 2 for CR LF, 1 for the engraver's line-end
// marker, 0 when no line ends there.
constexpr std::size_t lineBreakAt(std::u32string_view text, std::size_t i) {
    if (i >= text.size()) return 0;
    if (text[i] == ch::kLineEnd) return 1;
    if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') return 2;
    return 0;
}

// True when a voice line ends just before position i (i is just after a break).
constexpr bool lineBreakEndsAt(std::u32string_view text, std::size_t i) {
    if (i == 0 || i > text.size()) return false;
    if (text[i - 1] == ch::kLineEnd) return true;
    return i >= 2 && text[i - 2] == U'\r' && text[i - 1] == U'\n';
}

}  // namespace cantivo::textcode
