/*
 * Canvas turns the engraver's twip coordinates into floats and hands them to the drawing
 * primitives, together with its shared context, target and colour. Text widths and heights come
 * from the layout's measurer and are kept in two maps keyed by font and text. A repeated
 * measurement is answered from the map for as long as the Canvas lives.
 */
#include "render/engrave/canvas.h"

#include "render/draw/primitives.h"

namespace cantivo::engrave {

namespace draw = render::draw;

QString toQString(std::u32string_view text) {
    // The length is passed explicitly, so the view needs no terminator.
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

std::string Canvas::fontKey(const layout::FontSpec& font) {
    // The unit separator keeps the family name apart from the size digits, and the trailing "b"
    // and "i" set bold and italic faces apart at the same size.
    return font.family + '\x1f' + std::to_string(font.sizePoints) + (font.bold ? "b" : "") + (font.italic ? "i" : "");
}

double Canvas::width(std::u32string_view text, const layout::FontSpec& font) {
    // An empty text is 0 wide without measuring or storing anything.
    if (text.empty()) return 0;
    Key key{fontKey(font), std::u32string(text)};
    auto it = widths_.find(key);
    if (it != widths_.end()) return it->second;
    const double w = measurer_.widthTwips(text, font);
    widths_.emplace(std::move(key), w);
    return w;
}

double Canvas::height(std::u32string_view text, const layout::FontSpec& font) {
    // Unlike width, an empty text is measured and stored like any other.
    Key key{fontKey(font), std::u32string(text)};
    auto it = heights_.find(key);
    if (it != heights_.end()) return it->second;
    const double h = measurer_.heightTwips(text, font);
    heights_.emplace(std::move(key), h);
    return h;
}

void Canvas::text(std::u32string_view text, double x, double y, const layout::FontSpec& font, double rateH) {
    // Empty texts are skipped before the conversion to QString.
    if (text.empty()) return;
    // The horizontal scale is always 1; only the vertical rate varies, which chord notes use to
    // shrink their digits.
    draw::DrawAntiAliasText(ctx_, target_, toQString(text), float(x), float(y), 1.0f, float(rateH),
                            QString::fromStdString(font.family), float(font.sizePoints), colour_);
}

void Canvas::line(double x1, double y1, double x2, double y2) {
    draw::DrawLine(ctx_, target_, float(x1), float(y1), float(x2), float(y2), colour_);
}

void Canvas::bezier(double x1, double y1, double x2, double y2, double x3, double y3) {
    draw::DrawBezier(ctx_, target_, float(x1), float(y1), float(x2), float(y2), float(x3), float(y3), colour_);
}

void Canvas::ellipsePixels(double x, double y, double w, double h) {
    draw::FillEllipse(ctx_, target_, float(x), float(y), float(w), float(h), colour_);
}

void Canvas::flatLink(double x1, double y, double x2, int endCode) {
    // endCode chooses the link line's ends as lianyinxian2 assigns them.
    draw::FlatNoteLinkLine(ctx_, target_, float(x1), float(y), float(x2), endCode, colour_);
}

void Canvas::barNumber(double x, double y, int barIndex, int boxed, const std::string& fontName, double fontSize) {
    draw::DrawBarNumber(ctx_, target_, float(x), float(y), barIndex, boxed, QString::fromStdString(fontName),
                        float(fontSize), colour_);
}

}  // namespace cantivo::engrave
