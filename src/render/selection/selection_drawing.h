#pragma once

#include "document/selection/selection_set.h"

#include <QColor>
#include <QPoint>
#include <QRect>

#include <utility>
#include <vector>

class QImage;

namespace cantivo::editor {

// Colour of selection boxes and handles.
inline const QColor kSelectionColor{0, 128, 128};

// Paints onto the visible canvas, whose pixels are page-picture coordinates divided by the
// screen's twips per pixel. Both repaint the canvas first by stretching the page image over it.

// The marks of a selection in canvas pixels: box outlines through their corner pixels and
// filled handle squares.
struct SelectionMarks {
  std::vector<std::pair<QPoint, QPoint>> outlines;  // top left, bottom right
  std::vector<QRect> handles;
  bool operator==(const SelectionMarks&) const = default;
};

// Places the marks (SelectionSet::PlaceMarks) and returns the box outlines of the selection of
// that page and the eight handle squares of a single selected record.
SelectionMarks PlaceSelectionMarks(SelectionSet& selection, int page, PageZoom zoom, float twipsPerPixel = 15);

// Repaints the canvas from the page image and draws the marks over it.
void PaintSelectionMarks(QImage& canvas, const QImage& pageImage, const SelectionMarks& marks);

// PlaceSelectionMarks, then PaintSelectionMarks.
void DrawSelection(SelectionSet& selection, QImage& canvas, const QImage& pageImage, int page,
                   PageZoom zoom, float twipsPerPixel = 15);

// Draws a dotted black band; remembers it as the band and its top-left corner as the last
// point. Left, top, right and bottom are page-picture coordinates.
void DrawRubberBand(SelectionSet& selection, QImage& canvas, const QImage& pageImage, float left,
                    float top, float right, float bottom, float twipsPerPixel = 15);

}  // namespace cantivo::editor
