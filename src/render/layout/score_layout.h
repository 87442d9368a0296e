#pragma once

#include <optional>
#include <vector>

#include "render/layout/first_pass.h"
#include "render/layout/layout_input.h"
#include "core/code/text_measurer.h"

namespace cantivo::layout {

// Where the notes of the score record laid out last went; read by the lyric and picture
// records below it in the same page pass.
struct NotePositions {
    std::vector<double> LyricBandTop;
    std::vector<double> VoiceLineTops;
    std::vector<double> VoiceLineHeights;
    std::vector<std::vector<double>> NoteXPositions;   // per voice line, left x of each note head
    std::vector<std::vector<double>> NoteDigitWidths;  // per voice line, width of "1" per note
    std::vector<int> NoteCounts;
    int LastVoiceLine = -1;
};

struct ScoreLineLayout {
    FirstPass pass;  // spread; nothing else is filled in when it failed
    NotePositions positions;
    // The record's new bottom edge `h`.
    double bottomTwips = 0;
};

// x of every grid position of a spread pass: x[g] is where position g starts.
std::vector<double> gridStarts(const FirstPass& pass);

// The tops of the voice lines and the y below the last one.
struct LineTops {
    std::vector<double> tops;
    double below = 0;
};
LineTops voiceLineTops(const FirstPass& pass, double recordTopTwips);

// Note-head positions of a spread pass, for layer 1; heights for every layer.
NotePositions placeNotes(const FirstPass& pass, const ScoreRecordFields& record);

// `txttopic` up to the drawing: first pass, spreading, note positions and the new bottom.
ScoreLineLayout layoutScoreLine(const ScoreLineInput& input, const TextMeasurer& measurer);

}  // namespace cantivo::layout
