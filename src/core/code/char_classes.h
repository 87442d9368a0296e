#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace cantivo::textcode {

// The non-ASCII characters of the score text code, by name. Many look like Latin letters;
// always compare by these code points.
namespace ch {
inline constexpr char32_t kSigma = U'\u03A3';          // GREEK CAPITAL LETTER SIGMA: invisible time token
inline constexpr char32_t kNu = U'\u03BD';             // GREEK SMALL LETTER NU: multi-bar rest
inline constexpr char32_t kBarRepeat = U'\u250C';      // BOX DRAWINGS LIGHT DOWN AND RIGHT
inline constexpr char32_t kLeftArrow = U'\u2190';      // LEFTWARDS ARROW
inline constexpr char32_t kUpArrow = U'\u2191';        // UPWARDS ARROW
inline constexpr char32_t kRightArrow = U'\u2192';     // RIGHTWARDS ARROW
inline constexpr char32_t kEuro = U'\u20AC';           // EURO SIGN: bar line
inline constexpr char32_t kMu = U'\u03BC';             // GREEK SMALL LETTER MU: bar line
inline constexpr char32_t kTheta = U'\u03B8';          // GREEK SMALL LETTER THETA: tuplet, channel 2
inline constexpr char32_t kAlpha = U'\u03B1';          // GREEK SMALL LETTER ALPHA: ignored
inline constexpr char32_t kTau = U'\u03A4';            // GREEK CAPITAL LETTER TAU: mark between notes
inline constexpr char32_t kPi = U'\u03A0';             // GREEK CAPITAL LETTER PI: mark between notes
// Signs over a note.
inline constexpr char32_t kSignDownSingleLeftDouble = U'\u2555';  // BOX DRAWINGS DOWN SINGLE AND LEFT DOUBLE
inline constexpr char32_t kSignDownDoubleLeftSingle = U'\u2556';  // BOX DRAWINGS DOWN DOUBLE AND LEFT SINGLE
inline constexpr char32_t kSignDoubleDownLeft = U'\u2557';        // BOX DRAWINGS DOUBLE DOWN AND LEFT
inline constexpr char32_t kSignUpSingleRightDouble = U'\u2558';   // BOX DRAWINGS UP SINGLE AND RIGHT DOUBLE
// Line-end and slot markers the engraver inserts; never part of a stored text.
inline constexpr char32_t kLineEnd = U'\u4E1C';        // CJK UNIFIED IDEOGRAPH-4E1C
inline constexpr char32_t kBarGroupMark = U'\u7EBF';   // CJK UNIFIED IDEOGRAPH-7EBF
inline constexpr char32_t kAlignMark = U'\u9F50';      // CJK UNIFIED IDEOGRAPH-9F50
inline constexpr char32_t kStartMark = U'\u59CB';      // CJK UNIFIED IDEOGRAPH-59CB
}  // namespace ch

// The ten digit codes 0..9 that follow "i" (box-drawing characters).
inline constexpr std::array<char32_t, 10> kDigitCodes = {
    U'\u251C',  // 0 BOX DRAWINGS LIGHT VERTICAL AND RIGHT
    U'\u2524',  // 1 BOX DRAWINGS LIGHT VERTICAL AND LEFT
    U'\u252C',  // 2 BOX DRAWINGS LIGHT DOWN AND HORIZONTAL
    U'\u2534',  // 3 BOX DRAWINGS LIGHT UP AND HORIZONTAL
    U'\u253C',  // 4 BOX DRAWINGS LIGHT VERTICAL AND HORIZONTAL
    U'\u2550',  // 5 BOX DRAWINGS DOUBLE HORIZONTAL
    U'\u2551',  // 6 BOX DRAWINGS DOUBLE VERTICAL
    U'\u2552',  // 7 BOX DRAWINGS DOWN SINGLE AND RIGHT DOUBLE
    U'\u2553',  // 8 BOX DRAWINGS DOWN DOUBLE AND RIGHT SINGLE
    U'\u2554',  // 9 BOX DRAWINGS DOUBLE DOWN AND RIGHT
};

// What a character of the code is. A character may belong to several classes ("A" is a mark
// between notes and slashes a grace group; "W" opens a continued arc and is dropped in a slot).
enum CharClass : std::uint32_t {
    kTimeToken = 1u << 0,         // the 17-character note set
    kPrefix = 1u << 1,            // octave and duration prefixes
    kDot = 1u << 2,               // ";"
    kAccidental = 1u << 3,        // "<" ">" "|"
    kBarLine = 1u << 4,           // the eight bar-line characters
    kGroupOpen = 1u << 5,         // "q" "!" "#" "r"
    kGroupClose = 1u << 6,        // "w" "@" "$" "y"
    kArcOpen = 1u << 7,           // "Z" "Q" "X" "W"
    kArcClose = 1u << 8,          // "V" "R"
    kTupletOpen = 1u << 9,        // "T" and theta
    kTupletCount = 1u << 10,      // "i"
    kDigitCode = 1u << 11,        // the ten digit codes
    kVisibility = 1u << 12,       // "\" "P" "e"
    kSignAbove = 1u << 13,        // signs stacked over a note
    kMarkBetween = 1u << 14,      // marks centred between notes
    kMarkAfter = 1u << 15,        // marks drawn after a note in its slot
    kIgnored = 1u << 16,          // neither drawn nor spaced by the engraver
    kBlank = 1u << 17,            // " "
    kGraceSlash = 1u << 18,       // "A" "S" inside a grace group
    kVoltaMark = 1u << 19,        // "t": end of the volta's top line
    kPlaybackOctaveDown = 1u << 20,     // "%" "&" "+"
    kPlaybackTwoOctavesDown = 1u << 21, // "^" ")" "="
    kDroppedInChord = 1u << 22,   // dropped inside "q".."w"
    kDroppedInSlot = 1u << 23,    // dropped between a note and the dot or blank of its slot
    kTimeSigNumerator = 1u << 24, // time-signature numerator glyphs (Greek capitals)
    kTimeSigDenominator = 1u << 25,
    kEngraverMarker = 1u << 26,   // line end and slot markers of the engraver
    kLeadInWidth = 1u << 27,      // "L": spaced like an accidental, left of the note head
    kVoltaGlyph = 1u << 28,       // "`" "~": drawn only while the current volta label is empty
};

struct CharClassEntry {
    char32_t c;
    std::uint32_t classes;
};

namespace detail {
// One row per character, sorted by code point (checked below).
inline constexpr CharClassEntry kCharClassTable[] = {
    {U' ', kBlank},
    {U'!', kGroupOpen},
    {U'"', kBarLine},
    {U'#', kGroupOpen},
    {U'$', kGroupClose},
    {U'%', kPlaybackOctaveDown},
    {U'&', kPlaybackOctaveDown},
    {U'(', kPrefix},
    {U')', kPlaybackTwoOctavesDown},
    {U'*', kPrefix},
    {U'+', kPlaybackOctaveDown},
    {U',', kPrefix},
    {U'.', kPrefix},
    {U'/', kBarLine},
    {U'0', kTimeToken},
    {U'1', kTimeToken},
    {U'2', kTimeToken},
    {U'3', kTimeToken},
    {U'4', kTimeToken},
    {U'5', kTimeToken},
    {U'6', kTimeToken},
    {U'7', kTimeToken},
    {U'8', kPrefix},
    {U'9', kPrefix},
    {U':', kTimeToken},
    {U';', kDot},
    {U'<', kAccidental},
    {U'=', kPlaybackTwoOctavesDown},
    {U'>', kAccidental},
    {U'?', kBarLine},
    {U'@', kGroupClose},
    {U'A', kMarkBetween | kGraceSlash},
    {U'B', kIgnored | kDroppedInChord | kDroppedInSlot},
    {U'C', kIgnored | kDroppedInChord | kDroppedInSlot},
    {U'D', kMarkAfter},
    {U'E', kIgnored | kDroppedInChord | kDroppedInSlot},
    {U'F', kMarkAfter},
    {U'G', kSignAbove},
    {U'H', kSignAbove},
    {U'K', kSignAbove},
    {U'L', kLeadInWidth},
    {U'M', kIgnored | kDroppedInChord | kDroppedInSlot},
    {U'N', kIgnored | kDroppedInChord | kDroppedInSlot},
    {U'O', kMarkAfter},
    {U'P', kVisibility},
    {U'Q', kArcOpen},
    {U'R', kArcClose},
    {U'S', kMarkBetween | kGraceSlash},
    {U'T', kTupletOpen},
    {U'U', kIgnored},
    {U'V', kArcClose},
    {U'W', kArcOpen | kDroppedInChord | kDroppedInSlot},
    {U'X', kArcOpen | kDroppedInChord | kDroppedInSlot},
    {U'Y', kIgnored | kDroppedInChord | kDroppedInSlot},
    {U'Z', kArcOpen},
    {U'[', kBarLine},
    {U'\\', kVisibility},
    {U']', kBarLine},
    {U'^', kPlaybackTwoOctavesDown},
    {U'`', kVoltaGlyph},
    {U'a', kMarkBetween},
    {U'b', kPrefix},
    {U'c', kPrefix},
    {U'd', kSignAbove},
    {U'e', kVisibility},
    {U'f', kSignAbove},
    {U'g', kSignAbove},
    {U'h', kSignAbove},
    {U'i', kTupletCount},
    {U'l', kTimeToken},
    {U'm', kPrefix},
    {U'n', kPrefix},
    {U'o', kTimeToken},
    {U'p', kMarkAfter},
    {U'q', kGroupOpen},
    {U'r', kGroupOpen},
    {U's', kMarkBetween},
    {U't', kVoltaMark | kDroppedInSlot},
    {U'u', kIgnored | kDroppedInChord | kDroppedInSlot},
    {U'v', kPrefix},
    {U'w', kGroupClose},
    {U'x', kPrefix},
    {U'y', kGroupClose},
    {U'z', kPrefix},
    {U'{', kBarLine},
    {U'|', kAccidental},
    {U'}', kMarkBetween},
    {U'~', kVoltaGlyph},
    {U'\u0391', kTimeSigDenominator},  // GREEK CAPITAL LETTER ALPHA
    {U'\u0392', kTimeSigDenominator},  // GREEK CAPITAL LETTER BETA
    {U'\u0394', kTimeSigDenominator},  // GREEK CAPITAL LETTER DELTA
    {U'\u0395', kTimeSigDenominator},  // GREEK CAPITAL LETTER EPSILON
    {U'\u0396', kTimeSigNumerator},    // GREEK CAPITAL LETTER ZETA
    {U'\u0397', kTimeSigNumerator},    // GREEK CAPITAL LETTER ETA
    {U'\u0399', kTimeSigNumerator},    // GREEK CAPITAL LETTER IOTA
    {U'\u039A', kTimeSigNumerator},    // GREEK CAPITAL LETTER KAPPA
    {U'\u039C', kTimeSigNumerator},    // GREEK CAPITAL LETTER MU
    {U'\u039D', kTimeSigNumerator},    // GREEK CAPITAL LETTER NU
    {U'\u039F', kTimeSigNumerator},    // GREEK CAPITAL LETTER OMICRON
    {U'\u03A0', kMarkBetween},         // GREEK CAPITAL LETTER PI
    {U'\u03A1', kTimeSigNumerator},    // GREEK CAPITAL LETTER RHO
    {U'\u03A3', kTimeToken},           // GREEK CAPITAL LETTER SIGMA
    {U'\u03A4', kMarkBetween},         // GREEK CAPITAL LETTER TAU
    {U'\u03A5', kTimeSigNumerator},    // GREEK CAPITAL LETTER UPSILON
    {U'\u03A7', kTimeSigNumerator},    // GREEK CAPITAL LETTER CHI
    {U'\u03A8', kTimeSigNumerator},    // GREEK CAPITAL LETTER PSI
    {U'\u03A9', kTimeSigNumerator},    // GREEK CAPITAL LETTER OMEGA
    {U'\u03B1', kIgnored | kDroppedInChord},  // GREEK SMALL LETTER ALPHA
    {U'\u03B8', kTupletOpen},          // GREEK SMALL LETTER THETA
    {U'\u03BC', kBarLine},             // GREEK SMALL LETTER MU
    {U'\u03BD', kTimeToken},           // GREEK SMALL LETTER NU
    {U'\u20AC', kBarLine},             // EURO SIGN
    {U'\u2190', kTimeToken},           // LEFTWARDS ARROW
    {U'\u2191', kTimeToken},           // UPWARDS ARROW
    {U'\u2192', kTimeToken},           // RIGHTWARDS ARROW
    {U'\u250C', kTimeToken},           // BOX DRAWINGS LIGHT DOWN AND RIGHT
    {U'\u251C', kDigitCode},           // BOX DRAWINGS LIGHT VERTICAL AND RIGHT
    {U'\u2524', kDigitCode},           // BOX DRAWINGS LIGHT VERTICAL AND LEFT
    {U'\u252C', kDigitCode},           // BOX DRAWINGS LIGHT DOWN AND HORIZONTAL
    {U'\u2534', kDigitCode},           // BOX DRAWINGS LIGHT UP AND HORIZONTAL
    {U'\u253C', kDigitCode},           // BOX DRAWINGS LIGHT VERTICAL AND HORIZONTAL
    {U'\u2550', kDigitCode},           // BOX DRAWINGS DOUBLE HORIZONTAL
    {U'\u2551', kDigitCode},           // BOX DRAWINGS DOUBLE VERTICAL
    {U'\u2552', kDigitCode},           // BOX DRAWINGS DOWN SINGLE AND RIGHT DOUBLE
    {U'\u2553', kDigitCode},           // BOX DRAWINGS DOWN DOUBLE AND RIGHT SINGLE
    {U'\u2554', kDigitCode},           // BOX DRAWINGS DOUBLE DOWN AND RIGHT
    {U'\u2555', kSignAbove},           // BOX DRAWINGS DOWN SINGLE AND LEFT DOUBLE
    {U'\u2556', kSignAbove},           // BOX DRAWINGS DOWN DOUBLE AND LEFT SINGLE
    {U'\u2557', kSignAbove},           // BOX DRAWINGS DOUBLE DOWN AND LEFT
    {U'\u2558', kSignAbove},           // BOX DRAWINGS UP SINGLE AND RIGHT DOUBLE
    {U'\u4E1C', kEngraverMarker},      // CJK UNIFIED IDEOGRAPH-4E1C (line end)
    {U'\u59CB', kEngraverMarker},      // CJK UNIFIED IDEOGRAPH-59CB
    {U'\u7EBF', kEngraverMarker},      // CJK UNIFIED IDEOGRAPH-7EBF
    {U'\u9F50', kEngraverMarker},      // CJK UNIFIED IDEOGRAPH-9F50
};

constexpr bool isSortedTable() {
    for (std::size_t i = 1; i < std::size(kCharClassTable); ++i) {
        if (!(kCharClassTable[i - 1].c < kCharClassTable[i].c)) return false;
    }
    return true;
}
static_assert(isSortedTable(), "character class table must be sorted by code point");
}  // namespace detail

// Every class the character belongs to (0 for characters the code gives no meaning).
constexpr std::uint32_t classesOf(char32_t c) {
    const auto* first = std::begin(detail::kCharClassTable);
    const auto* last = std::end(detail::kCharClassTable);
    const auto* it = std::lower_bound(first, last, c,
                                      [](const CharClassEntry& e, char32_t v) { return e.c < v; });
    return (it != last && it->c == c) ? it->classes : 0u;
}

constexpr bool hasClass(char32_t c, std::uint32_t classes) { return (classesOf(c) & classes) != 0; }

constexpr bool isTimeToken(char32_t c) { return hasClass(c, kTimeToken); }
constexpr bool isPrefix(char32_t c) { return hasClass(c, kPrefix); }
constexpr bool isAccidental(char32_t c) { return hasClass(c, kAccidental); }
constexpr bool isBarLine(char32_t c) { return hasClass(c, kBarLine); }
constexpr bool isDigitCode(char32_t c) { return hasClass(c, kDigitCode); }

// The digit 0..9 of a digit code, or -1.
constexpr int digitCodeValue(char32_t c) {
    for (std::size_t i = 0; i < kDigitCodes.size(); ++i) {
        if (kDigitCodes[i] == c) return static_cast<int>(i);
    }
    return -1;
}

// The 17 time tokens in their conventional order, for readers that test against one string.
inline constexpr std::u32string_view kNoteSet =
    U"12345670:ol\u2190\u2191\u2192\u250C\u03A3\u03BD";  // arrows, bar repeat, sigma, nu
// The eight bar-line characters.
inline constexpr std::u32string_view kBarLineSet = U"?{/\u20AC\u03BC[]\"";  // euro sign, mu

}  // namespace cantivo::textcode
