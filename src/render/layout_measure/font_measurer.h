#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "render/draw/text_font.h"
#include "core/code/text_measurer.h"

namespace cantivo::layout {

// Measures with the fonts the drawing layer draws with, on the 96 dpi reference screen
// (15 twips per pixel), so that laid-out positions and drawn glyphs agree. Needs a
// QGuiApplication. A family that is not installed is measured with Qt's substitute.
class FontMeasurer final : public TextMeasurer {
public:
    double widthTwips(std::u32string_view text, const FontSpec& font) const override;
    double heightTwips(std::u32string_view text, const FontSpec& font) const override;

    static double pixelsForPoints(double points);

private:
    using Key = std::tuple<std::string, double, bool, bool>;
    struct Entry {
        std::optional<render::draw::TextFont> font;  // empty: the family is not installed
        double substituteHeightPx = 0;
    };
    const Entry& entry(const FontSpec& font) const;
    static double substituteWidthPx(std::u32string_view text, const FontSpec& font);

    mutable std::map<Key, Entry> fonts_;
};

}  // namespace cantivo::layout
