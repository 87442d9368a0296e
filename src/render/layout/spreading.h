#pragma once

#include "render/layout/first_pass.h"

namespace cantivo::layout {

// Widens the grid units of a first pass to fill the record's width: equal bars when the pass
// asks for them, else the normal spreading. Each unit width takes in its lead-in. A failed pass
// is left alone; equal bars without a bar fail it.
void spreadLine(FirstPass& pass);

// Normal spreading: every unit from 0 to the end position gets its lead-in and an equal share
// of the free width, the share being counted over the units before the last slot.
void spreadNormal(FirstPass& pass);

// Equal bars: each bar of the reference line gets the same width. Returns false (and leaves
// the pass alone) when there is no bar to share the width by.
bool spreadEqualBars(FirstPass& pass);

// Natural width of units [from, to): unit widths plus lead-ins.
double naturalWidth(const GridColumns& grid, long from, long to);

}  // namespace cantivo::layout
