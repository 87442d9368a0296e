#pragma once

#include <string_view>
#include <vector>

#include "render/ornaments/ornament_canvas.h"

namespace cantivo::ornaments {

inline constexpr int kSquareBracket = 1;  // `exp` item 2
inline constexpr int kBrace = 2;

inline constexpr char kBracketFamily[] = "ZUvo2";
inline constexpr char kLineSignFamily[] = "ZAzi";

// Mode of `printline`: the bracket alone, with a vertical line, or with the line and the
// line-start signs.
inline constexpr int kBracketAlone = 0;
inline constexpr int kBracketWithLine = 1;
inline constexpr int kBracketWithSigns = 2;

// Which bracket a record with several voice lines gets, from its `bak` tag and "AutoBraces".
struct BracketPlan {
    bool drawn = false;
    bool fromSecondLine = false;  // "JM", "JO": the first voice line is left out
    int mode = kBracketWithLine;
};
BracketPlan bracketPlanFor(std::string_view bak, bool autoBraces);

// `exp` item 2: 1 a square bracket (also when empty or not a number), 2 a brace.
int bracketKindOf(std::string_view expItem2);

// The voice lines of a record as the score-line layout left them.
struct VoiceLines {
    std::vector<double> tops;     // `VoiceLineTops`
    std::vector<double> heights;  // `VoiceLineHeights`
    int lastVoiceLine = 0;        // `LastVoiceLine`
};

// Draws the bracket of `kind` from `top` down over `length`; y lies above top when the bracket
// leaves out the first voice line. Mode 2 adds the line-start signs at every voice line.
void printline(OrnamentCanvas& canvas, double x, double y, double top, double length, int mode, int kind,
               const VoiceLines& lines);

// The bracket of a record at (recordX, recordY) with several voice lines whose new bottom is
// bottom; nothing for a single line or when the plan draws none. Drawing is made visible.
void drawSystemBracket(OrnamentCanvas& canvas, double recordX, double recordY, const BracketPlan& plan, int kind,
                       const VoiceLines& lines, double bottom);

}  // namespace cantivo::ornaments
