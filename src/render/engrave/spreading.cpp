/*
 * Spreads a record's spare width over its grid units after the first pass. Free mode adds one
 * equal share to every unit and folds its lead-in in. Equal-bar mode splits the room, less the
 * width at the last bar, into equal targets and widens each bar's units to reach them. It finds
 * the bars as slots of the reference line holding the bar-group marker.
 */
#include "render/engrave/spreading.h"

#include <algorithm>




#undef slots  // the layout's SlotList::slots()

namespace cantivo::engrave {

namespace {

constexpr long kTail = layout::kGridUnitsPerQuarter;

bool holdsBarGroup(const layout::Slot* slot) {
    return slot && slot->text.find(layout::marker::kBarGroup) != std::u32string::npos;
}

}  // namespace

bool spreadLine(layout::FirstPass& pass) {
    auto& grid = pass.grid;
    const long end = pass.endPosition;
    grid.ensure(static_cast<std::size_t>(end) + 1);
    const double room = pass.rightTwips - pass.leftTwips;
    auto natural = [&](long from, long to) {  // units from..to-1
        double sum = 0;
        for (long g = from; g < to; ++g) sum += grid.unitWidth[std::size_t(g)] + grid.leadIn[std::size_t(g)];
        return sum;
    };

    if (!pass.equalBars) {
        // A line no longer than the tail has nothing to share over and is left as laid out.
        if (end <= kTail) return true;
        // The share sums end + 1 units but divides by end - kTail. With 1200 twips to spare and
        // end = kTail + 4, each unit gains 300. A negative share can shrink units, and std::max
        // stops them at 0.
        const double share = (room - natural(0, end + 1)) / double(end - kTail);
        for (long g = 0; g <= end; ++g) {
            auto& unit = grid.unitWidth[std::size_t(g)];
            unit = std::max(0.0, unit + grid.leadIn[std::size_t(g)] + share);
        }
        return true;
    }

    // Equal bars need at least one bar and one voice line, or the record is not spread.
    if (pass.barCount <= 0 || pass.lines.empty()) return false;
    const long last = std::max(0L, end - kTail);
    const double B = grid.barWidth[std::size_t(last)];
    const double target = (room - B) / pass.barCount;
    const auto& reference = pass.lines[std::size_t(pass.referenceLine)].slots;
    long previous = 0;
    auto widen = [&](long to) {
        const long V = to - previous;
        // A span of a single unit is not widened, nor is its lead-in folded in. For V units the
        // gap is divided by V - 1: a gap of 600 over 4 units adds 200 to each.
        if (V > 1) {
            const double add = (target - natural(previous, to)) / double(V - 1);
            for (long g = previous; g < to; ++g)
                grid.unitWidth[std::size_t(g)] += grid.leadIn[std::size_t(g)] + add;
        }
        previous = to;
    };
    for (const auto& slot : reference.slots()) {
        if (slot.gridUnits > 0 && slot.gridUnits < end && holdsBarGroup(&slot)) widen(slot.gridUnits);
    }
    widen(end);
    return true;
}

}  // namespace cantivo::engrave
