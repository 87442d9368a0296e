/*
 * Computes the new positions for the re-flow without touching the store. Rows are stacked in the
 * order given, each below the previous one, separated by the gap chosen for the pair of layers.
 * All rows get the common width, centred on the page. Tops are rounded half to even as they are
 * carried from row to row.
 */
#include "editor/autolayout/flow_plan.h"

#include <optional>

#include "core/code/rounding.h"

namespace cantivo::editor {
namespace {

constexpr int kScoreLayer = 1;
constexpr int kLyricLayer = 2;

float gapBetween(int previous, int current, const AutoLayoutSettings& s) {
  // The previous layer is tested only against the score layer, and the current one only against
  // the lyric layer. Any other value therefore counts as lyric when it comes first and as score
  // when it comes second.
  if (previous == kScoreLayer) return current == kLyricLayer ? s.gapTwips[0] : s.gapTwips[3];
  return current == kLyricLayer ? s.gapTwips[1] : s.gapTwips[2];
}

}  // namespace

std::vector<FlowRow> planFlow(const std::vector<FlowRow>& rows, const AutoLayoutSettings& settings,
                              FlowScope scope, const FlowPage& page) {
  std::vector<FlowRow> out;
  out.reserve(rows.size());
  if (rows.empty()) return out;
  const double left = (page.widthTwips - settings.autoWidthTwips) / 2;
  const double topOfNextPage = textcode::roundHalfEven(page.heightTwips / 20);
  int targetPage = page.firstPage;
  std::optional<int> previousLayer;
  std::optional<double> nextTop;
  for (const FlowRow& row : rows) {
    FlowRow placed = row;
    // Only the first row seeds the running top, from its own rounded top, so the flow starts where
    // that row already was.
    if (!nextTop) nextTop = textcode::roundHalfEven(row.y);
    if (previousLayer) {
      nextTop = textcode::roundHalfEven(*nextTop + gapBetween(*previousLayer, row.layer, settings));
    }
    placed.x = left;
    // w holds the right edge, so it is the left edge plus the width. Example: a page 11906 wide
    // and a width of 9000 give a left of 1453 and w = 10453.
    placed.w = left + settings.autoWidthTwips;
    const double height = row.h - row.y;
    placed.y = *nextTop;
    placed.h = placed.y + height;
    // Only the all-pages scope moves a row to the next page. Because nextTop is set from the moved
    // row, the rows after it continue below it on that page.
    if (scope == FlowScope::kAllPages && placed.h > page.heightTwips) {
      placed.y = topOfNextPage;
      placed.h = placed.y + height;
      ++targetPage;
    }
    placed.page = scope == FlowScope::kAllPages ? targetPage : row.page;
    previousLayer = row.layer;
    nextTop = textcode::roundHalfEven(placed.h);
    out.push_back(placed);
  }
  return out;
}

}  // namespace cantivo::editor
