#pragma once

#include <optional>
#include <string>

namespace cantivo::textcode {

// Durations in 32nd notes.
inline constexpr int kQuarterLen32 = 8;
inline constexpr int kWholeLen32 = 32;

// What one octave or duration prefix character means.
struct PrefixInfo {
    int len32 = kQuarterLen32;   // duration it gives the token
    char32_t octaveMark = 0;     // "8" "9" "*" "(" or 0
    char32_t underlineLetter = 0;  // "z" "x" "c" or 0
    int shift = 0;               // octave-dot shift: negative = dots above, positive = below
};

// The decoding of a prefix character, or nothing for a character that is no prefix.
std::optional<PrefixInfo> decodePrefix(char32_t c);

// Mode for `JSXGDYFenJie` that also appends the underline letter.
inline constexpr int kAppendUnderline = -1;

// Decodes one prefix character: sets the beat to its duration, appends the underline letter
// (only when mode is kAppendUnderline) and then the octave mark to the text, and returns the
// shift. Any other character leaves beat and text alone and returns 0.
int JSXGDYFenJie(char32_t c, std::u32string& text, int& beat, int mode);

// Number of duration underlines of a length in 32nds (4 -> 1, 2 -> 2, 1 -> 3, else 0).
int underlineCount(int len32);

// The duration-key tables: the character code that types a length 1, 2, 4 or 8 in an octave
// band, or -1 for a length the table has no code for.
int UpperDurKey(int len32);
int MidOctaveDurKey(int len32);
int LowOctaveDurKey(int len32);
int LowestOctaveDurKey(int len32);

}  // namespace cantivo::textcode
