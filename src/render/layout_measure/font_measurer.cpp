/*
 * Measures text in twips with the drawing layer's fonts. entry caches one Entry per family, size,
 * bold and italic: either the TextFont that draws it or, when TextFont::find throws a DrawError,
 * the height of Qt's substitute font on a 96 dpi image. Substitute widths are measured anew on
 * each call. Both ways yield pixels, which are turned into twips by kTwipsPerPixel.
 */
#include "render/layout_measure/font_measurer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QString>

#include "render/draw/draw_error.h"
#include "render/layout/layout_input.h"

namespace cantivo::layout {
namespace {

// 12 points become 16 pixels.
constexpr double kPixelsPerPoint = 96.0 / 72.0;

QString toQString(std::u32string_view text) {
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

QFont substituteFont(const FontSpec& font) {
    QFont qfont(QString::fromStdString(font.family));
    qfont.setPointSizeF(font.sizePoints > 0 ? font.sizePoints : 1);
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    qfont.setHintingPreference(QFont::PreferNoHinting);
    return qfont;
}

// A device of exactly 96 dpi for the substitute metrics.
const QImage& referenceDevice() {
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        // QImage takes whole dots per metre; 3780 is about 96.01 dpi.
        i.setDotsPerMeterX(3780);
        i.setDotsPerMeterY(3780);
        return i;
    }();
    return image;
}

}  // namespace

double FontMeasurer::pixelsForPoints(double points) { return points * kPixelsPerPoint; }

const FontMeasurer::Entry& FontMeasurer::entry(const FontSpec& font) const {
    const Key key{font.family, font.sizePoints, font.bold, font.italic};
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    Entry e;
    // A non-positive size caches an empty Entry; the public methods return 0 before asking for
    // one.
    if (font.sizePoints > 0) {
        try {
            e.font = render::draw::TextFont::find(QString::fromStdString(font.family), pixelsForPoints(font.sizePoints),
                                                  font.bold, font.italic);
        } catch (const render::draw::DrawError&) {
            QFontMetricsF metrics(substituteFont(font), &referenceDevice());
            e.substituteHeightPx = metrics.ascent() + metrics.descent();
        }
    }
    // std::map keeps its elements in place on later inserts, so the returned reference stays
    // valid.
    return fonts_.emplace(key, std::move(e)).first->second;
}

double FontMeasurer::substituteWidthPx(std::u32string_view text, const FontSpec& font) {
    QFontMetricsF metrics(substituteFont(font), &referenceDevice());
    return metrics.horizontalAdvance(toQString(text));
}

double FontMeasurer::widthTwips(std::u32string_view text, const FontSpec& font) const {
    if (text.empty() || font.sizePoints <= 0) return 0;
    const Entry& e = entry(font);
    const double px = e.font ? e.font->advanceWidth(toQString(text)) : substituteWidthPx(text, font);
    // At 15 twips per pixel, a 16-pixel advance gives 240 twips.
    return px * kTwipsPerPixel;
}

// Height ignores the text: it is the font's ascent plus descent.
double FontMeasurer::heightTwips(std::u32string_view, const FontSpec& font) const {
    if (font.sizePoints <= 0) return 0;
    const Entry& e = entry(font);
    const double px = e.font ? e.font->ascent() + e.font->descent() : e.substituteHeightPx;
    return px * kTwipsPerPixel;
}

}  // namespace cantivo::layout
