#pragma once

#include <memory>
#include <string>

#include "shell/mainwindow/page_canvas.h"

namespace cantivo::shell {

// Draws a page of the working copy through the page compositor and the engraver.
class CompositorPageRenderer : public PageRenderer {
 public:
  explicit CompositorPageRenderer(std::string sysFont);
  ~CompositorPageRenderer() override;
  QImage renderPage(db::Database* workingCopy, int page, QSize pagePixels) override;
  void setZoom(double zoom) override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace cantivo::shell
