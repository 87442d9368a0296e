/*
 * Maps numbers to notation-font characters by indexing the glyph tables. Each lookup returns
 * nothing when an input falls outside its table.
 */
#include "editor/beat/beat_glyphs.h"

#include <iterator>

namespace cantivo::editor::beat {

std::optional<std::u32string> timeSignatureGlyphs(int numerator, int denominator) {
  if (numerator < 1 || numerator > kMaxNumerator) return std::nullopt;
  for (std::size_t i = 0; i < std::size(kDenominators); ++i) {
    if (kDenominators[i] != denominator) continue;
    // Numerator n uses entry n-1. The denominator's position in kDenominators picks the glyph at
    // the same position, so 8 takes entry 2.
    return std::u32string{kNumeratorGlyphs[std::size_t(numerator - 1)], kDenominatorGlyphs[i]};
  }
  return std::nullopt;
}

std::optional<std::u32string> beatDigitCodes(std::u32string_view typed) {
  std::u32string codes;
  codes.reserve(typed.size());
  for (char32_t c : typed) {
    if (c < U'0' || c > U'9') return std::nullopt;
    // c - '0' indexes the digit table, so "12" gives entries 1 then 2.
    codes += kDigitCodes[std::size_t(c - U'0')];
  }
  return codes;
}

}  // namespace cantivo::editor::beat
