/*
 * Each setter of PrintRange stores its value clamped to 0..32767 and then moves the other three
 * fields just enough to keep min <= FromPage <= ToPage <= Max.
 */
#include "render/print/print_range.h"

#include <algorithm>
#include <limits>

namespace cantivo::render::print {
namespace {

// 0 and -5 become 0, and 40000 becomes 32767.
qint16 stored(int v) { return v < 1 ? 0 : qint16(std::min(v, int(std::numeric_limits<qint16>::max()))); }

void raise(qint16& field, qint16 v) { field = std::max(field, v); }
void lower(qint16& field, qint16 v) { field = std::min(field, v); }

}  // namespace

// Lowering Max pulls the others down: with 1, 3, 5, 8, setMax(2) gives 1, 2, 2, 2.
void PrintRange::setMax(int value) {
  max_ = stored(value);
  lower(to_, max_);
  lower(from_, max_);
  lower(min_, max_);
}

void PrintRange::setToPage(int value) {
  to_ = stored(value);
  raise(max_, to_);
  lower(from_, to_);
  lower(min_, to_);
}

void PrintRange::setFromPage(int value) {
  from_ = stored(value);
  raise(to_, from_);
  raise(max_, from_);
  lower(min_, from_);
}

// Raising min pushes the others up: with 1, 3, 5, 8, setMin(6) gives 6, 6, 6, 8.
void PrintRange::setMin(int value) {
  min_ = stored(value);
  raise(from_, min_);
  raise(to_, min_);
  raise(max_, min_);
}

}  // namespace cantivo::render::print
