#include "render/page_output/document_page_output.h"

#include "document/pages/bar_counts.h"
#include "document/pages/page_ops.h"
#include "document/schema/document_schema.h"
#include "document/selection/selection_set.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "render/compositor_layout/engraving_layouter.h"
#include "render/engrave/engrave_settings.h"
#include "render/layout/document_layout_settings.h"
#include "render/page_output/page_export.h"

namespace cantivo::render::output {

struct DocumentPageOutput::State {
  State(db::Database& document, const PageOutputOptions& options)
      : cursor(document, cantivo::document::headerTable()), layouter(engravingOptions(options)),
        scene{cursor, layouter, selection, barNumbers, ctx, canvas} {}

  static compositor::EngravingOptions engravingOptions(const PageOutputOptions& options) {
    compositor::EngravingOptions engraving;
    engraving.systemFont = options.sysFont;
    engraving.programFolder = options.programFolder;
    engraving.barNumbers = {options.sysFont, 8, 0, true};
    if (const auto& doc = options.settings) {
      engraving.engrave = engrave::EngraveSettings::fromDocument(*doc);
      engraving.layout = layout::layoutSettingsFrom(*doc);
      engraving.autoAlign = doc->autoAlign;
      engraving.autoBraces = doc->autoBraces;
      engraving.barNumbers = {doc->barNumFontName.empty() ? options.sysFont : doc->barNumFontName,
                              double(doc->barNumFontSize), 0, doc->showsBarCount};
    }
    return engraving;
  }

  db::Recordset cursor;
  compositor::EngravingLayouter layouter;
  editor::SelectionSet selection;
  cantivo::document::BarNumberSettings barNumbers;
  draw::DrawingContext ctx;
  compositor::PageCanvas canvas;
  compositor::PageScene scene;
};

DocumentPageOutput::DocumentPageOutput(db::Database& document, PageOutputOptions options)
    : state_(std::make_unique<State>(document, options)) {
  base_.sysFont = options.sysFont;
  state_->ctx.TextAsCurves = options.textAsCurves;
  state_->scene.storeDisplayLists = options.storeDisplayLists;
  if (const auto& doc = options.settings) {
    state_->ctx.showBarNumbers = doc->showsBarCount;
    state_->ctx.barNumbers = {QString::fromStdString(doc->barNumText), doc->bnShowInBars, doc->bnCountFrom,
                              doc->bnStartFrom, doc->bnShowInLineStart == 1,
                              QString::fromStdString(doc->bnHideText)};
  }
  db::Recordset& header = state_->cursor;
  if (!header.eof()) {
    const double width = header.value("picw").toDouble();
    const double height = header.value("pich").toDouble();
    if (width > 0) base_.PageWidth = width;
    if (height > 0) base_.PageHeight = height;
  }
}

DocumentPageOutput::~DocumentPageOutput() = default;

int DocumentPageOutput::pageCount() { return cantivo::document::highestPage(state_->cursor) + 1; }

void DocumentPageOutput::setBaseView(const compositor::PageView& view) {
  const double width = base_.PageWidth;
  const double height = base_.PageHeight;
  base_ = view;
  base_.PageWidth = width;
  base_.PageHeight = height;
}

compositor::PageView DocumentPageOutput::view(int page, float zoom) const {
  compositor::PageView v = base_;
  v.currentPage = page;
  v.ExportPage = page;
  v.ZoomFactor = zoom;
  return v;
}

draw::FigureList DocumentPageOutput::exportFigures(int page) { return recordExportPage(state_->scene, view(page)); }

bool DocumentPageOutput::saveEmf(int page, const QString& path, QString* error) {
  return SaveEMF(state_->scene, view(page), path, error);
}

QImage DocumentPageOutput::picture(int page, float zoom) { return pagePicture(state_->scene, view(page, zoom)); }

compositor::PageScene& DocumentPageOutput::scene() { return state_->scene; }

}  // namespace cantivo::render::output
