/*
 * A print setup dialog that lists every page of a document as a checkable row, shows the chosen
 * printer's name, paper size and orientation, and previews one page. The selected row sets
 * exportPage_. PrnPreVeiw then rereads the printer, lays out the preview box and picture with
 * print_layout, and hands that page's figures to PrintPreviewBox, which replays them scaled into
 * the picture. The two print buttons print the current page or the ticked pages with printPages,
 * or with printPdfFile when the output is a named PDF file, and close the dialog only when
 * printing succeeds. Errors go to message_ when it is set, otherwise to message boxes.
 */
#include "render/print_ui/frm_prn_setup.h"

#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>

#include <cmath>
#include <exception>

#include "core/code/rounding.h"
#include "core/lang/language_service.h"
#include "render/draw/drawing_context.h"
#include "render/draw/painter_target.h"
#include "render/page_output/document_page_output.h"
#include "render/print/pdf_file.h"
#include "render/print/print_job.h"
#include "render/print_ui/cls_print_dialog.h"
#include "widgets/dialogs/widget_captions.h"

namespace cantivo::render::print_ui {
namespace {

// 1440 twips per inch over 25.4 mm per inch is about 56.7.
constexpr double kTwipsPerMm = 56.7;
constexpr double kTwipsPerPixel = draw::DrawingContext::kTwipsPerPixel;

QRectF pixelsOf(const QRectF& twips) {
  return {twips.left() / kTwipsPerPixel, twips.top() / kTwipsPerPixel, twips.width() / kTwipsPerPixel,
          twips.height() / kTwipsPerPixel};
}

QLabel* label(QWidget* parent, const QString& key, const QRect& box) {
  auto* l = new QLabel(key, parent);
  l->setObjectName(key);
  l->setGeometry(box);
  return l;
}

// Rounded half to even; 16838 twips / 56.7 = 296.97 shows as 297.
QString millimetres(double twips) { return QString::number(qint64(textcode::roundHalfEven(twips / kTwipsPerMm))); }

}  // namespace

PrintPreviewBox::PrintPreviewBox(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("picPrinter")); }

void PrintPreviewBox::showPage(draw::FigureList figures, const QRectF& picturePixels, const QSizeF& pageTwips) {
  figures_ = std::move(figures);
  picture_ = picturePixels;
  page_ = pageTwips;
  update();
}

void PrintPreviewBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  // Until showPage has given a page and a picture, the box stays plain white.
  if (page_.width() <= 0 || page_.height() <= 0 || picture_.isEmpty()) return;
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setClipRect(picture_);
  // Figure coordinates are pixels of kTwipsPerPixel twips, so this scale makes the page's full
  // twip width and height fill the picture's widget pixels, and the translation then moves it to
  // the picture's corner.
  const QTransform mapping = QTransform::fromScale(picture_.width() * kTwipsPerPixel / page_.width(),
                                                   picture_.height() * kTwipsPerPixel / page_.height()) *
                             QTransform::fromTranslate(picture_.left(), picture_.top());
  draw::PainterTarget target(painter, mapping);
  figures_.replay(target);
}

frmPrnSetup::frmPrnSetup(output::DocumentPageOutput& pages, QPrinter& printer, const lang::LanguageService& lang,
                         QWidget* owner, MessageSink message)
    : QDialog(owner, Qt::Tool), pages_(pages), printer_(printer), lang_(lang), message_(std::move(message)) {
  setObjectName(QStringLiteral("frmPrnSetup"));
  setWindowTitle(QStringLiteral("PrintSetting"));
  setModal(true);
  // TwipsRect converts the twip layout into widget pixels.
  setFixedSize(dialogs::TwipsRect(0, 0, 6030, 5070).size());

  label(this, QStringLiteral("PrinterInfo"), dialogs::TwipsRect(120, 90, 2600, 255));
  for (int i = 0; i < 4; ++i) {
    Label1[size_t(i)] = new QLabel(this);
    Label1[size_t(i)]->setTextFormat(Qt::PlainText);  // language texts and the printer's name
    Label1[size_t(i)]->setObjectName(QStringLiteral("Label1_%1").arg(i));
    Label1[size_t(i)]->setGeometry(dialogs::TwipsRect(240, 400 + i * 270, 2520, 255));
  }
  cmdPrnSet = new QPushButton(QStringLiteral("printerSetting"), this);
  cmdPrnSet->setObjectName(QStringLiteral("cmdPrnSet"));
  cmdPrnSet->setGeometry(dialogs::TwipsRect(240, 1500, 2400, 360));
  label(this, QStringLiteral("Param"), dialogs::TwipsRect(120, 1950, 2600, 255));
  const QStringList checks{QStringLiteral("SuitPaper"), QStringLiteral("MidAlignPager")};
  for (int i = 0; i < 2; ++i) {
    Check1[size_t(i)] = new widgets::owCheck(this);
    Check1[size_t(i)]->setCaption(checks[i]);
    Check1[size_t(i)]->setObjectName(QStringLiteral("Check1_%1").arg(i));
    Check1[size_t(i)]->setGeometry(dialogs::TwipsRect(240, 2250 + i * 300, 2520, 285));
    // Toggling either box recomputes the preview with the new placement.
    connect(Check1[size_t(i)], &QAbstractButton::toggled, this, [this] { PrnPreVeiw(); });
  }
  label(this, QStringLiteral("SelPrintPaper"), dialogs::TwipsRect(120, 2900, 2600, 255));
  List1 = new QListWidget(this);
  List1->setObjectName(QStringLiteral("List1"));
  List1->setGeometry(dialogs::TwipsRect(240, 3180, 2520, 1200));
  connect(List1, &QListWidget::currentRowChanged, this, [this](int row) { listClicked(row); });

  label(this, QStringLiteral("PreVeiw"), dialogs::TwipsRect(2880, 90, 2895, 255));
  Image1 = new QFrame(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setFrameShape(QFrame::Box);
  // The frame is placed from kPreviewFrameTwips, the same rectangle previewBox centres the box in,
  // so the box sits centred in the drawn frame.
  Image1->setGeometry(pixelsOf(print::kPreviewFrameTwips).toRect());
  picPrinter = new PrintPreviewBox(this);

  Command2 = new QPushButton(QStringLiteral("MultiPagePrint"), this);
  Command2->setObjectName(QStringLiteral("Command2"));
  Command2->setGeometry(dialogs::TwipsRect(2880, 4140, 1380, 420));
  Command1 = new QPushButton(QStringLiteral("PrintCurPage"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command1->setGeometry(dialogs::TwipsRect(4395, 4140, 1380, 420));
  connect(Command1, &QPushButton::clicked, this, [this] { printCurrentPage(); });
  connect(Command2, &QPushButton::clicked, this, [this] { printTickedPages(); });
  connect(cmdPrnSet, &QPushButton::clicked, this, [this] { cmdPrnSetClick(); });

  // Load: every page listed and ticked, the first one shown.
  loading_ = true;
  // While the rows are added, loading_ makes listClicked ignore the row changes this may raise.
  const int count = pages_.pageCount();
  for (int n = 1; n <= count; ++n) {
    // Captions show 1-based page numbers; the row index, starting at 0, is the page index passed
    // to exportFigures.
    auto* item = new QListWidgetItem(lang_.GetLangText(QStringLiteral("Cap_PageNum")).replace(QLatin1String("[VAL]"), QString::number(n)), List1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
  }
  loading_ = false;
  // Selecting row 0 may raise no change signal if it is already current, so the preview is drawn
  // explicitly below.
  List1->setCurrentRow(0);
  dialogs::ApplyLangToForm(*this, lang_);
  PrnPreVeiw();
}

void frmPrnSetup::listClicked(int row) {
  // Row -1 means no current row and leaves the shown page unchanged.
  if (loading_ || row < 0) return;
  exportPage_ = row;
  PrnPreVeiw();
}

print::PrintPlacement frmPrnSetup::placement() const {
  // Check1[0] is SuitPaper and Check1[1] MidAlignPager, matching the field order of
  // PrintPlacement.
  return {Check1[0]->isChecked(), Check1[1]->isChecked()};
}

std::vector<int> frmPrnSetup::tickedPages() const {
  std::vector<int> ticked;
  for (int i = 0; i < List1->count(); ++i)
    if (List1->item(i)->checkState() == Qt::Checked) ticked.push_back(i);
  return ticked;
}

void frmPrnSetup::GetPrnStat() {
  const QSizeF paper = print::paperTwips(printer_);
  QString device = printer_.printerName();
  // A PDF printer has no printer name, so it is shown as "PDF".
  if (device.isEmpty() && printer_.outputFormat() == QPrinter::PdfFormat) device = QStringLiteral("PDF");
  Label1[0]->setText(lang_.GetLangText(QStringLiteral("Cap_Printer")) + device);
  Label1[1]->setText(lang_.GetLangText(QStringLiteral("Cap_Height")) + millimetres(paper.height()) +
                     lang_.GetLangText(QStringLiteral("mm")));
  Label1[2]->setText(lang_.GetLangText(QStringLiteral("Cap_Width")) + millimetres(paper.width()) +
                     lang_.GetLangText(QStringLiteral("mm")));
  Label1[3]->setText(lang_.GetLangText(printer_.pageLayout().orientation() == QPageLayout::Portrait
                                           ? QStringLiteral("Cap_VerDir")
                                           : QStringLiteral("Cap_HorDir")));
}

void frmPrnSetup::PrnPreVeiw() {
  try {
    GetPrnStat();
    const QSizeF paper = print::paperTwips(printer_);
    const QRectF box = print::previewBox(paper);
    picPrinter->setGeometry(pixelsOf(box).toRect());
    const QRectF picture = print::previewPicture(box.size(), paper, pages_.pageTwips(), placement());
    picPrinter->showPage(pages_.exportFigures(exportPage_), pixelsOf(picture), pages_.pageTwips());
  } catch (const std::exception&) {
    printerError();
  }
}

void frmPrnSetup::printerError() {
  if (message_) {
    message_(QStringLiteral("Err_PrinterNotReady"), QStringLiteral("Err_PrinterErrTips"));
    return;
  }
  dialogs::plainMessage(this, QMessageBox::Warning, lang_.GetLangText(QStringLiteral("Err_PrinterNotReady")),
                       lang_.GetLangText(QStringLiteral("Err_PrinterErrTips")));
}

bool frmPrnSetup::readyToPrint() {
  // Only PDF output without a file name needs a path. choosePdfPath_, when set, replaces the save
  // dialog, and proposed_pdf_ is the suggested path.
  if (printer_.outputFormat() != QPrinter::PdfFormat || !printer_.outputFileName().isEmpty()) return true;
  const QString path = choosePdfPath_ ? choosePdfPath_(this, proposed_pdf_)
                                      : QFileDialog::getSaveFileName(this, QString(), proposed_pdf_,
                                                                     QStringLiteral("PDF(*.pdf)"));
  // A cancelled choice prints nothing and leaves the printer and the dialog as they were.
  if (path.isEmpty()) return false;
  printer_.setOutputFileName(path);
  return true;
}

bool frmPrnSetup::print(const std::vector<int>& pages) {
  // Full-page mode makes the painter's origin the sheet's corner, matching the twips measured from
  // it.
  printer_.setFullPage(true);
  // Both output paths run this job; each page's figures are exported only when printPages reaches
  // that page.
  const auto job = [&](QPrinter& printer) {
    return print::printPages(printer, pages, pages_.pageTwips(), placement(),
                             [this](int page) { return pages_.exportFigures(page); });
  };
  if (printer_.outputFormat() == QPrinter::PdfFormat && !printer_.outputFileName().isEmpty()) {
    const print::PdfFileResult written = print::printPdfFile(printer_, printer_.outputFileName(), job);
    if (written.ok) return true;
    qWarning("cantivo: the PDF was not written: %s", qPrintable(written.error));
    // kNone means the file was not at fault, so the job itself failed; any other failure names a
    // file problem.
    if (written.failure == platform::WriteFailure::kNone) printerError();
    else fileError(written.failure);
    return false;
  }
  const print::PrintJobResult result = job(printer_);
  if (!result.ok) {
    qWarning("cantivo: printing stopped after %d pages: %s", result.pagesPrinted, qPrintable(result.error));
    printerError();
    return false;
  }
  return true;
}

void frmPrnSetup::fileError(platform::WriteFailure failure) {
  // Any failure other than disk full, read-only or hard-linked is reported as the file being open
  // elsewhere.
  const QString key = failure == platform::WriteFailure::kDiskFull   ? QStringLiteral("Err_DiskFull")
                      : failure == platform::WriteFailure::kReadOnly ? QStringLiteral("Err_FileReadOnly")
                      : failure == platform::WriteFailure::kHardLinked ? QStringLiteral("Err_FileHardLinked")
                                                                       : QStringLiteral("Err_FileOpened");
  if (message_) {
    message_(QStringLiteral("Msg_Tips"), key);
    return;
  }
  // The output file's name is appended to the message so the user sees which file failed.
  QMessageBox::warning(this, lang_.GetLangText(QStringLiteral("Msg_Tips")),
                       lang_.GetLangText(key) + printer_.outputFileName());
}

void frmPrnSetup::printCurrentPage() {
  if (!readyToPrint()) return;
  // The dialog closes only when the page was printed; on failure it stays open for another try.
  if (print({exportPage_})) accept();
}

void frmPrnSetup::printTickedPages() {
  const std::vector<int> ticked = tickedPages();
  if (ticked.empty()) {
    // With nothing ticked, the dialog closes as accepted without asking for a PDF path or
    // printing.
    accept();  // an empty job
    return;
  }
  if (!readyToPrint()) return;
  if (print(ticked)) accept();
}

void frmPrnSetup::cmdPrnSetClick() {
  try {
    clsPrintDialog dialog;
    // These flags turn off selection and turn on the page-number fields; ShowPrinter still offers
    // printing to a file. The range is pinned to the single page 1.
    dialog.flags = kPrinterSettingFlags;
    dialog.range.setMin(1);
    dialog.range.setFromPage(1);
    dialog.range.setToPage(1);
    dialog.range.setMax(1);
    // On OK the printer's paper or orientation may have changed, so the labels and preview are
    // redrawn.
    if (dialog.ShowPrinter(printer_, this)) PrnPreVeiw();
  } catch (const std::exception&) {
    printerError();
  }
}

}  // namespace cantivo::render::print_ui
