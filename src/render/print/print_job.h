#pragma once

#include <QSizeF>
#include <QString>

#include <functional>
#include <vector>

#include "render/draw/figure_list.h"
#include "render/print/pdf_text_layer.h"
#include "render/print/print_layout.h"

class QPagedPaintDevice;
class QPainter;

namespace cantivo::render::print {

// The paper of a printing device in twips (its whole sheet, margins included).
QSizeF paperTwips(const QPagedPaintDevice& device);

// `printEMF`: paints one page's figures on the active painter of the device, placed as
// `printedPicture` gives; a page at its true size is clipped to the paper. The texts it draws
// go to `textLines` too, when given, on its current page.
void printEMF(QPainter& painter, const QPagedPaintDevice& device, const draw::FigureList& page,
              const QSizeF& pageTwips, PrintPlacement placement, PdfTextLines* textLines = nullptr);

// The figures of a page; may throw when the page cannot be drawn.
using PageFigures = std::function<draw::FigureList(int page)>;

struct PrintJobResult {
  int pagesPrinted = 0;
  bool ok = true;
  QString error;
  PdfTextLines textLines;  // of every sheet printed, for the text layer of a PDF
};

// Prints the pages in the order given, each on a sheet of its own: a new sheet is started only
// between two pages, so no blank sheet follows the last. An empty list starts no job (nothing
// is printed). A page that fails ends the job after the pages already printed.
PrintJobResult printPages(QPagedPaintDevice& device, const std::vector<int>& pages, const QSizeF& pageTwips,
                          PrintPlacement placement, const PageFigures& figuresOf);

}  // namespace cantivo::render::print
