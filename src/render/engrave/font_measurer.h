#pragma once

#include "render/engrave/layout_headers.h"

namespace cantivo::engrave {

// Measures in the installed fonts the drawing layer draws with, on the 96 dpi reference.
// Throws the drawing layer's DrawError for a family that is not installed.
class FontMeasurer final : public layout::TextMeasurer {
public:
    double widthTwips(std::u32string_view text, const layout::FontSpec& font) const override;
    double heightTwips(std::u32string_view text, const layout::FontSpec& font) const override;
};

}  // namespace cantivo::engrave
