/*
 * Turns Qt painter paths in page pixels into metafile records on the 1/16 pixel grid. toLogical
 * scales and rounds half to even. writePath replays the path's elements as figure records and
 * batches consecutive curves. ellipseBox and singleBezierRun recognise shapes that a caller can
 * write as a single ellipse or polyBezier record instead.
 */
#include "render/meta/emf_path.h"

#include <cmath>
#include <vector>

#include "core/code/rounding.h"

namespace cantivo::render::meta {

using platform::emf::EmfWriter;
using platform::emf::PointL;
using platform::emf::RectL;

namespace {

std::int32_t unit(qreal pixels) {
  // For example, 10.53125 px is 168.5 units and rounds to 168.
  return std::int32_t(textcode::roundHalfEven(pixels * kUnitsPerPixel));
}

bool samePoint(QPointF a, QPointF b) { return std::abs(a.x() - b.x()) < 1e-9 && std::abs(a.y() - b.y()) < 1e-9; }

}  // namespace

PointL toLogical(QPointF pixels) { return {unit(pixels.x()), unit(pixels.y())}; }

RectL toLogical(const QRectF& pixels) {
  return {unit(pixels.left()), unit(pixels.top()), unit(pixels.right()), unit(pixels.bottom())};
}

bool writePath(EmfWriter& writer, const QPainterPath& path, bool closeAll) {
  const int count = path.elementCount();
  bool anyFigure = false;
  for (int i = 0; i + 1 < count; ++i) {
    // A figure needs a move followed by a segment; a path of bare moves returns false before
    // BEGINPATH is written.
    if (path.elementAt(i).isMoveTo() && !path.elementAt(i + 1).isMoveTo()) anyFigure = true;
  }
  if (!anyFigure) return false;

  writer.beginPath();
  QPointF figureStart;
  QPointF last;
  bool figureOpen = false;
  std::vector<PointL> curves;
  // A run of curves becomes one POLYBEZIERTO, flushed before any line or move so the record order
  // follows the path.
  auto flushCurves = [&] {
    if (!curves.empty()) writer.polyBezierTo(curves);
    curves.clear();
  };
  auto endFigure = [&] {
    flushCurves();
    // Only a figure with segments is closed: always when closeAll is set, else only when it ends
    // back at its start.
    if (figureOpen && (closeAll || samePoint(last, figureStart))) writer.closeFigure();
    figureOpen = false;
  };
  for (int i = 0; i < count; ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    switch (e.type) {
      case QPainterPath::MoveToElement:
        endFigure();
        writer.moveTo(toLogical(QPointF(e)));
        figureStart = last = QPointF(e);
        break;
      case QPainterPath::LineToElement:
        flushCurves();
        writer.lineTo(toLogical(QPointF(e)));
        last = QPointF(e);
        figureOpen = true;
        break;
      case QPainterPath::CurveToElement:
        // A curve needs two data elements after it.
        if (i + 2 >= count) break;  // a malformed tail: nothing to draw with it
        for (int k = 0; k < 3; ++k) curves.push_back(toLogical(QPointF(path.elementAt(i + k))));
        last = QPointF(path.elementAt(i + 2));
        figureOpen = true;
        i += 2;
        break;
      case QPainterPath::CurveToDataElement:
        break;  // consumed with its curve
    }
  }
  endFigure();
  writer.endPath();
  return true;
}

std::optional<QRectF> ellipseBox(const QPainterPath& path) {
  const QRectF box = path.boundingRect();
  // addEllipse builds 13 elements, a move and four cubic curves; the shape is rebuilt from the
  // bounding box and compared element by element within 1e-6.
  if (path.elementCount() != 13 || box.isEmpty()) return std::nullopt;
  QPainterPath ellipse;
  ellipse.addEllipse(box);
  if (ellipse.elementCount() != path.elementCount()) return std::nullopt;
  for (int i = 0; i < path.elementCount(); ++i) {
    const auto a = path.elementAt(i);
    const auto b = ellipse.elementAt(i);
    if (a.type != b.type || std::abs(a.x - b.x) > 1e-6 || std::abs(a.y - b.y) > 1e-6) return std::nullopt;
  }
  return box;
}

std::optional<std::vector<PointL>> singleBezierRun(const QPainterPath& path) {
  const int count = path.elementCount();
  // The count must be 1 + 3n with n at least 1, for example 7 for a start point and two curves.
  if (count < 4 || (count - 1) % 3 != 0 || !path.elementAt(0).isMoveTo()) return std::nullopt;
  std::vector<PointL> points;
  points.push_back(toLogical(QPointF(path.elementAt(0))));
  for (int i = 1; i < count; i += 3) {
    if (!path.elementAt(i).isCurveTo()) return std::nullopt;
    for (int k = 0; k < 3; ++k) points.push_back(toLogical(QPointF(path.elementAt(i + k))));
  }
  // A run that ends back at its start is left to writePath, which closes it as a figure.
  if (samePoint(QPointF(path.elementAt(0)), QPointF(path.elementAt(count - 1)))) return std::nullopt;
  return points;
}

}  // namespace cantivo::render::meta
