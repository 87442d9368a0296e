#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace cantivo::editor {

// The values of the re-flow, kept while the program runs (they start at 0). Twips.
struct AutoLayoutSettings {
  double autoWidthTwips = 0;
  // 0 "S-W" lyric after a score line, 1 "W-W" lyric after lyric, 2 "W-S" score line after lyric,
  // 3 "S-S" score line after score line.
  std::array<float, 4> gapTwips{};
};

enum class FlowScope { kCancelled = 0, kCurrentPage = 1, kAllPages = 2 };

// A score or lyric row as the flow reads it: box in twips (right and bottom edges), page.
struct FlowRow {
  std::int64_t id = 0;
  int layer = 1;  // 1 score line, 2 lyric line
  int page = 0;
  double x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const FlowRow&, const FlowRow&) = default;
};

struct FlowPage {
  double widthTwips = 11906;
  double heightTwips = 16838;
  int firstPage = 0;  // the first page of the run: where the flow places its lines first
};

// Places the rows, given in the order of the run (page, then top, then id), one below the other
// with the gap of their kinds, all at the common width centred on the page (past its edges when
// wider than the page).
// With all pages, a row whose bottom passes the page height goes to the top of the next page at
// 1/20 of the page height and the rows after it follow it there; the flow never restarts on a
// new page. The first row keeps its top.
std::vector<FlowRow> planFlow(const std::vector<FlowRow>& rows, const AutoLayoutSettings& settings,
                              FlowScope scope, const FlowPage& page);

}  // namespace cantivo::editor
