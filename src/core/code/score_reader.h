#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/code/tuplet_number.h"

namespace cantivo::textcode {

// Time grid of the layout and the MIDI walk: tenths of a 32nd note.
inline constexpr int kGridUnitsPer32nd = 10;
// Notes a chord may stack; the layout rejects larger chords.
inline constexpr int kMaxChordNotes = 20;

enum class TokenKind {
    Note,        // one time token: degree, rest, dash, placeholder, invisible, arrows, bar repeat, multi-bar rest
    Chord,       // "q" .. "w", one time token
    BarLine,     // one bar-line character
    GraceGroup,  // "!" .. "@" (before the next note) or "#" .. "$" (after the previous one); no time
};

enum class Visibility {
    Visible,
    Hidden,             // after "\"
    NoTupletArcs,       // after "e": drawn, but without tuplet arcs and numbers
};

struct ChordNote {
    std::size_t position = 0;  // the time character in the text
    char32_t symbol = 0;
    char32_t accidental = 0;   // "<" ">" "|" or 0
    int octave = 0;            // octaves up from the prefixes (negative = down)
};

// Arc channels as bits.
inline constexpr unsigned kArcChannel1 = 1u;  // "Z" / "X" .. "V"
inline constexpr unsigned kArcChannel2 = 2u;  // "Q" / "W" .. "R"

struct Token {
    TokenKind kind = TokenKind::Note;
    std::size_t begin = 0;  // first character that belongs to it (prefixes, marks before it)
    std::size_t head = 0;   // the time character, "q", the bar-line character or the group opener
    std::size_t end = 0;    // just after the last character of its slot (absorbed dots and blanks;
                            // may include a "#" group that follows as a token of its own)
    char32_t symbol = 0;    // character at `head`, as written
    char32_t accidental = 0;
    int octave = 0;          // octaves up from the prefixes (negative = down)
    int playbackOctave = 0;  // octaves down from "%" "&" "+" (-1) and "^" ")" "=" (-2)
    std::vector<ChordNote> chordNotes;

    int baseLen32 = 0;          // from the prefix (8 without one) or the bar-repeat rule
    int dots = 0;               // dots that took time
    double dottedLen32 = 0;     // with the dots, before the tuplet ratio
    double len32 = 0;           // what the token lasts
    int underlines = 0;
    bool beamToPrevious = false;  // its underlines join the previous time token's

    TupletRatio tuplet;         // ratio applied to this token
    bool opensTuplet = false;   // first time token after "T" / theta
    bool closesTuplet = false;  // last time token of the tuplet
    long long startGrid = 0;    // grid position where it starts and where the next one starts
    long long endGrid = 0;

    unsigned arcOpens = 0;      // channels opened before it ("Z" "Q")
    unsigned arcContinues = 0;  // channels continued from the previous line ("X" "W")
    unsigned arcCloses = 0;     // channels whose end character stands before it ("V" "R")

    bool barGroupStart = false;  // first bar-line character of a group
    bool barCounted = false;     // that group follows content, so it ends a bar
    bool graceSlashed = false;   // grace group holds "A" or "S"
    Visibility visibility = Visibility::Visible;
};

struct VoiceLine {
    std::size_t begin = 0;  // span in the text, without its line break
    std::size_t end = 0;
    std::vector<Token> tokens;
    int barCount = 0;        // bar-line groups after content, plus one for content after the last
    long long endGrid = 0;   // grid position after the last time token
    double totalLen32 = 0;
};

// Reads a score text (voice lines separated by CR LF) into voice lines and tokens. An unclosed
// chord or grace group runs to the end of the text and swallows the lines it crosses.
std::vector<VoiceLine> readScore(std::u32string_view text);

}  // namespace cantivo::textcode
