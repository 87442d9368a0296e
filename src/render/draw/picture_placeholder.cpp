/*
 * Draws a faint placeholder for an undrawn picture: the box outline and both diagonals, stroked as
 * a single path.
 */
#include "render/draw/picture_placeholder.h"

#include <QPainterPath>

#include <algorithm>

namespace cantivo::render::draw {
namespace {

constexpr QRgb kPlaceholderColour = 0xffd8d8d8;
constexpr qreal kPlaceholderPenPixels = 1;
constexpr qreal kPlaceholderMinPixels = 8;

}  // namespace

void drawPicturePlaceholder(DrawTarget& target, const QRectF& boxPixels)
{
    // Normalizing first turns a box with negative width or height into a usable one, and each side
    // is then raised to at least 8 px, so an empty box still shows a visible cross.
    QRectF box = boxPixels.normalized();
    box.setWidth(std::max(box.width(), kPlaceholderMinPixels));
    box.setHeight(std::max(box.height(), kPlaceholderMinPixels));
    QPainterPath path;
    path.addRect(box);
    path.moveTo(box.topLeft());
    path.lineTo(box.bottomRight());
    path.moveTo(box.topRight());
    path.lineTo(box.bottomLeft());
    target.strokePath(path, kPlaceholderPenPixels, kPlaceholderColour);
}

}  // namespace cantivo::render::draw
