/*
 * Stretches a first pass's grid units to fill leftTwips..rightTwips. spreadLine skips a failed
 * pass, sends equal-bar passes to spreadEqualBars (failing the pass when it returns false) and
 * sends all others to spreadNormal; both fold each unit's lead-in into its unit width.
 */
#include "render/layout/spreading.h"

#include <algorithm>

namespace cantivo::layout {
namespace {

std::size_t index(long position) { return static_cast<std::size_t>(position); }

}  // namespace

double naturalWidth(const GridColumns& grid, long from, long to) {
    double total = 0;
    // From is clamped to 0 and the loop stops at the grid's size, so a range past either end
    // counts only the units that exist.
    for (long p = std::max(0L, from); p < to && index(p) < grid.size(); ++p) {
        total += grid.unitWidth[index(p)] + grid.leadIn[index(p)];
    }
    return total;
}

void spreadNormal(FirstPass& pass) {
    const long end = pass.endPosition;
    // With end at or below kGridUnitsPerQuarter the divisor below would be zero or negative.
    if (end <= kGridUnitsPerQuarter) return;
    GridColumns& grid = pass.grid;
    grid.ensure(index(end) + 1);
    const double natural = naturalWidth(grid, 0, end + 1);
    // The free width goes to the units before the last slot, so that slot ends at the right edge.
    const double share = ((pass.rightTwips - pass.leftTwips) - natural) / static_cast<double>(end - kGridUnitsPerQuarter);
    for (long p = 0; p <= end; ++p) {
        double& unit = grid.unitWidth[index(p)];
        unit = std::max(0.0, unit + grid.leadIn[index(p)] + share);
    }
}

bool spreadEqualBars(FirstPass& pass) {
    if (pass.barCount <= 0 || pass.lines.empty()) return false;
    GridColumns& grid = pass.grid;
    const long end = pass.endPosition;
    grid.ensure(index(end) + 1);
    const long lastSlot = end - kGridUnitsPerQuarter;
    const double closingBar = lastSlot >= 0 ? grid.barWidth[index(lastSlot)] : 0;
    // For example, 10000 twips between the margins, a 400-twip closing bar and 4 bars give 2400
    // twips per bar.
    const double target = (pass.rightTwips - pass.leftTwips - closingBar) / pass.barCount;

    auto spreadBar = [&](long from, long to) {
        const long units = to - from;
        // A bar of one unit or less is skipped, since units - 1 would then divide by zero.
        if (units <= 1) return;
        const double add = (target - naturalWidth(grid, from, to)) / static_cast<double>(units - 1);
        for (long p = from; p < to; ++p) grid.unitWidth[index(p)] += grid.leadIn[index(p)] + add;
    };

    long previous = 0;
    const auto& referenceSlots = pass.lines[static_cast<std::size_t>(pass.referenceLine)].slotList.all();
    for (const Slot& slot : referenceSlots) {
        if (slot.gridUnits >= end) break;
        // Only slots of the reference line that carry a bar-group marker end a bar.
        if (slot.text.find(marker::kBarGroup) == std::u32string::npos) continue;
        spreadBar(previous, slot.gridUnits);
        previous = std::max(previous, slot.gridUnits);
    }
    spreadBar(previous, end);
    return true;
}

void spreadLine(FirstPass& pass) {
    if (pass.failed) return;
    if (pass.equalBars) {
        // Equal bars of a record without any bar divide by nothing: the layout ends.
        if (!spreadEqualBars(pass)) pass.failed = true;
        return;
    }
    spreadNormal(pass);
}

}  // namespace cantivo::layout
