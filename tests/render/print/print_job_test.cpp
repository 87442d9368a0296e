#include <gtest/gtest.h>

#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "fixture_document.h"
#include "pdf_support.h"
#include "platform/db/recordset.h"
#include "document/schema/document_schema.h"
#include "render/page_output/document_page_output.h"
#include "render/print/print_job.h"
#include "support/test_files.h"
#include "three_page_document.h"
#include "support/hang_guard.h"

namespace cantivo::render::print {
namespace {

using testing::pdfInfo;

class PrintJob : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    docPath_ = dir_.filePath("song.cvd");
    db_.emplace(output::testing::makeThreePageDocument(docPath_, dir_.path()));
    pages_ = std::make_unique<output::DocumentPageOutput>(*db_, output::PageOutputOptions{"Liberation Sans", dir_.path()});
  }
  void TearDown() override {
    pages_.reset();
    db_.reset();
  }

  PrintJobResult printTo(const QString& pdf, const std::vector<int>& list, const PageFigures& source = {}) {
    QPdfWriter writer(pdf);
    writer.setResolution(600);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    return printPages(writer, list, pages_->pageTwips(), {},
                      source ? source : [this](int page) { return pages_->exportFigures(page); });
  }

  QTemporaryDir dir_;
  QString docPath_;
  std::optional<db::Database> db_;
  std::unique_ptr<output::DocumentPageOutput> pages_;
};

TEST_F(PrintJob, ThreePagesGiveExactlyThreeSheetsOfA4) {
  const QString pdf = dir_.filePath("three.pdf");
  const PrintJobResult result = printTo(pdf, {0, 1, 2});
  EXPECT_TRUE(result.ok) << result.error.toStdString();
  EXPECT_EQ(result.pagesPrinted, 3);
  const testing::PdfInfo info = pdfInfo(pdf);
  EXPECT_EQ(info.pages, 3);
  EXPECT_NEAR(info.pagePoints.width(), 595.3, 0.5);
  EXPECT_NEAR(info.pagePoints.height(), 841.9, 0.5);
  // Each page's own title, in page order.
  const QString text = testing::runProgram(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  const qsizetype first = text.indexOf(QLatin1String("Fixture"));
  const qsizetype second = text.indexOf(QLatin1String("Second"));
  const qsizetype third = text.indexOf(QLatin1String("Third"));
  EXPECT_GE(first, 0);
  EXPECT_GT(second, first);
  EXPECT_GT(third, second);
}

TEST_F(PrintJob, AnEmptyListStartsNoJob) {
  const QString pdf = dir_.filePath("none.pdf");
  const PrintJobResult result = printPages(*std::make_unique<QPdfWriter>(pdf), {}, pages_->pageTwips(), {},
                                           [this](int page) { return pages_->exportFigures(page); });
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.pagesPrinted, 0);
  EXPECT_EQ(QFile(pdf).size(), 0);
}

TEST_F(PrintJob, APageThatFailsEndsTheJobAfterThePagesAlreadyPrinted) {
  const QString pdf = dir_.filePath("broken.pdf");
  const PrintJobResult result = printTo(pdf, {0, 1, 2}, [this](int page) {
    if (page == 2) throw std::runtime_error("page 3 cannot be drawn");
    return pages_->exportFigures(page);
  });
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.pagesPrinted, 2);
  EXPECT_EQ(result.error, QStringLiteral("page 3 cannot be drawn"));
  EXPECT_EQ(pdfInfo(pdf).pages, 2);
}

TEST_F(PrintJob, AFittedPageFillsTheSheetAndACentredSmallPageSitsInItsMiddle) {
  // A page half the size of A4 in each direction.
  db_.reset();
  pages_.reset();
  const QString small = dir_.filePath("small.cvd");
  db_.emplace(output::testing::makeThreePageDocument(small, dir_.path(), 5953, 8419));
  pages_ = std::make_unique<output::DocumentPageOutput>(*db_, output::PageOutputOptions{"Liberation Sans", dir_.path()});
  // Page 1 of the half-size page, printed three ways, rendered at 96 dpi.
  auto inkOf = [&](PrintPlacement placement, const QString& name) {
    const QString pdf = dir_.filePath(name + QStringLiteral(".pdf"));
    {
      QPdfWriter writer(pdf);
      writer.setResolution(300);
      writer.setPageSize(QPageSize(QPageSize::A4));
      writer.setPageMargins(QMarginsF(0, 0, 0, 0));
      EXPECT_TRUE(printPages(writer, {1}, pages_->pageTwips(), placement,
                             [this](int page) { return pages_->exportFigures(page); })
                      .ok);
    }
    return testing::inkBox(testing::pdfPage(pdf, 1, dir_.filePath(name)));
  };
  const QRect corner = inkOf({false, false}, QStringLiteral("corner"));
  const QRect centred = inkOf({false, true}, QStringLiteral("centred"));
  const QRect fitted = inkOf({true, false}, QStringLiteral("fitted"));
  ASSERT_FALSE(corner.isEmpty());
  // The score line runs past the small page's right edge: the page is cut there.
  EXPECT_LE(corner.right(), 397);
  EXPECT_GT(corner.right(), 380);
  EXPECT_NEAR(centred.left() - corner.left(), (794 - 397) / 2.0, 2);
  EXPECT_NEAR(centred.top() - corner.top(), (1123 - 561) / 2.0, 2);
  EXPECT_NEAR(centred.width(), corner.width(), 2);
  EXPECT_NEAR(fitted.left(), 2 * corner.left(), 3);
  EXPECT_NEAR(fitted.top(), 2 * corner.top(), 3);
  EXPECT_NEAR(fitted.width(), 2 * corner.width(), 4);
  EXPECT_NEAR(fitted.height(), 2 * corner.height(), 4);
}

// The lines go into the PDF only where its text objects are those that were drawn; elsewhere the
// file stays readable, its lines unmarked, and the mending says so.
TEST_F(PrintJob, LinesAreMarkedOnlyWhereThePdfHoldsTheTextsDrawn) {
  const QString pdf = dir_.filePath("third.pdf");
  const PrintJobResult result = printTo(pdf, {2});
  ASSERT_TRUE(result.ok) << result.error.toStdString();
  ASSERT_EQ(result.textLines.pages().size(), 1u);
  const std::vector<QString>& drawn = result.textLines.pages()[0].lines;
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), QStringLiteral("Third Page")), drawn.end()) << drawn.size();
  const QString copy = dir_.filePath("copy.pdf");
  ASSERT_TRUE(QFile::copy(pdf, copy));

  QString error;
  ASSERT_TRUE(mendPdfTextLayer(pdf, result.textLines, &error)) << error.toStdString();
  const QString read = testing::runProgram(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  EXPECT_TRUE(read.split(QLatin1Char('\n')).contains(QStringLiteral("Third Page"))) << read.toStdString();

  // A log of another page's texts does not fit this page's content.
  PdfTextLines other = result.textLines;
  draw::TextRun extra;
  extra.text = QStringLiteral("x");
  extra.textRecord = 7;
  other.add(extra, 1);
  EXPECT_FALSE(mendPdfTextLayer(copy, other, &error));
  EXPECT_TRUE(error.contains(QLatin1String("page 1"))) << error.toStdString();
  EXPECT_EQ(pdfInfo(copy).pages, 1);
  EXPECT_FALSE(testing::runProgram(QStringLiteral("pdftotext"), {copy, QStringLiteral("-")}).isEmpty());
}

class PrintTool : public PrintJob {
 protected:
  int runTool(const QString& program, const QStringList& args, QString* output = nullptr) {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CANTIVO_HOME"), dir_.path());
    tool.setProcessEnvironment(env);
    tool.start(program, args);
    if (!tool.waitForFinished(kHangGuardMs)) return -1;
    if (output) *output = QString::fromLocal8Bit(tool.readAllStandardOutput() + tool.readAllStandardError());
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
  }

  // The document closed and printed by the print tool, its text layer mended; empty when it failed.
  QString printedByTheTool() {
    pages_.reset();
    db_.reset();
    const QString pdf = dir_.filePath("song.pdf");
    QString output;
    const int exit = runTool(QStringLiteral(CANTIVO_PRINT_TOOL), {docPath_, pdf}, &output);
    EXPECT_EQ(exit, 0) << output.toStdString();
    EXPECT_FALSE(output.contains(QLatin1String("text layer"))) << output.toStdString();
    return exit == 0 ? pdf : QString();
  }

  // Page `page` (from 0) of the printed PDF against the page tool's picture of it, in bands of
  // page twips: each band of the picture has ink at least `minInkWidth` pixels wide, and the
  // print has the same ink in the same places.
  void expectBandsLikeThePicture(const QString& pdf, int page, std::initializer_list<std::pair<int, int>> bands,
                                 int minInkWidth) {
    const QString png = dir_.filePath(QStringLiteral("page%1.png").arg(page));
    QString output;
    ASSERT_EQ(runTool(QStringLiteral(CANTIVO_RENDER_PAGE_TOOL), {docPath_, QString::number(page), "1", png}, &output), 0)
        << output.toStdString();
    const QImage picture(png);
    const QImage printed = testing::pdfPage(pdf, page + 1, dir_.filePath(QStringLiteral("printed%1").arg(page)));
    ASSERT_EQ(printed.size(), picture.size());
    for (const auto& [top, bottom] : bands) {
      const QRect band(0, top / 15, picture.width(), (bottom - top) / 15);
      const QRect ink = testing::inkBox(picture.copy(band));
      EXPECT_GT(ink.width(), minInkWidth) << top;
      const QRect printedInk = testing::inkBox(printed.copy(band));
      EXPECT_LE(std::abs(ink.left() - printedInk.left()), 2) << top;
      EXPECT_LE(std::abs(ink.right() - printedInk.right()), 2) << top;
      EXPECT_LE(std::abs(ink.top() - printedInk.top()), 2) << top;
      EXPECT_LT(testing::cellDifference(picture.copy(band), printed.copy(band)), 40) << top;
    }
  }
};

TEST_F(PrintTool, PrintsEveryPageToAPdfThatLooksLikeThePageToolsPictures) {
  pages_.reset();
  db_.reset();
  const QByteArray before = test_support::readFile(docPath_);
  const QString pdf = dir_.filePath("song.pdf");
  QString output;
  ASSERT_EQ(runTool(QStringLiteral(CANTIVO_PRINT_TOOL), {docPath_, pdf}, &output), 0) << output.toStdString();
  EXPECT_TRUE(output.contains(QLatin1String("3 pages printed"))) << output.toStdString();
  EXPECT_EQ(test_support::readFile(docPath_), before);  // the document is left as it was

  const testing::PdfInfo info = pdfInfo(pdf);
  EXPECT_EQ(info.pages, 3);
  EXPECT_NEAR(info.pagePoints.width(), 595.3, 0.5);
  EXPECT_NEAR(info.pagePoints.height(), 841.9, 0.5);

  std::vector<QImage> printedPages;
  std::vector<QImage> toolPages;
  for (int page = 0; page < 3; ++page) {
    const QString png = dir_.filePath(QStringLiteral("tool%1.png").arg(page));
    ASSERT_EQ(runTool(QStringLiteral(CANTIVO_RENDER_PAGE_TOOL), {docPath_, QString::number(page), "1", png}, &output), 0)
        << output.toStdString();
    const QImage expected(png);
    const QImage printed = testing::pdfPage(pdf, page + 1, dir_.filePath(QStringLiteral("printed%1").arg(page)));
    ASSERT_EQ(expected.size(), QSize(794, 1123));
    ASSERT_EQ(printed.size(), expected.size()) << page;
    const QRect a = testing::inkBox(expected);
    const QRect b = testing::inkBox(printed);
    EXPECT_LE(std::abs(a.left() - b.left()), 2) << page;
    EXPECT_LE(std::abs(a.top() - b.top()), 2) << page;
    EXPECT_LE(std::abs(a.right() - b.right()), 2) << page;
    EXPECT_LE(std::abs(a.bottom() - b.bottom()), 2) << page;
    EXPECT_LT(testing::cellDifference(expected, printed), 40) << page;
    printedPages.push_back(printed);
    toolPages.push_back(expected);
  }
  // The measure tells pages apart: a printed page is far from another page's picture.
  EXPECT_GE(testing::cellDifference(toolPages[1], printedPages[2]), 40);
}

// Chinese text in Latin fonts, as a document made in the English window holds it: the printed
// page carries the characters as text in the faces that drew them and looks like the picture.
TEST_F(PrintTool, ChineseTextInLatinFontsIsPrintedAsTextAndLooksLikeThePicture) {
  const std::string title = "\u8309\u8389\u82b1";  // jasmine flower
  const std::string lyric = "\u597d \u4e00 \u6735 \u7f8e \u4e3d \u7684 \u8309 \u8389 \u82b1";
  {
    db::Recordset mem(*db_, cantivo::document::memTable());
    compositor::testing::addRow(mem, {.page = 1, .layer = 0, .y = 1400, .h = 1900, .text = "No.1 " + title,
                                      .exp = "0,", .font = "Liberation Serif", .size = 20});
    compositor::testing::addRow(mem, {.page = 1, .layer = 2, .y = 4300, .h = 4600, .text = lyric,
                                      .font = "Liberation Sans", .size = 12});
  }
  pages_.reset();
  db_.reset();
  const QString pdf = dir_.filePath("song.pdf");
  QString output;
  ASSERT_EQ(runTool(QStringLiteral(CANTIVO_PRINT_TOOL), {docPath_, pdf}, &output), 0) << output.toStdString();

  const QString text = testing::runProgram(QStringLiteral("pdftotext"),
                                           {QStringLiteral("-f"), "2", QStringLiteral("-l"), "2", pdf, "-"});
  EXPECT_TRUE(text.contains(QString::fromStdString("No.1 " + title))) << text.toStdString();
  // "one" is read as the ideograph, not as the radical whose glyph it shares.
  QString lyricFound = text;
  lyricFound.remove(QLatin1Char(' '));
  QString lyricWanted = QString::fromStdString(lyric);
  lyricWanted.remove(QLatin1Char(' '));
  EXPECT_TRUE(lyricFound.contains(lyricWanted)) << text.toStdString();
  const QString fonts = testing::runProgram(QStringLiteral("pdffonts"), {pdf});
  EXPECT_TRUE(fonts.contains(QLatin1String("NotoSansCJK"))) << fonts.toStdString();
  EXPECT_TRUE(fonts.contains(QLatin1String("LiberationSerif"))) << fonts.toStdString();

  // The title's and the lyric's bands have ink in the picture, and the print matches it.
  expectBandsLikeThePicture(pdf, 1, {{1400, 1900}, {4300, 4600}}, 40);
}

// Ideographs that CJK fonts draw with the glyphs of radicals are read back as the ideographs.
TEST_F(PrintTool, IdeographsSharingGlyphsWithRadicalsAreReadBackAsWritten) {
  const QString written = QStringLiteral("一 民 人 方 行 高");
  {
    db::Recordset mem(*db_, cantivo::document::memTable());
    compositor::testing::addRow(mem, {.page = 0, .layer = 2, .y = 4300, .h = 4800, .text = written.toStdString(),
                                      .font = "Noto Sans CJK SC", .size = 16});
    compositor::testing::addRow(mem, {.page = 0, .layer = 2, .y = 5300, .h = 5800, .text = written.toStdString(),
                                      .font = "Noto Serif CJK SC", .size = 16});
  }
  const QString pdf = printedByTheTool();
  ASSERT_FALSE(pdf.isEmpty());
  // Poppler keeps the spaces between CJK characters only in the content's order.
  const QString text = testing::runProgram(
      QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-f"), "1", QStringLiteral("-l"), "1", pdf, "-"});
  const QStringList lines = text.split(QLatin1Char('\n'));
  EXPECT_EQ(lines.count(written), 2) << text.toStdString();
  const QString fonts = testing::runProgram(QStringLiteral("pdffonts"), {pdf});
  EXPECT_TRUE(fonts.contains(QLatin1String("NotoSerifCJK"))) << fonts.toStdString();
  EXPECT_EQ(pdfInfo(pdf).pages, 3);
}

// Titles spread over their box, one letter far from the next: each is read back as one line, as
// typed, and the print looks like the page's picture.
TEST_F(PrintTool, LetterSpacedTitlesAreReadAsOneLineEach) {
  const QString folk = QStringLiteral("\u6c11\u6b4c \u4e00");  // folk song one
  const QString jasmine = QStringLiteral("\u8309\u8389\u82b1");
  {
    db::Recordset mem(*db_, cantivo::document::memTable());
    compositor::testing::addRow(mem, {.page = 2, .layer = 0, .x = 3000, .y = 8000, .w = 9000, .h = 8600,
                                      .text = folk.toStdString(), .exp = "1,", .font = "Noto Serif CJK SC", .size = 26});
    compositor::testing::addRow(mem, {.page = 2, .layer = 0, .x = 3000, .y = 9000, .w = 9000, .h = 9500,
                                      .text = jasmine.toStdString(), .exp = "1,", .font = "Noto Sans CJK SC", .size = 20});
  }
  const QString pdf = printedByTheTool();
  ASSERT_FALSE(pdf.isEmpty());

  const QString text = testing::runProgram(QStringLiteral("pdftotext"),
                                           {QStringLiteral("-f"), "3", QStringLiteral("-l"), "3", pdf, "-"});
  QStringList lines = text.split(QLatin1Char('\n'));
  for (QString& line : lines) line = line.trimmed();
  for (const QString& title : {folk, jasmine, QStringLiteral("Third Page")})
    EXPECT_TRUE(lines.contains(title)) << title.toStdString() << " in:\n" << text.toStdString();

  // The glyphs stay spread over the box, where the page's picture has them.
  expectBandsLikeThePicture(pdf, 2, {{8000, 8600}, {9000, 9500}}, 300);
}

TEST_F(PrintTool, RefusesAMissingDocumentAndWrongArguments) {
  EXPECT_EQ(runTool(QStringLiteral(CANTIVO_PRINT_TOOL), {docPath_}), 2);
  EXPECT_EQ(runTool(QStringLiteral(CANTIVO_PRINT_TOOL), {dir_.filePath("none.cvd"), dir_.filePath("x.pdf")}), 1);
  EXPECT_FALSE(QFile::exists(dir_.filePath("x.pdf")));
}

}  // namespace
}  // namespace cantivo::render::print
