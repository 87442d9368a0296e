/*
 * Keeps every figure a drawing target receives, one variant per call in arrival order, so a page
 * can be replayed onto another target later and its inked area measured. World transforms are
 * stored as entries of their own, so replay and deviceBounds both know which zoom applies to each
 * later figure. Decoded pictures count against kMaxListImageBytes. A picture that would pass the
 * limit is recorded as its placeholder figures instead.
 */
#include "render/draw/figure_list.h"

#include "render/draw/picture_placeholder.h"

#include "render/draw/text_font.h"

namespace cantivo::render::draw {

namespace {

// Anti-aliasing spreads ink up to a pixel past a figure's outline.
constexpr qreal kAntialiasMargin = 2;
// Miter joins reach at most half the limit (10) times the pen width past the path.
constexpr qreal kMiterReach = 5;

QRectF inkOfText(const TextRun& run)
{
    if (run.asPath)
        return run.outline.controlPointRect();
    // Measures a string the target draws itself through the same TextFont lookup that
    // PainterTarget uses.
    return TextFont::find(run.family, run.pixelSize, run.bold, run.italic).inkBounds(run.text, run.baseline);
}

}  // namespace

void FigureList::setWorldTransform(const QTransform& zoom)
{
    figures_.emplace_back(zoom);
}

void FigureList::fillPath(const QPainterPath& pathInPixels, QRgb argb)
{
    figures_.emplace_back(Fill{pathInPixels, argb});
}

void FigureList::strokePath(const QPainterPath& pathInPixels, qreal penWidthPixels, QRgb argb)
{
    figures_.emplace_back(Stroke{pathInPixels, penWidthPixels, argb});
}

void FigureList::drawText(const TextRun& run)
{
    figures_.emplace_back(run);
}

void FigureList::drawImage(const QImage& image, const QRectF& targetPixels)
{
    const qint64 bytes = image.sizeInBytes();
    // The budget is compared by subtraction, so adding the byte counts cannot overflow. The
    // placeholder is drawn into this same list, so it lands here as ordinary figures.
    if (bytes > kMaxListImageBytes - imageBytes_) {
        drawPicturePlaceholder(*this, targetPixels);
        return;
    }
    imageBytes_ += bytes;
    figures_.emplace_back(Image{image, targetPixels});
}

void FigureList::clear()
{
    figures_.clear();
    imageBytes_ = 0;
}

void FigureList::replay(DrawTarget& target) const
{
    for (const Figure& figure : figures_) {
        if (const auto* zoom = std::get_if<QTransform>(&figure))
            target.setWorldTransform(*zoom);
        else if (const auto* fill = std::get_if<Fill>(&figure))
            target.fillPath(fill->path, fill->argb);
        else if (const auto* stroke = std::get_if<Stroke>(&figure))
            target.strokePath(stroke->path, stroke->width, stroke->argb);
        else if (const auto* text = std::get_if<TextRun>(&figure))
            target.drawText(*text);
        else if (const auto* image = std::get_if<Image>(&figure))
            target.drawImage(image->image, image->box);
    }
}

QRectF FigureList::deviceBounds() const
{
    // Starts as the identity, which applies to any figure recorded before the first transform.
    QTransform zoom;
    QRectF bounds;
    const auto add = [&](const QRectF& inPixels) {
        // A figure without extent adds nothing, so a list with no ink returns a null rectangle.
        if (inPixels.isNull())
            return;
        const QRectF device = zoom.mapRect(inPixels).adjusted(-kAntialiasMargin, -kAntialiasMargin, kAntialiasMargin,
                                                              kAntialiasMargin);
        bounds = bounds.isNull() ? device : bounds.united(device);
    };
    for (const Figure& figure : figures_) {
        if (const auto* next = std::get_if<QTransform>(&figure)) {
            zoom = *next;
        } else if (const auto* fill = std::get_if<Fill>(&figure)) {
            add(fill->path.controlPointRect());
        } else if (const auto* stroke = std::get_if<Stroke>(&figure)) {
            // The pen reach is the width times 5. A 2-pixel pen, for example, widens the
            // control-point box by 10 pixels on each side, before the anti-alias margin is added.
            const qreal reach = stroke->width * kMiterReach;
            add(stroke->path.controlPointRect().adjusted(-reach, -reach, reach, reach));
        } else if (const auto* text = std::get_if<TextRun>(&figure)) {
            add(inkOfText(*text));
        } else if (const auto* image = std::get_if<Image>(&figure)) {
            add(image->box);
        }
    }
    return bounds;
}

}  // namespace cantivo::render::draw
