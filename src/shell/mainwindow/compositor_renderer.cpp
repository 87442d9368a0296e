#include "shell/mainwindow/compositor_renderer.h"

#include <QtGlobal>

#include <exception>

#include "document/options/option_codec.h"
#include "document/pages/bar_counts.h"
#include "document/schema/document_schema.h"
#include "document/selection/selection_set.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/files/program_folder.h"
#include "render/compositor/printdata.h"
#include "render/compositor_layout/engraving_layouter.h"

namespace cantivo::shell {

struct CompositorPageRenderer::State {
  std::string sysFont;
  std::unique_ptr<render::compositor::EngravingLayouter> layouter;
  editor::SelectionSet ownSelection;
  editor::SelectionSet* selection = &ownSelection;
  std::function<void()> hideTxtTemp;
  double newRecordWidth = 0;
  QSizeF pageSize{11907, 16840};
  document::BarNumberSettings barNumbers;
  render::draw::DrawingContext ctx;
  render::compositor::PageCanvas canvas;
  render::compositor::RecordImageCache recordImages;
  float zoom = 1;
  render::compositor::PrintResult last;
};

CompositorPageRenderer::CompositorPageRenderer(std::string sysFont, editor::SelectionSet* selection)
    : state_(std::make_unique<State>()) {
  state_->sysFont = std::move(sysFont);
  if (selection) state_->selection = selection;
}

double CompositorPageRenderer::NewRecordWidth() const { return state_->newRecordWidth; }
QSizeF CompositorPageRenderer::pageSizeTwips() const { return state_->pageSize; }
void CompositorPageRenderer::setHideTxtTemp(std::function<void()> hide) {
  state_->hideTxtTemp = std::move(hide);
}

CompositorPageRenderer::~CompositorPageRenderer() = default;

void CompositorPageRenderer::setZoom(double zoom) { state_->zoom = static_cast<float>(zoom); }

QImage CompositorPageRenderer::renderPage(db::Database* workingCopy, int page, QSize pagePixels) {
  if (!workingCopy) return BlankPageRenderer().renderPage(nullptr, page, pagePixels);
  State& s = *state_;
  // The layouter (with its picture cache) and the record images belong to one loaded document;
  // documentLoaded() drops them.
  if (!s.layouter) {
    render::compositor::EngravingOptions options;
    options.systemFont = s.sysFont;
    options.programFolder = platform::programFolder();
    options.barNumbers = {s.sysFont, 8, 0, true};
    s.layouter = std::make_unique<render::compositor::EngravingLayouter>(options);
    s.recordImages.clear();
  }
  try {
    db::Recordset cursor(*workingCopy, document::headerTable());
    render::compositor::PageView view;
    if (!cursor.eof()) {
      const db::Value w = cursor.value("picw");
      const db::Value h = cursor.value("pich");
      // The load replaces a size no page may have; a row changed since is held to A4 as well.
      if (!w.isNull() && !h.isNull() && document::pageSizeAllowed(w.toDouble(), h.toDouble())) {
        view.PageWidth = w.toDouble();
        view.PageHeight = h.toDouble();
      }
    }
    view.ZoomFactor = s.zoom;
    view.currentPage = page;
    view.ExportPage = page;
    view.sysFont = s.sysFont;
    render::compositor::PageScene scene{cursor, *s.layouter, *s.selection, s.barNumbers, s.ctx,
                                        s.canvas};
    scene.recordImages = &s.recordImages;
    scene.HideTxtTemp = s.hideTxtTemp;
    s.last = render::compositor::printdata(scene, view);
    s.newRecordWidth = scene.NewRecordWidth;
    s.pageSize = QSizeF(view.PageWidth, view.PageHeight);
    return s.last.empty ? s.canvas.Piczoom : s.canvas.pic;
  } catch (const std::exception& e) {
    qWarning("cantivo: page %d not drawn: %s", page, e.what());
    return BlankPageRenderer().renderPage(nullptr, page, pagePixels);
  }
}

void CompositorPageRenderer::documentLoaded() {
  state_->layouter.reset();
  state_->recordImages.clear();
  state_->last = {};
}

const render::compositor::PrintResult& CompositorPageRenderer::lastResult() const {
  return state_->last;
}

}  // namespace cantivo::shell
