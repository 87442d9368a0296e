/*
 * Turns a document's page figures into printed sheets. paperTwips measures the whole sheet.
 * printEMF maps one page's figures onto device pixels at the place printedPicture gives and clips
 * them there. printPages runs a job over a list of pages and shares one begun painter across every
 * printEMF call. It fetches each page's figures before starting that page's sheet, and calls
 * beginPage once per sheet so the texts each page draws are collected on their own page of
 * PdfTextLines.
 */
#include "render/print/print_job.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <exception>

#include "render/draw/drawing_context.h"
#include "render/draw/painter_target.h"

namespace cantivo::render::print {
namespace {

// 1440 twips per inch and 20 per point, since a point is 1/72 inch.
constexpr double kTwipsPerInch = 1440;
constexpr double kTwipsPerPoint = 20;

}  // namespace

QSizeF paperTwips(const QPagedPaintDevice& device) {
  const QRectF full = device.pageLayout().fullRect(QPageLayout::Point);
  // The full rect includes the margins; an A4 sheet of 595.28 x 841.89 points comes out as about
  // 11906 x 16838 twips.
  return full.size() * kTwipsPerPoint;
}

void printEMF(QPainter& painter, const QPagedPaintDevice& device, const draw::FigureList& page,
              const QSizeF& pageTwips, PrintPlacement placement, PdfTextLines* textLines) {
  const QSizeF paper = paperTwips(device);
  // A zero-sized page would divide by zero in the stretch below, and an empty sheet has nowhere to
  // draw, so either draws nothing.
  if (pageTwips.width() <= 0 || pageTwips.height() <= 0 || paper.isEmpty()) return;
  const QRectF picture = printedPicture(paper, pageTwips, placement);
  const int resolution = device.logicalDpiX();
  // At 1200 dpi this is 1200 / 1440, about 0.83 device pixels per twip.
  const double devicePerTwip = resolution / kTwipsPerInch;
  // The painter's origin is the printable area's corner; the figures are placed from the sheet's.
  const QPageLayout layout = device.pageLayout();
  // The full rect's corner minus the printable rect's corner, in device pixels; it is zero or
  // negative, and it shifts coordinates measured from the sheet's corner onto the painter's
  // origin.
  const QPointF sheetOrigin = QPointF(layout.fullRectPixels(resolution).topLeft() -
                                      layout.paintRectPixels(resolution).topLeft());
  // With SuitPaper the picture is the whole paper, so the page is scaled to fill it on each axis
  // independently; otherwise it is drawn at true size.
  const double stretchX = placement.suitPaper ? picture.width() / pageTwips.width() : 1;
  const double stretchY = placement.suitPaper ? picture.height() / pageTwips.height() : 1;
  constexpr double kPixel = draw::DrawingContext::kTwipsPerPixel;
  // Figure coordinates are pixels of kPixel twips each. The scale takes them to twips, stretches
  // them and converts to device pixels; the translation, applied after the scale, then moves the
  // result to the picture's corner on the sheet in device units.
  const QTransform mapping = QTransform::fromScale(kPixel * stretchX * devicePerTwip, kPixel * stretchY * devicePerTwip) *
                             QTransform::fromTranslate(sheetOrigin.x() + picture.left() * devicePerTwip,
                                                       sheetOrigin.y() + picture.top() * devicePerTwip);
  painter.save();
  // The clip keeps a page larger than the paper within the part printedPicture cut it down to.
  painter.setClipRect(QRectF(sheetOrigin + picture.topLeft() * devicePerTwip, picture.size() * devicePerTwip));
  painter.setRenderHint(QPainter::Antialiasing);
  {
    // The inner scope ends the target before painter.restore() undoes the clip and hints.
    draw::PainterTarget target(painter, mapping);
    if (textLines)
      target.onGlyphRunsDrawn([textLines](const draw::TextRun& run, int glyphRuns) { textLines->add(run, glyphRuns); });
    page.replay(target);
  }
  painter.restore();
}

PrintJobResult printPages(QPagedPaintDevice& device, const std::vector<int>& pages, const QSizeF& pageTwips,
                          PrintPlacement placement, const PageFigures& figuresOf) {
  PrintJobResult result;
  // With no pages the painter is never begun, so no job starts and the result is ok with zero
  // pages.
  if (pages.empty()) return result;
  // Every page is drawn before the job starts its sheet, so a page that fails leaves no blank one.
  draw::FigureList figures;
  try {
    // The first page is fetched before painter.begin, so a failure here returns before any job
    // exists.
    figures = figuresOf(pages.front());
  } catch (const std::exception& e) {
    result.ok = false;
    result.error = QString::fromLocal8Bit(e.what());
    return result;
  }
  QPainter painter;
  if (!painter.begin(&device)) {
    result.ok = false;
    result.error = QStringLiteral("the printer cannot start the job");
    return result;
  }
  for (size_t i = 0; i < pages.size(); ++i) {
    // Later pages are fetched before newPage; a throwing page breaks out with ok false, and the
    // pages already drawn are still ended below.
    if (i > 0) {
      try {
        figures = figuresOf(pages[i]);
      } catch (const std::exception& e) {
        result.ok = false;
        result.error = QString::fromLocal8Bit(e.what());
        break;
      }
      if (!device.newPage()) {
        result.ok = false;
        result.error = QStringLiteral("the printer cannot start a new page");
        break;
      }
    }
    // Called once per sheet, just before drawing it, so textLines has exactly one page for each
    // page printed.
    result.textLines.beginPage();
    printEMF(painter, device, figures, pageTwips, placement, &result.textLines);
    ++result.pagesPrinted;
  }
  // The end is always attempted, but its failure is reported only when no earlier error was
  // recorded, so the first reason is kept.
  if (!painter.end() && result.ok) {
    result.ok = false;
    result.error = QStringLiteral("the printer did not finish the job");
  }
  return result;
}

}  // namespace cantivo::render::print
