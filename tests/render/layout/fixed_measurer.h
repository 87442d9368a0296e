#pragma once

#include <map>
#include <string>
#include <string_view>

#include "render/layout/first_pass.h"
#include "render/layout/score_layout.h"
#include "core/code/text_measurer.h"

namespace cantivo::layout::testing {

// Fixed widths at 16 points, scaled with the size; characters not listed are zero-width, as the
// code letters are in the notation fonts.
class FixedMeasurer : public TextMeasurer {
public:
    FixedMeasurer() {
        for (char32_t c : std::u32string_view(U"12345670")) widths[c] = 100;
        widths[U' '] = 50;
        widths[U'/'] = 40;
        widths[U'|'] = 40;  // also the natural sign
        widths[U'<'] = 60;
        widths[U';'] = 30;
        widths[U'\u03BD'] = 25;  // multi-bar rest glyph
    }
    double widthTwips(std::u32string_view text, const FontSpec& font) const override {
        double total = 0;
        for (char32_t c : text) {
            const auto it = widths.find(c);
            total += it == widths.end() ? fallback : it->second;
        }
        ++calls;
        return total * font.sizePoints / 16;
    }
    double heightTwips(std::u32string_view, const FontSpec& font) const override { return 200 * font.sizePoints / 16; }

    std::map<char32_t, double> widths;
    double fallback = 0;
    mutable long calls = 0;
};

inline ScoreLineInput inputFor(std::u32string_view text, double right = 3000) {
    ScoreLineInput in;
    in.text = text;
    in.record.xTwips = 0;
    in.record.yTwips = 1000;
    in.record.rightTwips = right;
    in.record.fontSize = 16;
    in.settings.noteWidth = {4, 3, 2, 1};
    return in;
}

// Grid positions of the slots of a line that hold a note head.
inline std::vector<long> headPositions(const FirstPass& pass, std::size_t line = 0) {
    std::vector<long> out;
    for (const Slot& slot : pass.lines.at(line).slotList.all()) {
        for (int k = 0; k < slot.noteHeads; ++k) out.push_back(slot.gridUnits);
    }
    return out;
}

inline const Slot* slotWith(const FirstPass& pass, std::size_t line, char32_t c) {
    for (const Slot& slot : pass.lines.at(line).slotList.all()) {
        if (slot.text.find(c) != std::u32string::npos) return &slot;
    }
    return nullptr;
}

}  // namespace cantivo::layout::testing
