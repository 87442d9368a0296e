#pragma once

#include <string>
#include <string_view>

namespace cantivo::textcode {

// UTF-8 to code points. A malformed or overlong sequence, a surrogate or a value above
// U+10FFFF becomes one U+FFFD REPLACEMENT CHARACTER per offending byte run; nothing is dropped.
std::u32string utf8ToU32(std::string_view utf8);

// Code points to UTF-8; a surrogate or a value above U+10FFFF is written as U+FFFD.
std::string u32ToUtf8(std::u32string_view text);

}  // namespace cantivo::textcode
