/*
 * Looks up the octave and duration prefixes of the score code and maps a length of 1, 2, 4 or 8
 * back to a prefix key for each octave. JSXGDYFenJie splits a prefix into a length in beat, marker
 * characters appended to text and a returned shift.
 */
#include "core/code/duration_tables.h"

#include <array>

namespace cantivo::textcode {
namespace {

struct PrefixRow {
    char32_t c;
    PrefixInfo info;
};

// Searched linearly by decodePrefix, so a duplicate character would hide its later row.
constexpr std::array<PrefixRow, 13> kPrefixTable = {{
    {U'8', {8, U'8', 0, -1}},
    {U'9', {8, U'9', 0, -2}},
    {U'*', {8, U'*', 0, 1}},
    {U'(', {8, U'(', 0, 2}},
    {U'z', {4, 0, U'z', 0}},
    {U'v', {4, U'*', U'z', 1}},
    {U'm', {4, U'(', U'z', 2}},
    {U'x', {2, 0, U'x', 0}},
    {U'b', {2, U'*', U'x', 1}},
    {U',', {2, U'(', U'x', 2}},
    {U'c', {1, 0, U'c', 0}},
    {U'n', {1, U'*', U'c', 1}},
    {U'.', {1, U'(', U'c', 2}},
}};

// Index by length 1, 2, 4, 8 -> 0..3; -1 for any other length.
int lengthColumn(int len32) {
    switch (len32) {
        case 1: return 0;
        case 2: return 1;
        case 4: return 2;
        case 8: return 3;
        default: return -1;
    }
}

// -1 for other lengths and where the row holds -1: UpperDurKey(8) is -1, LowOctaveDurKey(8) is
// '*'.
int durKey(const std::array<int, 4>& row, int len32) {
    const int column = lengthColumn(len32);
    return column < 0 ? -1 : row[static_cast<std::size_t>(column)];
}

}  // namespace

std::optional<PrefixInfo> decodePrefix(char32_t c) {
    for (const PrefixRow& row : kPrefixTable) {
        if (row.c == c) return row.info;
    }
    return std::nullopt;
}

// An unknown character returns 0 with beat and text unchanged, like a prefix whose shift is 0.
int JSXGDYFenJie(char32_t c, std::u32string& text, int& beat, int mode) {
    const std::optional<PrefixInfo> info = decodePrefix(c);
    if (!info) return 0;
    beat = info->len32;
    // The underline letter goes before the octave mark.
    if (mode == kAppendUnderline && info->underlineLetter != 0) text.push_back(info->underlineLetter);
    if (info->octaveMark != 0) text.push_back(info->octaveMark);
    return info->shift;
}

// Length 8 and any unlisted length give 0.
int underlineCount(int len32) {
    switch (len32) {
        case 4: return 1;
        case 2: return 2;
        case 1: return 3;
        default: return 0;
    }
}

// Columns are lengths 1, 2, 4, 8; e.g. MidOctaveDurKey(2) is 'x'.
int UpperDurKey(int len32) { return durKey({'M', 'N', 'B', -1}, len32); }
int MidOctaveDurKey(int len32) { return durKey({'c', 'x', 'z', -1}, len32); }
int LowOctaveDurKey(int len32) { return durKey({'n', 'b', 'v', '*'}, len32); }
int LowestOctaveDurKey(int len32) { return durKey({'.', ',', 'm', '('}, len32); }

}  // namespace cantivo::textcode
