#pragma once

#include <QDialog>
#include <QSizeF>

#include <array>
#include <functional>
#include <vector>

#include "render/draw/figure_list.h"
#include "platform/files/atomic_file.h"
#include "render/print/print_layout.h"
#include "widgets/owner_drawn/owner_drawn_mark.h"

class QFrame;
class QLabel;
class QListWidget;
class QPrinter;
class QPushButton;

namespace cantivo::lang {
class LanguageService;
}
namespace cantivo::render::output {
class DocumentPageOutput;
}

namespace cantivo::render::print_ui {

// The paper-shaped preview `picPrinter`: white, with the page's figures in the picture box.
class PrintPreviewBox : public QWidget {
  Q_OBJECT
 public:
  explicit PrintPreviewBox(QWidget* parent = nullptr);
  // The picture box in the widget's pixels and the page it shows.
  void showPage(draw::FigureList figures, const QRectF& picturePixels, const QSizeF& pageTwips);
  const QRectF& picturePixels() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  draw::FigureList figures_;
  QRectF picture_;
  QSizeF page_;
};

// The print dialog (caption "PrintSetting"): printer values, "SuitPaper" and "MidAlignPager",
// the page list with a tick box per page, a preview of the page chosen in the list, and the
// two print buttons. Pages are drawn through the document's own page output.
class frmPrnSetup : public QDialog {
  Q_OBJECT
 public:
  // Asks for the file a PDF printer writes when it has none, starting from the proposed
  // path; empty cancels.
  using PdfPathChooser = std::function<QString(QWidget* owner, const QString& proposed)>;
  // Shows a printer failure: a caption key and a text key.
  using MessageSink = std::function<void(const QString& captionKey, const QString& textKey)>;

  // A failure of the first preview, drawn here, already goes to `message` when one is given.
  frmPrnSetup(output::DocumentPageOutput& pages, QPrinter& printer, const lang::LanguageService& lang,
              QWidget* owner = nullptr, MessageSink message = {});

  void setPdfPathChooser(PdfPathChooser chooser) { choosePdfPath_ = std::move(chooser); }
  // The file proposed when printing to a file (the document's name beside it).
  void setProposedPdfPath(const QString& path) { proposed_pdf_ = path; }
  void setMessageSink(MessageSink sink) { message_ = std::move(sink); }

  // The page the preview shows and "PrintCurPage" prints.
  int ExportPage() const { return exportPage_; }

  void GetPrnStat();
  void PrnPreVeiw();
  // "PrintCurPage": prints the preview's page and closes; a failure keeps the dialog open.
  void printCurrentPage();
  // "MultiPagePrint": prints every ticked page in page order and closes.
  void printTickedPages();
  // "printerSetting": the system print dialog; on OK the preview follows the new printer.
  void cmdPrnSetClick();

  std::vector<int> tickedPages() const;
  print::PrintPlacement placement() const;

  std::array<QLabel*, 4> Label1{};
  QPushButton* cmdPrnSet = nullptr;
  std::array<widgets::owCheck*, 2> Check1{};
  QListWidget* List1 = nullptr;
  QFrame* Image1 = nullptr;
  PrintPreviewBox* picPrinter = nullptr;
  QPushButton* Command1 = nullptr;  // "PrintCurPage"
  QPushButton* Command2 = nullptr;  // "MultiPagePrint"

 private:
  void listClicked(int row);
  bool print(const std::vector<int>& pages);
  bool readyToPrint();
  void printerError();
  // The PDF file could not be written: the message says why.
  void fileError(platform::WriteFailure failure);

  output::DocumentPageOutput& pages_;
  QPrinter& printer_;
  const lang::LanguageService& lang_;
  int exportPage_ = 0;
  bool loading_ = false;
  PdfPathChooser choosePdfPath_;
  QString proposed_pdf_;
  MessageSink message_;
};

}  // namespace cantivo::render::print_ui
