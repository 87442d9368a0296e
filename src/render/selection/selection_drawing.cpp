#include "render/selection/selection_drawing.h"

#include <QImage>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace cantivo::editor {

namespace {

void RepaintCanvas(QPainter& painter, QImage& canvas, const QImage& pageImage) {
  if (pageImage.isNull()) {
    canvas.fill(Qt::white);
  } else {
    // The page image replaces what the canvas showed; copied, not blended over it.
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRectF(0, 0, canvas.width(), canvas.height()), pageImage);
    painter.restore();
  }
}

int ToPixel(float zoomedTwips, float twipsPerPixel) {
  return static_cast<int>(std::lround(zoomedTwips / twipsPerPixel));
}

// Outline through the four corner pixels, both edges included.
void DrawOutline(QPainter& painter, const QPoint& topLeft, const QPoint& bottomRight) {
  const QPoint topRight(bottomRight.x(), topLeft.y());
  const QPoint bottomLeft(topLeft.x(), bottomRight.y());
  painter.drawLine(topLeft, topRight);
  painter.drawLine(topRight, bottomRight);
  painter.drawLine(bottomRight, bottomLeft);
  painter.drawLine(bottomLeft, topLeft);
}

}  // namespace

SelectionMarks PlaceSelectionMarks(SelectionSet& selection, int page, PageZoom zoom, float twipsPerPixel) {
  selection.PlaceMarks(page);
  const auto pixel = [&](float twipsX, float twipsY, PageZoom z) {
    return QPoint(ToPixel(twipsX * z.x, twipsPerPixel), ToPixel(twipsY * z.y, twipsPerPixel));
  };
  SelectionMarks marks;
  for (int i = 0; i < selection.slotCount(); ++i) {
    const SelSlot& s = selection.slot(i);
    if (!s.occupied || s.page != page) continue;
    marks.outlines.emplace_back(pixel(s.box.x1, s.box.y1, zoom), pixel(s.box.x2, s.box.y2, zoom));
  }
  for (const std::optional<PagePoint>& corner : selection.handles()) {
    if (!corner) continue;
    const QPoint from = pixel(corner->x, corner->y, zoom);
    const QPoint to = pixel(corner->x + selection.handleWidth(),
                            corner->y + selection.handleHeight(), zoom);
    // The square spans from its corner up to, not including, corner + size.
    marks.handles.emplace_back(from, QPoint(to.x() - 1, to.y() - 1));
  }
  return marks;
}

void PaintSelectionMarks(QImage& canvas, const QImage& pageImage, const SelectionMarks& marks) {
  if (canvas.isNull()) return;
  // Without marks the canvas is the page image itself, shared rather than copied.
  if (marks.outlines.empty() && marks.handles.empty() && !pageImage.isNull() &&
      pageImage.size() == canvas.size() && pageImage.format() == canvas.format()) {
    canvas = pageImage;
    return;
  }
  // Every pixel is painted again from the page image: a picture still shown elsewhere gets new
  // pixels rather than a copy of its old ones.
  if (!pageImage.isNull() && !canvas.isDetached()) canvas = QImage(canvas.size(), canvas.format());
  QPainter painter(&canvas);
  RepaintCanvas(painter, canvas, pageImage);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(kSelectionColor, 0));
  for (const auto& [topLeft, bottomRight] : marks.outlines) DrawOutline(painter, topLeft, bottomRight);
  for (const QRect& handle : marks.handles) painter.fillRect(handle, kSelectionColor);
}

void DrawSelection(SelectionSet& selection, QImage& canvas, const QImage& pageImage, int page,
                   PageZoom zoom, float twipsPerPixel) {
  const SelectionMarks marks = PlaceSelectionMarks(selection, page, zoom, twipsPerPixel);
  PaintSelectionMarks(canvas, pageImage, marks);
}

void DrawRubberBand(SelectionSet& selection, QImage& canvas, const QImage& pageImage, float left,
                    float top, float right, float bottom, float twipsPerPixel) {
  selection.setBand(left, top, right, bottom);
  selection.setLastPoint(PagePoint{left, top});
  if (canvas.isNull()) return;

  QPainter painter(&canvas);
  RepaintCanvas(painter, canvas, pageImage);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(QBrush(Qt::black), 0, Qt::DotLine));
  DrawOutline(painter, QPoint(ToPixel(left, twipsPerPixel), ToPixel(top, twipsPerPixel)),
              QPoint(ToPixel(right, twipsPerPixel), ToPixel(bottom, twipsPerPixel)));
}

}  // namespace cantivo::editor
