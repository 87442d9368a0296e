#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cantivo::platform {

// The most characters of one outside value (a field, a font name, a list of them) that a message
// quotes.
inline constexpr std::size_t kMaxQuotedChars = 200;

// A value from a file or the user (UTF-8) as a message quotes it: whole when short, else its first
// kMaxQuotedChars characters, an ellipsis and its length, so no message grows with its input.
std::string quotedValue(std::string_view utf8);

}  // namespace cantivo::platform
