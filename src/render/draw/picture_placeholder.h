#pragma once

#include <QRectF>

#include "render/draw/draw_target.h"

namespace cantivo::render::draw {

// The mark of a picture that is not drawn: its box outlined and crossed, faintly.
void drawPicturePlaceholder(DrawTarget& target, const QRectF& boxPixels);

}  // namespace cantivo::render::draw
