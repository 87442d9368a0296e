/*
 * Gives a document its own compositor scene for page output. State builds, in declaration order, a
 * header cursor, a layouter from the document's engraving options, the document's bar-number
 * style, an empty selection, bar-number settings, a drawing context and a canvas. It builds last
 * the scene that refers to all of them. The constructor fills in settings and the page size from
 * the header. Per-page calls go through scene(page), which first sets the layouter's bar numbers
 * for that page, and through view(page), which builds a PageView from base_.
 */
#include "render/page_output/document_page_output.h"

#include "document/options/document_options.h"
#include "document/pages/bar_counts.h"
#include "document/pages/page_ops.h"
#include "document/schema/document_schema.h"
#include "document/selection/selection_set.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "render/compositor_layout/document_engraving.h"
#include "render/compositor_layout/engraving_layouter.h"
#include "render/page_output/page_export.h"

namespace cantivo::render::output {
namespace {

// The document's own running options, read from its header as a load reads them; none for a
// file without a header row.
std::optional<cantivo::document::DocumentSettings> documentSettings(db::Database& document,
                                                                    const std::string& sysFont) {
  // Eof right after opening means the header table has no row, and LoadOptions is then not called.
  db::Recordset header(document, cantivo::document::headerTable());
  if (header.eof()) return std::nullopt;
  return cantivo::document::LoadOptions(header, sysFont);
}

}  // namespace

struct DocumentPageOutput::State {
  // Members are built in declaration order, not in this list's order. documentBars reads the
  // layouter's options, so layouter is declared before it. scene, declared last, binds members
  // that are already built.
  State(db::Database& document, const PageOutputOptions& options)
      : cursor(document, cantivo::document::headerTable()),
        layouter(compositor::documentEngravingOptions(options.settings ? &*options.settings : nullptr,
                                                      options.sysFont, options.programFolder)),
        documentBars(layouter.options().barNumbers),
        sysFont(options.sysFont),
        scene{cursor, layouter, selection, barNumbers, ctx, canvas} {}

  db::Recordset cursor;
  compositor::EngravingLayouter layouter;
  // The document's bar-number style; each page engraves with its own bar-count record over it.
  engrave::BarNumberStyle documentBars;
  std::string sysFont;
  editor::SelectionSet selection;
  cantivo::document::BarNumberSettings barNumbers;
  draw::DrawingContext ctx;
  compositor::PageCanvas canvas;
  compositor::PageScene scene;
};

DocumentPageOutput::DocumentPageOutput(db::Database& document, PageOutputOptions options) {
  // options is a copy, so filling settings from the header leaves the caller's options untouched.
  // The filled settings feed both the layouter and the bar-number context.
  if (!options.settings) options.settings = documentSettings(document, options.sysFont);
  state_ = std::make_unique<State>(document, options);
  base_.sysFont = options.sysFont;
  state_->ctx.TextAsCurves = options.textAsCurves;
  state_->scene.storeDisplayLists = options.storeDisplayLists;
  if (const auto& doc = options.settings) compositor::setBarNumberContext(state_->ctx, *doc);
  db::Recordset& header = state_->cursor;
  // Only positive header sizes replace the defaults in base_; a missing header row or a zero picw
  // or pich keeps them.
  if (!header.eof()) {
    const double width = header.value("picw").toDouble();
    const double height = header.value("pich").toDouble();
    if (width > 0) base_.PageWidth = width;
    if (height > 0) base_.PageHeight = height;
  }
}

DocumentPageOutput::~DocumentPageOutput() = default;

// Page numbers start at 0, so a highest page of 2 gives 3 pages.
int DocumentPageOutput::pageCount() { return cantivo::document::highestPage(state_->cursor) + 1; }

void DocumentPageOutput::setBaseView(const compositor::PageView& view) {
  // The page size comes from the header and survives a new base view.
  const double width = base_.PageWidth;
  const double height = base_.PageHeight;
  base_ = view;
  base_.PageWidth = width;
  base_.PageHeight = height;
}

compositor::PageView DocumentPageOutput::view(int page, float zoom) const {
  compositor::PageView v = base_;
  v.currentPage = page;
  // Both fields are set because pictures draw the current page and the export path draws
  // ExportPage.
  v.ExportPage = page;
  v.ZoomFactor = zoom;
  return v;
}

draw::FigureList DocumentPageOutput::exportFigures(int page) { return recordExportPage(scene(page), view(page)); }

bool DocumentPageOutput::saveEmf(int page, const QString& path, QString* error) {
  return SaveEMF(scene(page), view(page), path, error);
}

QImage DocumentPageOutput::picture(int page, float zoom) { return pagePicture(scene(page), view(page, zoom)); }

compositor::PageScene& DocumentPageOutput::scene(int page) {
  State& s = *state_;
  // The layouter's options are shared by every page, so each call overwrites the bar numbers with
  // this page's record over the document's style. scene() skips this step.
  s.layouter.options().barNumbers = compositor::pageBarNumbers(s.cursor, page, s.documentBars, s.sysFont);
  return s.scene;
}

compositor::PageScene& DocumentPageOutput::scene() { return state_->scene; }

}  // namespace cantivo::render::output
