/*
 * Draws whole pages for export. MetaOutputScope switches the drawing context to metafile output
 * towards a target for one compositor pass and puts both back in its destructor. drawExportPage
 * runs that pass at zoom 1, recordExportPage keeps the figures in a FigureList, and SaveEMF writes
 * them to an enhanced metafile sized by exportFramePixels. pagePicture runs an ordinary pass at
 * the view's zoom without the frame and returns the canvas image.
 */
#include "render/page_output/page_export.h"

#include <cmath>
#include <string>

#include "render/meta/enh_meta.h"

namespace cantivo::render::output {
namespace {

constexpr int kMetafileMode = 1;

// Puts the drawing context into metafile output for one pass and back whatever happens.
class MetaOutputScope {
 public:
  // The previous mode and target are saved before switching, so they come back whether the pass
  // returns or throws.
  MetaOutputScope(draw::DrawingContext& ctx, draw::DrawTarget& target)
      : ctx_(ctx), mode_(ctx.MetaOutputMode), target_(ctx.metafileTarget) {
    ctx.MetaOutputMode = kMetafileMode;
    ctx.metafileTarget = &target;
  }
  ~MetaOutputScope() {
    ctx_.MetaOutputMode = mode_;
    ctx_.metafileTarget = target_;
  }
  MetaOutputScope(const MetaOutputScope&) = delete;
  MetaOutputScope& operator=(const MetaOutputScope&) = delete;

 private:
  draw::DrawingContext& ctx_;
  int mode_;
  draw::DrawTarget* target_;
};

void requireDrawn(const compositor::PrintResult& result) {
  // Any non-empty error string becomes a PageDrawError.
  if (!result.error.empty())
    throw PageDrawError("cannot draw the page: " + result.error);
}

}  // namespace

QSize exportFramePixels(const compositor::PageView& view) {
  return {compositor::zoomedPixels(view.PageWidth, 1), compositor::zoomedPixels(view.PageHeight, 1)};
}

compositor::PrintResult drawExportPage(compositor::PageScene& scene, const compositor::PageView& view,
                                       draw::DrawTarget& target) {
  compositor::PageView exportView = view;
  // Only the copy goes to zoom 1. The context's zoom is saved and put back after a pass that
  // returns.
  exportView.ZoomFactor = 1;
  const draw::ZoomFactor zoom = scene.ctx.zoom;
  MetaOutputScope scope(scene.ctx, target);
  const compositor::PrintResult result = compositor::printdata(scene, exportView);
  scene.ctx.zoom = zoom;
  return result;
}

draw::FigureList recordExportPage(compositor::PageScene& scene, const compositor::PageView& view) {
  draw::FigureList figures;
  requireDrawn(drawExportPage(scene, view, figures));
  return figures;
}

bool SaveEMF(compositor::PageScene& scene, const compositor::PageView& view, const QString& path,
             QString* error) {
  meta::EnhMeta meta;
  // The recorder's own message box is not wanted here: the caller reports the failure.
  meta.setMessageHandler([](const QString&) {});
  const QSize frame = exportFramePixels(view);
  if (!meta.OpenMeta(path, 0, 0, frame.width(), frame.height())) {
    if (error) *error = meta.lastError();
    return false;
  }
  // PageDrawError is a std::exception, so a failed draw lands here too. DiscardMeta drops the
  // unfinished recording instead of closing it.
  try {
    requireDrawn(drawExportPage(scene, view, meta));
  } catch (const std::exception& e) {
    meta.DiscardMeta();
    if (error) *error = QString::fromStdString(e.what());
    return false;
  }
  if (!meta.CloseMeta()) {
    if (error) *error = meta.lastError();
    return false;
  }
  return true;
}

QImage pagePicture(compositor::PageScene& scene, compositor::PageView view) {
  // view is a copy, so hiding the frame does not reach the caller.
  view.showFrame = false;
  const bool thin = scene.ctx.ThinCurves;
  // Curves are drawn thick for this pass. The flag is restored before requireDrawn can throw.
  scene.ctx.ThinCurves = false;
  compositor::PrintResult result;
  try {
    result = compositor::printdata(scene, view);
  } catch (...) {
    scene.ctx.ThinCurves = thin;
    throw;
  }
  scene.ctx.ThinCurves = thin;
  requireDrawn(result);
  // The selection step paints the visible canvas only for a page with rows.
  return result.empty ? scene.canvas.Piczoom : scene.canvas.pic;
}

}  // namespace cantivo::render::output
