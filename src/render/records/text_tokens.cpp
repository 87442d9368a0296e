/*
 * Cuts record text into lines, and lines into drawable tokens. cutTextLine keeps taking the next
 * token from plainToken, which moves an index through the line. In lyric lines the opening marks
 * before a token are first gathered as its prefix, and splitOpeningMarks separates them again when
 * the syllable is placed under a note.
 */
#include "render/records/text_tokens.h"

namespace cantivo::render::records {
namespace {

constexpr char32_t kGroupMark = U'|';
constexpr char32_t kBlank = U' ';
constexpr char32_t kSlash = U'/';

// ASCII and full-width parentheses, the ASCII double quote and the left curly quote.
bool isOpeningMark(char32_t c) { return c == U'(' || c == U'\uFF08' || c == U'"' || c == U'\u201C'; }

// Marks and blanks that stay with the wide character before them.
bool isClosingMark(char32_t c)
{
    // The set includes the ASCII space, so blanks after a wide character join its token.
    constexpr std::u32string_view kClosing = U"\uFF0C\u3002\uFF01\uFF1F\uFF1B\u201D\uFF09\u3001\uFF1A,.!?;\")  :";
    return kClosing.find(c) != std::u32string_view::npos;
}

bool isAscii(char32_t c) { return c < 0x80; }

// The token that starts at `i` by the group, word, wide-character and single-character rules;
// returns it and moves `i` past it.
TextToken plainToken(std::u32string_view line, std::size_t& i)
{
    const char32_t c = line[i];
    // A group runs to the next "|" and is returned without either mark: "|ab c|d" gives "ab c" and
    // then "d". An unclosed group takes the rest of the line, and "||" gives an empty token.
    if (c == kGroupMark) {
        const std::size_t close = line.find(kGroupMark, i + 1);
        const std::size_t end = close == std::u32string_view::npos ? line.size() : close;
        TextToken token(line.substr(i + 1, end - i - 1));
        i = close == std::u32string_view::npos ? line.size() : close + 1;
        return token;
    }
    const std::size_t start = i++;
    // An ASCII word runs until a blank, a slash or a non-ASCII character, so "ab c" gives "ab", "
    // ", "c". A blank or slash alone is a one-character token. A non-ASCII character takes the
    // closing marks after it, so "好，" stays one token.
    if (isAscii(c) && c != kBlank && c != kSlash) {
        while (i < line.size() && isAscii(line[i]) && line[i] != kBlank && line[i] != kSlash)
            ++i;
    } else if (!isAscii(c)) {
        while (i < line.size() && isClosingMark(line[i]))
            ++i;
    }
    return TextToken(line.substr(start, i - start));
}

}  // namespace

std::vector<TextToken> cutTextLine(std::u32string_view line, bool lyric)
{
    std::vector<TextToken> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        TextToken prefix;
        if (lyric) {
            while (i < line.size() && isOpeningMark(line[i]))
                prefix.push_back(line[i++]);
            // Opening marks at the end of a lyric line become a token of their own.
            if (i >= line.size()) {
                tokens.push_back(std::move(prefix));
                break;
            }
        }
        tokens.push_back(prefix + plainToken(line, i));
    }
    return tokens;
}

SyllableParts splitOpeningMarks(std::u32string_view token)
{
    std::size_t n = 0;
    while (n < token.size() && isOpeningMark(token[n]))
        ++n;
    return {token.substr(0, n), token.substr(n)};
}

bool isPlaceholderSyllable(std::u32string_view syllable)
{
    return syllable == U"/" || syllable == U"\uFF0F" || syllable == U"/\uFF0F";
}

// "a\r\nb\n" gives "a", "b", "", and an empty text gives one empty line. "\n\r" counts as two
// breaks.
std::vector<std::u32string_view> textLines(std::u32string_view text)
{
    std::vector<std::u32string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != U'\r' && text[i] != U'\n')
            continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n')
            ++i;
        start = i + 1;
    }
    // Like a split at the line break: a text that ends with one has an empty last line.
    lines.push_back(text.substr(start));
    return lines;
}

}  // namespace cantivo::render::records
