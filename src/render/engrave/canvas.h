#pragma once

#include <QString>

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "render/draw/draw_target.h"
#include "render/draw/drawing_context.h"
#include "render/layout/first_pass.h"
#include "render/layout/score_layout.h"
#include "core/code/text_measurer.h"

namespace cantivo::engrave {

inline constexpr double kTwipsPerPixel = render::draw::DrawingContext::kTwipsPerPixel;

// Where the engraver draws: the shared drawing state, the target, the measurer that measures
// in the same fonts the layout used, and the record's colour.
class Canvas {
public:
    Canvas(render::draw::DrawingContext& ctx, render::draw::DrawTarget& target, const layout::TextMeasurer& measurer,
           qint32 colour)
        : ctx_(ctx), target_(target), measurer_(measurer), colour_(colour) {}

    render::draw::DrawingContext& ctx() { return ctx_; }
    const layout::TextMeasurer& measurer() const { return measurer_; }
    qint32 colour() const { return colour_; }

    // Width and height in twips, remembered per font and text.
    double width(std::u32string_view text, const layout::FontSpec& font);
    double height(std::u32string_view text, const layout::FontSpec& font);
    double width(char32_t c, const layout::FontSpec& font) { return width(std::u32string_view(&c, 1), font); }

    // A text with its cell's top left at (x, y) twips, scaled vertically by rateH.
    void text(std::u32string_view text, double x, double y, const layout::FontSpec& font, double rateH = 1);
    void line(double x1, double y1, double x2, double y2);
    void bezier(double x1, double y1, double x2, double y2, double x3, double y3);
    void ellipsePixels(double x, double y, double w, double h);
    void flatLink(double x1, double y, double x2, int endCode);
    void barNumber(double x, double y, int barIndex, int boxed, const std::string& fontName, double fontSize);

private:
    using Key = std::pair<std::string, std::u32string>;
    static std::string fontKey(const layout::FontSpec& font);

    render::draw::DrawingContext& ctx_;
    render::draw::DrawTarget& target_;
    const layout::TextMeasurer& measurer_;
    qint32 colour_;
    std::map<Key, double> widths_;
    std::map<Key, double> heights_;
};

QString toQString(std::u32string_view text);

}  // namespace cantivo::engrave
