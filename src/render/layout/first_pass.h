#pragma once

#include <cstddef>
#include <vector>

#include "render/layout/layout_input.h"
#include "render/layout/slot_table.h"
#include "core/code/text_measurer.h"

namespace cantivo::layout {

// Grid positions are tenths of a 32nd note; a quarter note is 80 units.
inline constexpr int kGridUnitsPerQuarter = 80;
// The last grid position the tables hold; a voice line that runs past it ends the layout.
inline constexpr long kMaxGridPosition = 10000;
// Voice lines the tables hold; a record with more ends the layout.
inline constexpr std::size_t kMaxVoiceLines = 31;
// Lyric minimum widths kept per voice line (time tokens 0..1000).
inline constexpr std::size_t kLyricWidthSlots = 1001;
// Room left for the line-system bracket in front of several voice lines.
inline constexpr double kBracketRoomTwips = 130;

// Widths per grid position, the maximum over all voice lines. Index = grid position.
struct GridColumns {
    std::vector<double> unitWidth;    // twips per grid unit
    std::vector<double> preBarWidth;  // width before a bar line
    std::vector<double> barWidth;     // widest bar-line glyph
    std::vector<double> noteUnit;     // note width unit
    std::vector<double> leadIn;       // width in front of the note head, whole twips

    std::size_t size() const { return unitWidth.size(); }
    void ensure(std::size_t positions);
};

struct VoiceLineLayout {
    FontSpec font;
    double noteUnitTwips = 0;
    double digitWidthTwips = 0;   // width of "1"
    double digitHeightTwips = 0;  // height of "1"
    double extraSpacePx = 0;      // `exp` item 5
    int barCount = 0;
    long endPosition = 0;         // grid position after the line's tail
    int timeTokens = 0;
    SlotList slotList;
    std::vector<double> lyricMinWidths;  // empty unless lyrics were measured for it
};

struct FirstPass {
    double leftTwips = 0;
    double rightTwips = 0;
    std::vector<VoiceLineLayout> lines;
    GridColumns grid;
    int barCount = 0;       // bars of the reference line
    int referenceLine = 0;  // first line with the most bars
    long endPosition = 0;   // last position reached by any line
    bool equalBars = false;  // `exp` item 0 or the document option
    // A run-time error ended the pass (a font size outside 1 to 60, a line past the grid, more
    // than kMaxVoiceLines lines, a chord of more than 20 notes, equal bars without a bar): the
    // record is neither drawn nor walked, and its `h` stays.
    bool failed = false;
    // Layer 1 only: entry 0 the top of line 0's band, then each band's bottom.
    std::vector<double> lyricBandTops;
    // Indices into ScoreLineInput::following of lyric records whose cached drawing must go.
    std::vector<std::size_t> lyricRecordsToRedraw;
};

// The first pass: lays the text out on the time grid, one slot list per voice line, with the
// widths of every grid position. Pure: it draws nothing and keeps nothing between calls. After
// an error the lines and widths read so far stay, with `failed` set.
FirstPass runFirstPass(const ScoreLineInput& input, const TextMeasurer& measurer);

}  // namespace cantivo::layout
