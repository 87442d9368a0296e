#pragma once

#include <string>
#include <vector>

#include "core/code/text_measurer.h"
#include "midi/midiload/import_options.h"

namespace cantivo::midi::midiload {

// One score-line record of an imported document, in twips at zoom 1.
struct ImportedLine {
  std::u32string text;  // one voice line per track, CR LF between them
  double x = 0, y = 0, w = 0, h = 0;  // left, top, right, bottom
  int page = 0;
  int voices = 0;
};

struct MidiPageLayout {
  double pageWidthTwips = 11907;
  double pageHeightTwips = 16840;
  std::string notationFont;  // the font the lines are measured and drawn with
};

inline constexpr double kFirstLineTopTwips = 2000;
inline constexpr double kMeasureSizePoints = 20;

// Lays the selected tracks out as score lines: bar by bar, all tracks side by side, a line
// ending after the fixed number of bars or once a track's line is wider than 0.6 of the line
// width; pages advance when the next line would pass the page height, unless the page holds no
// line yet (a system taller than the page is left to the caller, see VoicesPerPage).
// The voice lines a page holds below the first line's top; a system of more cannot be placed.
int VoicesPerPage(const MidiPageLayout& page, const layout::TextMeasurer& measurer);
// The voice lines of the tallest of the lines, 0 for none.
int TallestSystem(const std::vector<ImportedLine>& lines);

std::vector<ImportedLine> LoadMidiStr(const ImportTracks& tracks, const ImportOptions& options,
                                      const MidiPageLayout& page,
                                      const layout::TextMeasurer& measurer);

}  // namespace cantivo::midi::midiload
