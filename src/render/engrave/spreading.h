#pragma once

#include "render/engrave/layout_headers.h"

namespace cantivo::engrave {

// Spreads the first pass over the record's width: the unit widths then include the lead-ins,
// so walking a voice line adds only unit widths. Equal-bar mode gives every bar of the
// reference line the same width. Returns false when the record cannot be spread (equal bars
// on a record without any bar), which ends its engraving.
bool spreadLine(layout::FirstPass& pass);

}  // namespace cantivo::engrave
