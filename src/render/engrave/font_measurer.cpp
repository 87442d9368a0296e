/*
 * Measures text for layout in twips, using the same drawing-layer font the renderer draws with.
 * The size is rounded to a whole point size and converted at 96 pixels per inch. Width is the
 * font's advance for the text; height is ascent plus descent whatever the text.
 */
#include "render/engrave/font_measurer.h"

#include "render/draw/drawing_context.h"
#include "render/draw/primitives.h"
#include "render/draw/text_font.h"
#include "render/engrave/canvas.h"

namespace cantivo::engrave {

namespace {

// 96 pixels per inch over 72 points per inch: a 12-point font is 16 pixels.
constexpr double kPixelsPerPoint = 96.0 / 72.0;

render::draw::TextFont fontOf(const layout::FontSpec& font) {
    // Texts are drawn at whole sizes; measure them the same way.
    const int size = render::draw::wholeFontSize(float(font.sizePoints));
    return render::draw::TextFont::find(QString::fromStdString(font.family), size * kPixelsPerPoint, font.bold,
                                        font.italic);
}

}  // namespace

double FontMeasurer::widthTwips(std::u32string_view text, const layout::FontSpec& font) const {
    // Empty text returns 0 before any font lookup, so it cannot fail on an unknown family.
    if (text.empty()) return 0;
    return fontOf(font).advanceWidth(toQString(text)) * kTwipsPerPixel;
}

double FontMeasurer::heightTwips(std::u32string_view, const layout::FontSpec& font) const {
    const auto f = fontOf(font);
    return (f.ascent() + f.descent()) * kTwipsPerPixel;
}

}  // namespace cantivo::engrave
