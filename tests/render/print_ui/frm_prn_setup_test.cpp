/*
 * Drives the print setup dialog over a three-page fixture document, with a QPrinter writing a PDF
 * and a language service holding a few captions. Tests read the page list, the labels and the
 * preview widget, then click Command1 (print the current page) or Command2 (print the ticked
 * pages) and read the resulting PDF back with poppler tools. Messages go to a sink and the PDF
 * path prompt goes to a stub, so no modal box ever blocks a test.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <optional>

#include "core/lang/language_service.h"
#include "document/schema/document_schema.h"
#include "fixture_document.h"
#include "platform/db/recordset.h"
#include "pdf_support.h"
#include "render/draw/text_font.h"
#include "render/fonts/notation_fonts.h"
#include "render/page_output/document_page_output.h"
#include "render/print_ui/frm_prn_setup.h"
#include "three_page_document.h"

namespace cantivo::render::print_ui {
namespace {

class PrintSetup : public ::testing::Test {
 protected:
  // Fonts are registered once for the whole suite; a failure here aborts every test in it.
  static void SetUpTestSuite() {
    const auto fonts = registerNotationFonts(QStringLiteral(CANTIVO_SHARE_DIR "/fonts"));
    ASSERT_TRUE(fonts.ok()) << fonts.error.toStdString();
  }
  static void TearDownTestSuite() { draw::TextFont::releaseCachedFonts(); }

  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // Only these captions are loaded. [VAL] becomes the page number, so list entries read "Page 1"
    // to "Page 3". The message test expects the keys themselves.
    lang_.LoadItems({QStringLiteral("Cap_PageNum=Page [VAL]"), QStringLiteral("Cap_Printer=Printer: "),
                     QStringLiteral("Cap_Height=Height: "), QStringLiteral("Cap_Width=Width: "),
                     QStringLiteral("mm= mm"), QStringLiteral("Cap_VerDir=Portrait"),
                     QStringLiteral("SuitPaper=Fit to paper")});
    db_.emplace(output::testing::makeThreePageDocument(dir_.filePath("song.cvd"), dir_.path()));
    pages_ = std::make_unique<output::DocumentPageOutput>(*db_, output::PageOutputOptions{"Liberation Sans", dir_.path()});
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setPageSize(QPageSize(QPageSize::A4));
    printer_->setOutputFileName(pdf());
    // The dialog holds the pages, printer and language service by reference, so it must be
    // destroyed before them; TearDown resets in that order.
    dialog_ = std::make_unique<frmPrnSetup>(*pages_, *printer_, lang_);
    // Each message is recorded as "caption/text" so a test can compare it without a message box.
    dialog_->setMessageSink([this](const QString& caption, const QString& text) { messages_ << caption + "/" + text; });
    dialog_->show();
  }
  void TearDown() override {
    dialog_.reset();
    pages_.reset();
    db_.reset();
  }
  QString pdf() const { return dir_.filePath("out.pdf"); }

  QTemporaryDir dir_;
  lang::LanguageService lang_;
  std::optional<db::Database> db_;
  std::unique_ptr<output::DocumentPageOutput> pages_;
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<frmPrnSetup> dialog_;
  QStringList messages_;
};

TEST_F(PrintSetup, LoadListsEveryPageTickedAndPreviewsTheFirstOnAPortraitBox) {
  ASSERT_EQ(dialog_->List1->count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(dialog_->List1->item(i)->text(), QStringLiteral("Page %1").arg(i + 1));
    EXPECT_EQ(dialog_->List1->item(i)->checkState(), Qt::Checked);
  }
  EXPECT_EQ(dialog_->ExportPage(), 0);
  EXPECT_EQ(dialog_->Check1[0]->text(), QStringLiteral("Fit to paper"));
  EXPECT_EQ(dialog_->Label1[1]->text(), QStringLiteral("Height: 297 mm"));
  EXPECT_EQ(dialog_->Label1[2]->text(), QStringLiteral("Width: 210 mm"));
  EXPECT_EQ(dialog_->Label1[3]->text(), QStringLiteral("Portrait"));
  // A portrait paper: a box 3255 twips high.
  EXPECT_EQ(dialog_->picPrinter->height(), 217);
  // The page is the paper's size, so the picture fills the box.
  EXPECT_NEAR(dialog_->picPrinter->picturePixels().width(), dialog_->picPrinter->width(), 1);

  const QImage preview = dialog_->picPrinter->grab().toImage();
  // Pixels darker than grey 160 count as ink; more than 20 shows the records were actually drawn
  // in the miniature.
  int ink = 0;
  for (int y = 0; y < preview.height(); ++y)
    for (int x = 0; x < preview.width(); ++x) ink += qGray(preview.pixel(x, y)) < 160;
  EXPECT_GT(ink, 20);  // the miniature page shows its records
  EXPECT_TRUE(messages_.isEmpty());
}

// Selecting row 2 makes page index 2 the current page; Command1 prints only that page, so the PDF
// has one page with the third page's text.
TEST_F(PrintSetup, ClickingAPageShowsItAndPrintCurPagePrintsOnlyThatPage) {
  dialog_->List1->setCurrentRow(2);
  EXPECT_EQ(dialog_->ExportPage(), 2);
  QTest::mouseClick(dialog_->Command1, Qt::LeftButton);
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  EXPECT_EQ(print::testing::pdfInfo(pdf()).pages, 1);
  const QString text = print::testing::runProgram(QStringLiteral("pdftotext"), {pdf(), QStringLiteral("-")});
  EXPECT_TRUE(text.contains(QLatin1String("Third")));
  EXPECT_FALSE(text.contains(QLatin1String("Second")));
}

// With page 2 unticked, Command2 prints pages 1 and 3 in list order, so "Fixture" comes before
// "Third".
TEST_F(PrintSetup, MultiPagePrintPrintsTheTickedPagesInOrder) {
  dialog_->List1->item(1)->setCheckState(Qt::Unchecked);
  QTest::mouseClick(dialog_->Command2, Qt::LeftButton);
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  EXPECT_EQ(print::testing::pdfInfo(pdf()).pages, 2);
  const QString text = print::testing::runProgram(QStringLiteral("pdftotext"), {pdf(), QStringLiteral("-")});
  EXPECT_FALSE(text.contains(QLatin1String("Second")));
  EXPECT_GT(text.indexOf(QLatin1String("Third")), text.indexOf(QLatin1String("Fixture")));
}

TEST_F(PrintSetup, APrintedPdfReadsBackIdeographsThatShareGlyphsWithRadicals) {
  const QString written = QStringLiteral("一 民 人 方 行 高");
  // The dialog and page output are torn down first and rebuilt after the row is added, so the
  // printed page is built from the changed document.
  dialog_.reset();
  pages_.reset();
  {
    db::Recordset mem(*db_, cantivo::document::memTable());
    compositor::testing::addRow(mem, {.page = 2, .layer = 2, .y = 6300, .h = 6800, .text = written.toStdString(),
                                      .font = "Noto Sans CJK SC", .size = 16});
  }
  pages_ = std::make_unique<output::DocumentPageOutput>(*db_, output::PageOutputOptions{"Liberation Sans", dir_.path()});
  dialog_ = std::make_unique<frmPrnSetup>(*pages_, *printer_, lang_);
  dialog_->List1->setCurrentRow(2);
  QTest::mouseClick(dialog_->Command1, Qt::LeftButton);
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  // -raw keeps the content's order, which keeps the spaces between the CJK characters so the line
  // matches as written.
  const QString text =
      print::testing::runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf(), QStringLiteral("-")});
  EXPECT_TRUE(text.split(QLatin1Char('\n')).contains(written)) << text.toStdString();
}

// With nothing ticked the job is accepted but no file is created, matching printPages on an empty
// list.
TEST_F(PrintSetup, NoTickedPageEndsAnEmptyJobAndCloses) {
  for (int i = 0; i < 3; ++i) dialog_->List1->item(i)->setCheckState(Qt::Unchecked);
  QTest::mouseClick(dialog_->Command2, Qt::LeftButton);
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
  EXPECT_FALSE(QFile::exists(pdf()));
}

// A PDF file that cannot be made is the file's fault, not the printer's.
TEST_F(PrintSetup, APdfFileThatCannotBeWrittenIsReportedAndTheDialogStaysOpen) {
  // The folder does not exist, so the PDF cannot be opened. The dialog must stay open and report
  // exactly one message.
  printer_->setOutputFileName(dir_.filePath("no/such/folder/out.pdf"));
  QTest::mouseClick(dialog_->Command2, Qt::LeftButton);
  EXPECT_NE(dialog_->result(), QDialog::Accepted);
  EXPECT_TRUE(dialog_->isVisible());
  EXPECT_EQ(messages_, QStringList{QStringLiteral("Msg_Tips/Err_FileOpened")});
}

// An empty output name makes a print click ask the chooser. An empty answer acts as a cancel and
// leaves the dialog open; a real path then prints the current page (index 0) there.
TEST_F(PrintSetup, APdfPrinterWithoutAFileAsksForOneAndACancelPrintsNothing) {
  printer_->setOutputFileName(QString());
  int asked = 0;
  QString answer;
  dialog_->setPdfPathChooser([&](QWidget*, const QString&) {
    ++asked;
    return answer;
  });
  QTest::mouseClick(dialog_->Command1, Qt::LeftButton);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(dialog_->isVisible());
  answer = dir_.filePath("chosen.pdf");
  QTest::mouseClick(dialog_->Command1, Qt::LeftButton);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(print::testing::pdfInfo(answer).pages, 1);
  EXPECT_EQ(dialog_->result(), QDialog::Accepted);
}

TEST_F(PrintSetup, FitAndCentreChangeThePreviewOfASmallerPage) {
  dialog_.reset();
  pages_.reset();
  db_.reset();
  // Pages of 5953 by 8419 twips are half of A4 in each direction.
  db_.emplace(output::testing::makeThreePageDocument(dir_.filePath("small.cvd"), dir_.path(), 5953, 8419));
  pages_ = std::make_unique<output::DocumentPageOutput>(*db_, output::PageOutputOptions{"Liberation Sans", dir_.path()});
  dialog_ = std::make_unique<frmPrnSetup>(*pages_, *printer_, lang_);
  const QRectF corner = dialog_->picPrinter->picturePixels();
  // Uncentred, the half page fills half the box's width from the top-left corner.
  EXPECT_NEAR(corner.width(), dialog_->picPrinter->width() / 2.0, 1);
  EXPECT_EQ(corner.topLeft(), QPointF(0, 0));
  // Centring shifts it by half the spare width: (1 - 1/2)/2 = a quarter of the box.
  dialog_->Check1[1]->setChecked(true);
  EXPECT_NEAR(dialog_->picPrinter->picturePixels().left(), dialog_->picPrinter->width() / 4.0, 1);
  // Fitting overrides centring: the page is scaled up to fill the box from its corner.
  dialog_->Check1[0]->setChecked(true);
  EXPECT_EQ(dialog_->picPrinter->picturePixels().topLeft(), QPointF(0, 0));
  EXPECT_NEAR(dialog_->picPrinter->picturePixels().width(), dialog_->picPrinter->width(), 1);
}

}  // namespace
}  // namespace cantivo::render::print_ui
