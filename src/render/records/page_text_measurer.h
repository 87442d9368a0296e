#pragma once

#include "core/code/text_measurer.h"

namespace cantivo::render::records {

// Measures text in the fonts the drawing layer draws with: the size rounded to whole points
// as the text primitive does, the same em, the font's design advances. Unknown families and
// sizes outside what the primitive draws throw DrawError.
class PageTextMeasurer final : public layout::TextMeasurer {
public:
    double widthTwips(std::u32string_view text, const layout::FontSpec& font) const override;
    double heightTwips(std::u32string_view text, const layout::FontSpec& font) const override;
};

}  // namespace cantivo::render::records
