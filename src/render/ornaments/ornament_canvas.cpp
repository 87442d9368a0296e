/*
 * Wraps the measurer and the drawing primitives so ornament code can measure and draw text and
 * lines in twips in one record colour. Also provides a font-style helper and conversions between
 * UTF-8, UTF-32 and QString.
 */
#include "render/ornaments/ornament_canvas.h"

#include "render/draw/primitives.h"

namespace cantivo::ornaments {

double OrnamentCanvas::width(std::u32string_view text, const layout::FontSpec& font) const {
    // An empty text measures 0 without asking the measurer, which matches text() drawing nothing
    // for it.
    return text.empty() ? 0 : measurer_.widthTwips(text, font);
}

double OrnamentCanvas::height(std::u32string_view text, const layout::FontSpec& font) const {
    return measurer_.heightTwips(text, font);
}

void OrnamentCanvas::text(std::u32string_view text, double x, double y, const layout::FontSpec& font, double rateW,
                          double rateH) {
    if (text.empty()) return;
    render::draw::DrawAntiAliasText(ctx_, target_, toQString(text), float(x), float(y), float(rateW), float(rateH),
                                    QString::fromStdString(font.family), float(font.sizePoints), colour_);
}

void OrnamentCanvas::line(double x1, double y1, double x2, double y2) {
    render::draw::DrawLine(ctx_, target_, float(x1), float(y1), float(x2), float(y2), colour_);
}

layout::FontSpec withStyle(layout::FontSpec font, qint32 style) {
    // Both flags are overwritten, so style 0 clears any bold or italic the base font had.
    font.bold = (style & kBoldStyle) != 0;
    font.italic = (style & kItalicStyle) != 0;
    return font;
}

std::u32string toU32(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).toStdU32String();
}

QString toQString(std::u32string_view text) {
    return QString::fromUcs4(text.data(), qsizetype(text.size()));
}

}  // namespace cantivo::ornaments
