/*
 * Draws pages of the working copy for the main window. windowPageView turns the header row and the
 * page options into a page view. CompositorPageRenderer keeps the layouter, the record-image
 * cache, the canvas and the last result in a private State between passes. Every pass goes through
 * withScene, which builds the layouter when it is missing, opens a header cursor, and hands the
 * scene and view to renderPage or copyArea. setOptions, setSysFont and documentLoaded drop the
 * layouter and the images, so the next pass rebuilds them.
 */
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
#include "render/compositor_layout/document_engraving.h"
#include "render/compositor_layout/engraving_layouter.h"
#include "render/page_output/area_clipboard.h"

namespace cantivo::shell {

render::compositor::PageView windowPageView(db::Recordset& header, const PageOptions& options) {
  const document::DocumentSettings& settings = options.settings;
  render::compositor::PageView view;
  // The recordset passed in is reopened on the header table, so wherever it pointed before is
  // lost; withScene then hands this same cursor to the scene.
  header.open(document::headerTable());
  if (!header.eof()) {
    const db::Value w = header.value("picw");
    const db::Value h = header.value("pich");
    // The load replaces a size no page may have; a row changed since is held to A4 as well.
    if (!w.isNull() && !h.isNull() && document::pageSizeAllowed(w.toDouble(), h.toDouble())) {
      view.PageWidth = w.toDouble();
      view.PageHeight = h.toDouble();
    }
  }
  // The frame's integer margins are copied as doubles in left, top, right, bottom order.
  view.PageFrame = {double(settings.PageFrame.left), double(settings.PageFrame.top),
                    double(settings.PageFrame.right), double(settings.PageFrame.bottom)};
  view.showFrame = settings.showFrame;
  view.showGrid = options.view.showGrid;
  view.GridStep = options.view.GridStep;
  view.layerShown = options.view.layerShown;
  view.background = options.view.background;
  return view;
}

struct CompositorPageRenderer::State {
  std::string sysFont;
  std::unique_ptr<render::compositor::EngravingLayouter> layouter;
  editor::SelectionSet ownSelection;
  // The pointer stays valid because State lives on the heap and is never moved. An outside
  // selection given to the constructor replaces it and is not owned.
  editor::SelectionSet* selection = &ownSelection;
  std::function<void()> hideTxtTemp;
  double newRecordWidth = 0;
  // pageSizeTwips() reports this size until the first successful pass sets the real one.
  QSizeF pageSize{11907, 16840};
  document::BarNumberSettings barNumbers;
  render::draw::DrawingContext ctx;
  render::compositor::PageCanvas canvas;
  render::compositor::RecordImageCache recordImages;
  render::compositor::FailedLayouts failedLayouts;
  float zoom = 1;
  render::compositor::PrintResult last;
  std::optional<editor::SelectionMarks> pictureMarks;  // over Piczoom in the picture last returned
  PageOptions options;
  // The document's bar-number style, under each page's bar-count record.
  engrave::BarNumberStyle documentBars;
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

QImage CompositorPageRenderer::pageImage() const { return state_->canvas.Piczoom; }
std::optional<editor::SelectionMarks> CompositorPageRenderer::pictureMarks() const { return state_->pictureMarks; }

bool CompositorPageRenderer::withScene(db::Database* workingCopy, int page, const SceneUse& use) {
  State& s = *state_;
  const document::DocumentSettings& settings = s.options.settings;
  const editor::options::ViewOptions& shown = s.options.view;
  // The layouter (with its picture cache) and the record images belong to one loaded document;
  // documentLoaded() drops them.
  if (!s.layouter) {
    render::compositor::EngravingOptions options =
        render::compositor::documentEngravingOptions(&settings, s.sysFont, platform::programFolder());
    // Window drawing turns on missingPictureMarks, on top of the document's engraving options.
    options.missingPictureMarks = true;
    s.layouter = std::make_unique<render::compositor::EngravingLayouter>(options);
    s.documentBars = options.barNumbers;
    s.recordImages.clear();
    s.failedLayouts.clear();
  }
  // Curve and text modes come from the view options on every pass, so changing them needs no new
  // layouter.
  s.ctx.ThinCurves = !shown.thickCurves;
  s.ctx.TextAsCurves = shown.textAsCurves;
  render::compositor::setBarNumberContext(s.ctx, settings);
  try {
    db::Recordset cursor(*workingCopy, document::headerTable());
    render::compositor::PageView view = windowPageView(cursor, s.options);
    view.ZoomFactor = s.zoom;
    s.layouter->options().barNumbers =
        render::compositor::pageBarNumbers(cursor, page, s.documentBars, s.sysFont);
    view.currentPage = page;
    // The window draws one page, so the current page and the export page are the same.
    view.ExportPage = page;
    view.sysFont = s.sysFont;
    render::compositor::PageScene scene{cursor, *s.layouter, *s.selection, s.barNumbers, s.ctx,
                                        s.canvas};
    scene.recordImages = &s.recordImages;
    scene.failedLayouts = &s.failedLayouts;
    scene.HideTxtTemp = s.hideTxtTemp;
    use(scene, view);
    return true;
  } catch (const std::exception& e) {
    qWarning("cantivo: page %d not drawn: %s", page, e.what());
    return false;
  }
}

QImage CompositorPageRenderer::renderPage(db::Database* workingCopy, int page, QSize pagePixels) {
  State& s = *state_;
  // The marks are cleared first, so a failed, empty or unfinished pass leaves none from an earlier
  // page.
  s.pictureMarks.reset();
  if (!workingCopy) return BlankPageRenderer().renderPage(nullptr, page, pagePixels);
  QImage drawn;
  const bool ok = withScene(workingCopy, page, [&](render::compositor::PageScene& scene,
                                                   render::compositor::PageView& view) {
    s.last = render::compositor::printdata(scene, view);
    s.newRecordWidth = scene.NewRecordWidth;
    s.pageSize = QSizeF(view.PageWidth, view.PageHeight);
    // An empty result returns the zoomed picture Piczoom, otherwise the canvas picture pic.
    drawn = s.last.empty ? s.canvas.Piczoom : s.canvas.pic;
    // Marks are kept only when the pass drew something and completed.
    if (!s.last.empty && s.last.completed) s.pictureMarks = s.last.selectionMarks;
  });
  // When the pass failed, a BlankPageRenderer picture of the requested pixel size is returned
  // instead.
  return ok ? drawn : BlankPageRenderer().renderPage(nullptr, page, pagePixels);
}

bool CompositorPageRenderer::copyArea(db::Database* workingCopy, int page, const QRectF& areaTwips) {
  if (!workingCopy) return false;
  bool copied = false;
  // The result of withScene is not checked: if the scene could not be built, copied stays false.
  withScene(workingCopy, page, [&](render::compositor::PageScene& scene, render::compositor::PageView& view) {
    copied = render::output::CopyAreaToClipboard(scene, view, areaTwips);
  });
  return copied;
}

void CompositorPageRenderer::documentLoaded() {
  // failedLayouts is not cleared here, but withScene clears it when it rebuilds the missing
  // layouter. Resetting last keeps lastResult from reporting the old document.
  state_->layouter.reset();
  state_->recordImages.clear();
  state_->last = {};
}

const render::compositor::PrintResult& CompositorPageRenderer::lastResult() const {
  return state_->last;
}

void CompositorPageRenderer::setSysFont(const std::string& font) {
  // Setting the same font again keeps the layouter and the cached images.
  if (state_->sysFont == font) return;
  state_->sysFont = font;
  state_->layouter.reset();
  state_->recordImages.clear();
}

void CompositorPageRenderer::setOptions(const PageOptions& options) {
  state_->options = options;
  // Engraving options live in the layouter; cached record images were drawn with the old ones.
  state_->layouter.reset();
  state_->recordImages.clear();
}

}  // namespace cantivo::shell
