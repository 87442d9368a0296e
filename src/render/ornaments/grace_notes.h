#pragma once

#include <string_view>

#include "core/code/text_measurer.h"
#include "render/ornaments/ornament_canvas.h"

namespace cantivo::ornaments {

inline constexpr int kGraceBefore = 1;  // side of a group drawn before its note ("!" .. "@")
inline constexpr int kGraceAfter = 2;   // and after it ("#" .. "$")
// Grace notes are drawn at this share of the voice line's font size.
inline constexpr double kGraceSizeShare = 2.0 / 3.0;

struct GraceGroupDrawn {
    double widthTwips = 0;  // the room the group takes
    double topTwips = 0;    // the group's top, which raises the arcs over it
};

// Draws one grace group `text` (without its brackets) small in `font`, the display's current
// font, with its arc glyph: side 1 before its note, 2 after. A font size the metric tables do
// not hold raises the drawing layer's DrawError, which ends the record like any drawing error.
GraceGroupDrawn HZYY(OrnamentCanvas& canvas, const layout::FontSpec& font, double x, double y,
                     std::u32string_view text, int side);

}  // namespace cantivo::ornaments
