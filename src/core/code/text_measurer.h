#pragma once

#include <string>
#include <string_view>

namespace cantivo::layout {

// A font as the layout asks for it: the record's family at a voice line's size.
struct FontSpec {
    std::string family;
    double sizePoints = 12;
    bool bold = false;
    bool italic = false;
};

// Measures text in twips. The layout never asks it about its own slot markers.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual double widthTwips(std::u32string_view text, const FontSpec& font) const = 0;
    // Height of a line of the text (ascent plus descent of the font).
    virtual double heightTwips(std::u32string_view text, const FontSpec& font) const = 0;
};

}  // namespace cantivo::layout
