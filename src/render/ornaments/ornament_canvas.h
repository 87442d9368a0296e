#pragma once

#include <QString>

#include <string>
#include <string_view>

#include "render/draw/draw_target.h"
#include "render/draw/drawing_context.h"
#include "core/code/text_measurer.h"

namespace cantivo::ornaments {

inline constexpr double kTwipsPerPixel = render::draw::DrawingContext::kTwipsPerPixel;

// Where the marks around the notes are drawn: the shared drawing state, the target, the
// measurer of the layout and the record's colour. Texts are drawn in ctx().TextStyle.
class OrnamentCanvas {
public:
    OrnamentCanvas(render::draw::DrawingContext& ctx, render::draw::DrawTarget& target,
                   const layout::TextMeasurer& measurer, qint32 colour)
        : ctx_(ctx), target_(target), measurer_(measurer), colour_(colour) {}

    render::draw::DrawingContext& ctx() { return ctx_; }
    render::draw::DrawTarget& target() { return target_; }
    qint32 colour() const { return colour_; }

    double width(std::u32string_view text, const layout::FontSpec& font) const;
    double height(std::u32string_view text, const layout::FontSpec& font) const;

    // A text with its cell's top left at (x, y) twips, scaled by rateW and rateH.
    void text(std::u32string_view text, double x, double y, const layout::FontSpec& font, double rateW = 1,
              double rateH = 1);
    void line(double x1, double y1, double x2, double y2);

private:
    render::draw::DrawingContext& ctx_;
    render::draw::DrawTarget& target_;
    const layout::TextMeasurer& measurer_;
    qint32 colour_;
};

// The text style bits of the text primitive.
inline constexpr qint32 kBoldStyle = 1;
inline constexpr qint32 kItalicStyle = 2;

// A font with the bold and italic of a text style, for measuring.
layout::FontSpec withStyle(layout::FontSpec font, qint32 style);

std::u32string toU32(std::string_view utf8);
QString toQString(std::u32string_view text);

// Sets the text style for a scope and restores the one before.
class TextStyleScope {
public:
    TextStyleScope(render::draw::DrawingContext& ctx, qint32 style) : ctx_(ctx), saved_(ctx.TextStyle) {
        ctx.TextStyle = style;
    }
    ~TextStyleScope() { ctx_.TextStyle = saved_; }
    TextStyleScope(const TextStyleScope&) = delete;
    TextStyleScope& operator=(const TextStyleScope&) = delete;

private:
    render::draw::DrawingContext& ctx_;
    qint32 saved_;
};

}  // namespace cantivo::ornaments
