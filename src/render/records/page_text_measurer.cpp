/*
 * Measures text for layout with the same font the drawing layer would pick. The point size is
 * rounded by draw::wholeFontSize and scaled by 1.3 pixels per point, and the resulting font's
 * pixel metrics are converted to twips.
 */
#include "render/records/page_text_measurer.h"

#include "render/draw/draw_error.h"
#include "render/draw/drawing_context.h"
#include "render/draw/primitives.h"
#include "render/draw/text_font.h"

#include <QString>

namespace cantivo::render::records {
namespace {

// The em of the text primitive in pixels per point.
constexpr double kPixelsPerPoint = 1.3;
constexpr double kTwipsPerPixel = draw::DrawingContext::kTwipsPerPixel;
constexpr int kMinPoints = 1;
constexpr int kMaxPoints = 60;

draw::TextFont fontFor(const layout::FontSpec& spec)
{
    const int size = draw::wholeFontSize(static_cast<float>(spec.sizePoints));
    // Sizes that round outside 1..60 points throw DrawError with InvalidParameter instead of being
    // clamped.
    if (size < kMinPoints || size > kMaxPoints)
        throw draw::DrawError(int(draw::DrawStatus::InvalidParameter));
    return draw::TextFont::find(QString::fromStdString(spec.family), size * kPixelsPerPoint, spec.bold, spec.italic);
}

}  // namespace

double PageTextMeasurer::widthTwips(std::u32string_view text, const layout::FontSpec& font) const
{
    const QString s = QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
    return fontFor(font).advanceWidth(s) * kTwipsPerPixel;
}

double PageTextMeasurer::heightTwips(std::u32string_view, const layout::FontSpec& font) const
{
    const draw::TextFont f = fontFor(font);
    // The height depends only on the font, ascent plus descent, whatever the text is.
    return (f.ascent() + f.descent()) * kTwipsPerPixel;
}

}  // namespace cantivo::render::records
