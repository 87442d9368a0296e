#pragma once

#include <functional>
#include <memory>
#include <string>

#include "render/compositor/printdata.h"
#include "shell/mainwindow/page_canvas.h"

namespace cantivo::editor {
class SelectionSet;
}

namespace cantivo::shell {

// The view the window draws its pages with: the header's page size, the document's frame, the
// window's grid, layers shown and back colour (page 0, zoom 1). Prints and exports follow it.
render::compositor::PageView windowPageView(db::Recordset& header, const PageOptions& options);

// Draws a page of the working copy through the page compositor and the engraver.
class CompositorPageRenderer : public PageRenderer {
 public:
  // The selection whose marks the pages show; the renderer keeps its own when it is null.
  explicit CompositorPageRenderer(std::string sysFont, editor::SelectionSet* selection = nullptr);
  ~CompositorPageRenderer() override;
  QImage renderPage(db::Database* workingCopy, int page, QSize pagePixels) override;
  void setZoom(double zoom) override;
  QImage pageImage() const override;
  std::optional<editor::SelectionMarks> pictureMarks() const override;
  double NewRecordWidth() const override;
  QSizeF pageSizeTwips() const override;
  void setHideTxtTemp(std::function<void()> hide) override;
  void documentLoaded() override;
  // What the last pass did (records laid out, replayed, composed).
  const render::compositor::PrintResult& lastResult() const;
  void setOptions(const PageOptions& options) override;
  void setSysFont(const std::string& font) override;
  bool copyArea(db::Database* workingCopy, int page, const QRectF& areaTwips) override;

 private:
  using SceneUse = std::function<void(render::compositor::PageScene&, render::compositor::PageView&)>;
  // Builds the page's scene and view as a pass draws them; false (logged) when that failed.
  bool withScene(db::Database* workingCopy, int page, const SceneUse& use);

  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace cantivo::shell
