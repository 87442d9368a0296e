/*
 * Lays the chosen tracks' score texts out as lines on pages. LoadMidiStr walks one TrackCursor per
 * chosen track, bar by bar. It gathers bars into a system until a fixed bar count is reached or a
 * voice measures wider than 60% of the line width. It then joins the voices into one ImportedLine
 * and places it, starting a new page when the line would run past the page height. VoicesPerPage
 * and TallestSystem let callers check that no system is taller than a page.
 */
#include "midi/midiload/midi_layout.h"

#include <algorithm>
#include <cmath>

namespace cantivo::midi::midiload {
namespace {

constexpr double kLineWidthShare = 0.8;  // of the page width
constexpr double kFullLineShare = 0.6;   // of the line width

// What the width of a line text is measured on: each chord group counts as one note.
std::u32string measuredForm(const std::u32string& text) {
  std::u32string out;
  out.reserve(text.size());
  bool inChord = false;
  for (char32_t c : text) {
    if (inChord) {
      // A chord group from 'q' to 'w' counts as one '1', so "q135w2" is measured as "12".
      if (c == U'w') inChord = false;
      continue;
    }
    if (c == U'q') {
      inChord = true;
      out += U'1';
      continue;
    }
    out += c;
  }
  return out;
}

struct TrackCursor {
  const std::u32string* text;
  std::size_t pos = 0;
  bool usedUp() const { return pos >= text->size(); }
  // The next bar, up to and including its bar line, or the rest of the text.
  std::u32string_view nextBar() {
    const std::size_t end = text->find(U'/', pos);
    // A bar includes its '/'; a last bar without one runs to the end of the text.
    const std::size_t stop = end == std::u32string::npos ? text->size() : end + 1;
    std::u32string_view bar(text->data() + pos, stop - pos);
    pos = stop;
    return bar;
  }
};

}  // namespace

int VoicesPerPage(const MidiPageLayout& page, const layout::TextMeasurer& measurer) {
  const double lineHeight = measurer.heightTwips(U"1", {page.notationFont, kMeasureSizePoints});
  // A height of 0 or NaN gives no room rather than a division by zero.
  if (!(lineHeight > 0)) return 0;
  // The voice lines below the first line's top, rounded down and kept to 0..21.
  return int(std::clamp(std::floor((page.pageHeightTwips - kFirstLineTopTwips) / lineHeight), 0.0,
                        double(kMaxImportTracks)));
}

int TallestSystem(const std::vector<ImportedLine>& lines) {
  int tallest = 0;
  for (const ImportedLine& line : lines) tallest = std::max(tallest, line.voices);
  return tallest;
}

std::vector<ImportedLine> LoadMidiStr(const ImportTracks& tracks, const ImportOptions& options,
                                      const MidiPageLayout& page,
                                      const layout::TextMeasurer& measurer) {
  std::vector<TrackCursor> chosen;
  for (int i = 0; i < std::min(tracks.count, kMaxImportTracks); ++i) {
    const ImportTrack& track = tracks.tracks[static_cast<std::size_t>(i)];
    // Unchosen or empty tracks get no cursor and add no voice line.
    if (track.selected && !track.text.empty()) chosen.push_back({&track.text});
  }
  std::vector<ImportedLine> lines;
  if (chosen.empty()) return lines;

  const layout::FontSpec font{page.notationFont, kMeasureSizePoints};
  const double lineWidth = kLineWidthShare * page.pageWidthTwips;
  const double left = (page.pageWidthTwips - lineWidth) / 2;
  const double lineHeight = measurer.heightTwips(U"1", font);
  double y = kFirstLineTopTwips;
  int pageNumber = 0;

  const auto allUsedUp = [&] {
    return std::all_of(chosen.begin(), chosen.end(), [](const TrackCursor& c) { return c.usedUp(); });
  };
  while (!allUsedUp()) {
    std::vector<std::u32string> lineTexts(chosen.size());
    int bars = 0;
    for (;;) {
      // Every voice takes the same bars, so the voices of a system stay aligned. One wide voice is
      // enough to end the system.
      bool wide = false;
      for (std::size_t t = 0; t < chosen.size(); ++t) {
        if (chosen[t].usedUp()) continue;
        lineTexts[t] += chosen[t].nextBar();
        if (options.barsPerLine <= 0 &&
            measurer.widthTwips(measuredForm(lineTexts[t]), font) > kFullLineShare * lineWidth) {
          wide = true;
        }
      }
      ++bars;
      // With barsPerLine above 0, the count decides; barsPerLine 4 gives four bars a system. With
      // kFitByWidth, the width decides.
      if (options.barsPerLine > 0 ? bars >= options.barsPerLine : wide) break;
      if (allUsedUp()) break;
    }
    ImportedLine line;
    for (const std::u32string& text : lineTexts) {
      // A track used up before this system adds no line to it.
      if (text.empty()) continue;
      // Voices are joined by CR LF, and voices counts them.
      if (line.voices++ > 0) line.text += U"\r\n";
      line.text += text;
    }
    if (line.voices == 0) continue;
    // A new page would not help a system taller than the page.
    if (y > kFirstLineTopTwips && y + lineHeight * line.voices > page.pageHeightTwips) {
      ++pageNumber;
      y = kFirstLineTopTwips;
    }
    line.x = left;
    // w and h are the right and bottom edges: a page width of 12000 gives a line width of 9600,
    // left 1200 and w 10800.
    line.w = left + lineWidth;
    line.y = y;
    line.h = y + lineHeight;
    line.page = pageNumber;
    lines.push_back(std::move(line));
    // y moves by the whole system, voices × lineHeight, though h covers only the first line.
    y += lineHeight * lines.back().voices;
  }
  return lines;
}

}  // namespace cantivo::midi::midiload
