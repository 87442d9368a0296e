#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>
#include <string>

#include "document/options/document_settings.h"
#include "render/compositor/printdata.h"
#include "render/draw/figure_list.h"

namespace cantivo::db {
class Database;
class Recordset;
}  // namespace cantivo::db

namespace cantivo::render::output {

struct PageOutputOptions {
  std::string sysFont;    // the language's "SysFont"
  QString programFolder;  // where picture records find their files
  // The document's running options; none: the document's own, read from its header as a load
  // reads them (the defaults for a file without a header row).
  std::optional<cantivo::document::DocumentSettings> settings = std::nullopt;
  bool textAsCurves = false;  // "Text2Curve": text of metafiles as outlines
  // False when the document is a copy thrown away after output: no display lists are stored.
  bool storeDisplayLists = true;
};

// The pages of one document as they leave the program: its own compositor scene over the
// document's file (cursor, layouter, drawing context, an empty selection), so exporting or
// printing never disturbs the window's page, selection or zoom.
class DocumentPageOutput {
 public:
  DocumentPageOutput(db::Database& document, PageOutputOptions options);
  ~DocumentPageOutput();
  DocumentPageOutput(const DocumentPageOutput&) = delete;
  DocumentPageOutput& operator=(const DocumentPageOutput&) = delete;

  // The number of pages, from the records (at least 1).
  int pageCount();
  // `PageWidth` and `PageHeight` of the header, in twips.
  QSizeF pageTwips() const { return {base_.PageWidth, base_.PageHeight}; }

  // The window's view settings (frame, grid, layers shown) that pictures follow; the page and
  // the zoom are given per call.
  void setBaseView(const compositor::PageView& view);
  compositor::PageView view(int page, float zoom = 1) const;

  // The figures of a page as `SaveEMF` records them.
  draw::FigureList exportFigures(int page);
  bool saveEmf(int page, const QString& path, QString* error = nullptr);
  // The page picture at a zoom, for the picture formats.
  QImage picture(int page, float zoom);

  // The scene set up to draw a page (its bar numbers as the page's bar-count record says).
  compositor::PageScene& scene(int page);
  // The scene as it was last set up.
  compositor::PageScene& scene();

 private:
  struct State;
  std::unique_ptr<State> state_;
  compositor::PageView base_;
};

}  // namespace cantivo::render::output
