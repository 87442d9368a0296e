#include "render/layout/slot_table.h"

#include <algorithm>

namespace cantivo::layout {
namespace {
bool before(const Slot& s, long g) { return s.gridUnits < g; }
}  // namespace

Slot& SlotList::at(long gridUnits) {
    // Slots arrive in rising order nearly always; the search is for the rest.
    if (slots_.empty() || slots_.back().gridUnits < gridUnits) {
        slots_.push_back(Slot{gridUnits, {}, {}, 0});
        return slots_.back();
    }
    auto it = std::lower_bound(slots_.begin(), slots_.end(), gridUnits, before);
    if (it != slots_.end() && it->gridUnits == gridUnits) return *it;
    return *slots_.insert(it, Slot{gridUnits, {}, {}, 0});
}

const Slot* SlotList::find(long gridUnits) const {
    auto it = std::lower_bound(slots_.begin(), slots_.end(), gridUnits, before);
    return it != slots_.end() && it->gridUnits == gridUnits ? &*it : nullptr;
}

}  // namespace cantivo::layout
