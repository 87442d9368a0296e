// Usage: cantivo_print <document.cvd> <out.pdf>
// Prints every page of the document, in page order, to a PDF file through the same printing
// path as the print dialog: the pages as the page metafile records them, at their true size on
// paper of the document's page size (A4 when it is A4). The document itself is not changed.
#include <QApplication>
#include <QFile>
#include <QPageSize>
#include <QPrinter>

#include <cstdio>
#include <numeric>
#include <vector>

#include "document/schema/document_schema.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/files/atomic_file.h"
#include "platform/files/program_folder.h"
#include "platform/files/scratch_folder.h"
#include "render/draw/text_font.h"
#include "render/fonts/notation_fonts.h"
#include "render/page_output/document_page_output.h"
#include "render/print/pdf_file.h"
#include "render/print/print_job.h"
#include "tool_run/tool_run.h"

namespace {

using namespace cantivo;

constexpr double kTwipsPerPoint = 20;

void setPaper(QPrinter& printer, const QSizeF& pageTwips) {
  const bool landscape = pageTwips.width() > pageTwips.height();
  const QSizeF points(std::min(pageTwips.width(), pageTwips.height()) / kTwipsPerPoint,
                      std::max(pageTwips.width(), pageTwips.height()) / kTwipsPerPoint);
  printer.setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::FuzzyMatch));
  printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  printer.setPageMargins(QMarginsF(0, 0, 0, 0));
  printer.setFullPage(true);
}

int run(const QString& docPath, const QString& outPath) {
  // Laying out may write record boxes; they go into a private copy, not into the document.
  const platform::ScratchFolder work(platform::temporaryFolder(), QStringLiteral("cantivo_print"));
  if (!work.isValid()) {
    std::fprintf(stderr, "cannot make a scratch folder in %s\n", qPrintable(platform::temporaryFolder()));
    return 1;
  }
  db::Database db = db::Database::openCopy(docPath.toStdString(), work.filePath(QStringLiteral("print.cvd")).toStdString());
  document::requireDocumentFields(db);
  render::output::DocumentPageOutput pages(
      db, {.sysFont = "Liberation Sans", .programFolder = platform::programFolder(), .storeDisplayLists = false});

  // The PDF is printed under a scratch name and replaces an earlier file only once it is whole.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  setPaper(printer, pages.pageTwips());
  std::vector<int> all(size_t(pages.pageCount()));
  std::iota(all.begin(), all.end(), 0);
  render::print::PrintJobResult result;
  const render::print::PdfFileResult written = render::print::printPdfFile(printer, outPath, [&](QPrinter& target) {
    return result = render::print::printPages(target, all, pages.pageTwips(), {},
                                              [&pages](int page) { return pages.exportFigures(page); });
  });
  if (!written.ok) {
    if (written.failure == platform::WriteFailure::kNone)
      std::fprintf(stderr, "printing stopped after %d pages: %s\n", result.pagesPrinted, qPrintable(written.error));
    else
      std::fprintf(stderr, "%s\n", qPrintable(written.error));
    return 1;
  }
  std::printf("%d pages printed\n", result.pagesPrinted);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::reportFileSizeLimitAsError();
  if (argc != 3) {
    std::fprintf(stderr, "usage: cantivo_print <document.cvd> <out.pdf>\n");
    return 2;
  }
  return tools::runTool(argv[1], [&] { return run(QFile::decodeName(argv[1]), QFile::decodeName(argv[2])); });
}
