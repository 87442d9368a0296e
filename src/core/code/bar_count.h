#pragma once

#include <string_view>

namespace cantivo::textcode {

// The number of bars of a score record for bar numbering: the largest count over its voice
// lines of bar-line groups that follow a time token. 0 when item 1 of `exp` is "0".
int GetStrBar(std::u32string_view text, std::u32string_view exp);

}  // namespace cantivo::textcode
