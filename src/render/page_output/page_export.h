#pragma once

#include <QRectF>
#include <QSize>
#include <QString>

#include <stdexcept>

#include "render/compositor/printdata.h"
#include "render/draw/figure_list.h"

namespace cantivo::render::output {

// The frame of a page metafile in reference pixels: the page size in twips over the screen's
// 15 twips per pixel, each rounded (11,906 x 16,838 twips give 794 x 1123).
QSize exportFramePixels(const compositor::PageView& view);

// Runs the compositor once in metafile output for view.ExportPage, at zoom 1, sending every
// figure to `target`. The scene's output mode and metafile target are restored afterwards,
// also when the pass throws; the caller's view (and so the window's zoom) is not changed.
compositor::PrintResult drawExportPage(compositor::PageScene& scene, const compositor::PageView& view,
                                       draw::DrawTarget& target);

// A page that could not be drawn (a record of the document could not be read).
class PageDrawError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The figures of page ExportPage as `SaveEMF` records them, kept for painting on any device.
// Throws PageDrawError when the page cannot be drawn.
draw::FigureList recordExportPage(compositor::PageScene& scene, const compositor::PageView& view);

// `SaveEMF`: writes page ExportPage as an enhanced metafile at path. False with the reason
// when the page cannot be drawn or the file cannot be written; an earlier file under the name
// is kept then.
bool SaveEMF(compositor::PageScene& scene, const compositor::PageView& view, const QString& path,
             QString* error = nullptr);

// The page picture of a picture export: the current page at the view's zoom, drawn without
// the page frame and with thick slur curves; the scene's curve flag is restored afterwards.
// Throws PageDrawError when the page cannot be drawn.
QImage pagePicture(compositor::PageScene& scene, compositor::PageView view);

}  // namespace cantivo::render::output
