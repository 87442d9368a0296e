#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/db/recordset.h"

namespace cantivo::document {

enum class BarDirection { kForward = 0, kBackward = 1 };

// Moves one bar per voice line between two score texts (voice lines separated by CR LF).
// Backward: the last bar of each line of text1 goes to the front of the same line of text2;
// forward: the first bar of each line of text2 goes to the end of the same line of text1.
// A bar is the run up to a bar line that follows a note. A line that has no bar to give
// keeps its text, and so does a line whose partner text has no such line; extra lines of
// the receiving text get the last moved bar hidden ("\" + bar + "P").
void Move1Bar(std::u32string& text1, std::u32string& text2, BarDirection direction);

// Bar moving along the chain of score lines from the selected record down to the last
// page: the selected record's page from its top, then every later page, each in `y` order.
// Neighbours pass one bar each (backward hands the last bar down, forward pulls the first
// bar up); a record whose text became empty is deleted, the others lose their cached
// drawing. Only for exactly one selected record; undoSave runs before the first change.
// One transaction; false when nothing was done.
bool MoveBarBackwardFromHere(db::Recordset& cursor, const std::vector<std::int64_t>& selectedIds,
                             int pageCount, const std::function<void()>& undoSave);
bool MoveBarForwardToHere(db::Recordset& cursor, const std::vector<std::int64_t>& selectedIds,
                          int pageCount, const std::function<void()>& undoSave);

// The ids of the chain, in order (score lines only, bar-count records never).
std::vector<std::int64_t> scoreLineChain(db::Recordset& cursor, std::int64_t fromId,
                                         int pageCount);

}  // namespace cantivo::document
