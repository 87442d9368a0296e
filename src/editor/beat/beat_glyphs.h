#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cantivo::editor::beat {

// Glyphs of the notation font that write numbers into score text.
// Numerators 1 to 12: the k-th character stands for k.
inline constexpr std::u32string_view kNumeratorGlyphs =
    U"\u0396\u0397\u0399\u039A\u039C\u039D\u039F\u03A1\u03A5\u03A7\u03A8\u03A9";
// Denominators 2, 4, 8, 16.
inline constexpr std::u32string_view kDenominatorGlyphs = U"\u0391\u0392\u0394\u0395";
// Digit codes 0 to 9, written after "i" for a tuplet's normal count.
inline constexpr std::u32string_view kDigitCodes =
    U"\u251C\u2524\u252C\u2534\u253C\u2550\u2551\u2552\u2553\u2554";

inline constexpr int kMaxNumerator = 12;
inline constexpr int kDenominators[] = {2, 4, 8, 16};

// The two glyphs of a time signature; nothing for a numerator outside 1 to 12 or a
// denominator that is not 2, 4, 8 or 16.
std::optional<std::u32string> timeSignatureGlyphs(int numerator, int denominator);

// The digit codes of a typed number, most significant first ("" gives ""); nothing when a
// character is not a digit 0 to 9.
std::optional<std::u32string> beatDigitCodes(std::u32string_view typed);

}  // namespace cantivo::editor::beat
