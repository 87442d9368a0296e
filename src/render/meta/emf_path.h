#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <optional>

#include "platform/emf/emf_writer.h"

namespace cantivo::render::meta {

// Logical units of a page metafile per page pixel. A 1/16 pixel grid keeps the half and
// fractional pixels of the figures (crescents, thin outlines, text sizes) that whole pixels
// would lose, and a page up to 2047 pixels still fits the 16-bit point records.
inline constexpr int kUnitsPerPixel = 16;

platform::emf::PointL toLogical(QPointF pixels);
platform::emf::RectL toLogical(const QRectF& pixels);

// Writes the figures of a path as path records (MOVETOEX, LINETO, POLYBEZIERTO, CLOSEFIGURE),
// between BEGINPATH and ENDPATH. closeAll closes every figure (for fills); otherwise a figure is
// closed only when the path closes it. Returns false when the path has nothing to draw.
bool writePath(platform::emf::EmfWriter& writer, const QPainterPath& path, bool closeAll);

// The box of an ellipse when the path is exactly what QPainterPath::addEllipse makes of it.
std::optional<QRectF> ellipseBox(const QPainterPath& path);

// The path as one open run of cubic curves (a start point and groups of three), or nothing
// when it has lines, several figures or closes.
std::optional<std::vector<platform::emf::PointL>> singleBezierRun(const QPainterPath& path);

}  // namespace cantivo::render::meta
