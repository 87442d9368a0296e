#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cantivo::render::records {

// One drawable piece of a text line: a word, a character with its trailing marks, a "|" group
// or a single blank or "/".
using TextToken = std::u32string;

// Cuts one line (no line break inside) into tokens. In lyric records a run of opening marks
// stays attached to the token after it.
std::vector<TextToken> cutTextLine(std::u32string_view line, bool lyric);

// Splits the leading opening marks off a lyric token.
struct SyllableParts {
    std::u32string_view prefix;
    std::u32string_view syllable;
};
SyllableParts splitOpeningMarks(std::u32string_view token);

// "/", "／" and "/／": a syllable that takes a note and draws nothing.
bool isPlaceholderSyllable(std::u32string_view syllable);

// The lines of a record's text, split at CR LF (a lone CR or LF also ends a line).
std::vector<std::u32string_view> textLines(std::u32string_view text);

}  // namespace cantivo::render::records
