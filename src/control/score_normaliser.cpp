#include "control/score_normaliser.h"

#include <array>
#include <cstdint>
#include <vector>

namespace cantivo::control {

namespace {

constexpr std::string_view kKept = "'(*,.0123456789:;<>RVbcmnvxz";

bool isKept(char c)
{
    return kKept.find(c) != std::string_view::npos;
}

bool isGroupLetter(char c)
{
    return c == 'T' || c == 'U' || c == 'Y' || c == 'R' || c == 'V';
}

bool isTimeDigit(char c)
{
    return c >= '0' && c <= '7';
}

// A second closer already ends the tie for the player; more would change nothing.
constexpr int kMaxInsertedClosers = 2;

} // namespace

std::string normaliseScore(std::string_view score)
{
    const std::size_t n = score.size();

    // Position of the next tuplet letter or arc end at or after each index, and the count of
    // each digit 0..7 before each index, so every look-ahead takes constant time.
    std::vector<std::size_t> nextGroupLetter(n + 1, n);
    for (std::size_t i = n; i-- > 0;)
        nextGroupLetter[i] = isGroupLetter(score[i]) ? i : nextGroupLetter[i + 1];
    std::vector<std::array<std::uint32_t, 8>> digitsBefore(n + 1);
    for (std::size_t i = 0; i < n; ++i) {
        digitsBefore[i + 1] = digitsBefore[i];
        if (isTimeDigit(score[i]))
            ++digitsBefore[i + 1][score[i] - '0'];
    }

    std::string out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const char c = score[i];
        if (c != 'Q' && c != 'Z') {
            if (isKept(c))
                out.push_back(c);
            continue;
        }
        out.push_back(c);
        const std::size_t close = nextGroupLetter[i + 1];
        if (close == n)
            continue;
        const char mark = score[close];
        if (mark == 'T' || mark == 'U' || mark == 'Y') {
            out.push_back(mark);
            continue;
        }
        const char after = close + 1 < n ? score[close + 1] : '\0';
        std::uint64_t differing = 0;
        for (int d = 0; d < 8; ++d)
            if (after != char('0' + d))
                differing += digitsBefore[close][d] - digitsBefore[i + 1][d];
        for (std::uint64_t k = 0; k < differing && k < kMaxInsertedClosers; ++k)
            out.push_back('V');
    }
    return out;
}

} // namespace cantivo::control
