// Prints, Save As pictures and metafiles and the picture copy show the page as the window shows
// it: a layer whose tick is off is missing from all of them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTimer>

#include "document/schema/document_schema.h"
#include "output_test_support.h"
#include "platform/db/recordset.h"
#include "render/page_output/area_clipboard.h"
#include "render/print/pdf_support.h"
#include "render/print_ui/frm_prn_setup.h"
#include "shell/mainwindow/file_commands.h"
#include "support/test_files.h"
#include "window_fixture.h"

namespace cantivo::shell {
namespace {

constexpr int kLyricLayer = 2;
const QSize kA4Pixels(794, 1123);

QImage rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

// The metafile drawn again through libemf2svg and the SVG renderer, on white. The SVG holds the
// header's bounds (the box of the ink); it goes back where they lie on the page.
QImage emfPicture(const QString& path, QSize size) {
  const QByteArray emf = test_support::readFile(path);
  if (emf.size() < 24) return {};
  const auto i32 = [&](int at) {
    return qint32(quint8(emf[at]) | quint8(emf[at + 1]) << 8 | quint8(emf[at + 2]) << 16 | quint32(quint8(emf[at + 3])) << 24);
  };
  const QString svg = render::output::testing::emfToSvg(emf);
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QSvgRenderer renderer(svg.toUtf8());
  if (!renderer.isValid()) return {};
  QPainter painter(&image);
  renderer.render(&painter, QRectF(QPointF(i32(8), i32(12)), QSizeF(renderer.defaultSize())));
  return image;
}

int inkPixels(const QImage& image) {
  int ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ink += qGray(image.pixel(x, y)) < 160;
  return ink;
}

class PageOutputViewTest : public testing::ThreePageWindowTest {
 protected:
  void SetUp() override {
    ThreePageWindowTest::SetUp();
    // A picture has no frame and draws thick curves: the screen is set to match.
    window_->settings().showFrame = false;
    window_->viewOptions().thickCurves = true;
    window_->setZoomFactor({1, 1});
    window_->optionsChanged();
    FileDialogs dialogs;
    dialogs.save = [this](const QString&, const QStringList&, int* filter, const QString&) {
      *filter = nextFilter_;
      return nextPath_;
    };
    dialogs.open = [](const QString&, const QStringList&) { return QString(); };
    setFileDialogs(*window_, dialogs);
  }
  // The lyric layer's tick in the tool box, and the page the window shows then.
  QImage screen(bool lyricsShown) {
    auto* layers = window_->findChild<QListWidget*>("lstlayer");
    EXPECT_NE(layers, nullptr);
    if (!layers) return {};
    layers->item(kLyricLayer)->setCheckState(lyricsShown ? Qt::Checked : Qt::Unchecked);
    EXPECT_EQ(window_->viewOptions().layerShown[kLyricLayer], lyricsShown);
    window_->showPage(0);
    return rgb(window_->pageImage());
  }
  QString saveAs(int filter, const char* name) {
    nextFilter_ = filter;
    nextPath_ = dir_.filePath(QLatin1String(name));
    EXPECT_TRUE(window_->commands().trigger(QStringLiteral("mnufilesaveasjp")));
    return nextPath_;
  }
  // The print dialog that opens next previews the page at row of its list, and is closed.
  static void previewNextPrintDialogPage(int row) {
    QTimer::singleShot(0, [row] {
      auto* dialog = qobject_cast<render::print_ui::frmPrnSetup*>(QApplication::activeModalWidget());
      if (!dialog) return;
      dialog->List1->setCurrentRow(row);
      dialog->reject();
    });
  }
  std::int64_t firstRecordOfLayer(int layer) {
    db::Recordset mem(*window_->workingCopy(), document::memTable(),
                      db::Query().where("p", db::Op::kEq, 0).where("t", db::Op::kEq, layer).orderBy("y"));
    for (; !mem.eof(); mem.moveNext())
      if (mem.value("bak").toText() != "BC") return mem.value("bh").toInt();
    return -1;
  }

  int nextFilter_ = 1;
  QString nextPath_;
};

TEST_F(PageOutputViewTest, SavedPicturesAreTheScreensPageWithTheHiddenLayerLeftOut) {
  const QImage shown = screen(true);
  const QImage hidden = screen(false);
  ASSERT_EQ(hidden.size(), kA4Pixels);
  ASSERT_NE(shown, hidden) << "the lyrics are on the page";
  for (const auto& [filter, name] : {std::pair{5, "page.png"}, std::pair{3, "page.bmp"}}) {
    const QImage saved = rgb(QImage(saveAs(filter, name)));
    ASSERT_EQ(saved.size(), kA4Pixels) << name;
    EXPECT_EQ(saved, hidden) << name << ": pixel for pixel the screen's page";
  }
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
}

// A metafile and a print come back through another renderer: compared by cells of 8 x 8 pixels,
// each must be the hidden-layer page, and far from the page that shows the layer.
TEST_F(PageOutputViewTest, MetafileAndPrintLeaveTheHiddenLayerOut) {
  const QImage shown = screen(true);
  const QImage hidden = screen(false);
  const int layerWeight = render::print::testing::cellDifference(shown, hidden);
  ASSERT_GT(layerWeight, 40);

  std::vector<std::pair<const char*, QImage>> outputs;
  outputs.emplace_back("metafile", emfPicture(saveAs(2, "page.emf"), kA4Pixels));
  if (QPrinterInfo::availablePrinters().isEmpty()) {
    // Without a system printer the print goes to a PDF file, asked for by the dialog.
    const QString pdf = dir_.filePath("print.pdf");
    bool asked = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<render::print_ui::frmPrnSetup*>(QApplication::activeModalWidget());
      if (!dialog) return;
      dialog->setPdfPathChooser([&](QWidget*, const QString&) {
        asked = true;
        return pdf;
      });
      dialog->Command1->click();
      if (dialog->isVisible()) dialog->reject();
    });
    ASSERT_TRUE(window_->commands().trigger(QStringLiteral("mnuprintcurPage")));
    ASSERT_TRUE(asked);
    outputs.emplace_back("print", rgb(render::print::testing::pdfPage(pdf, 1, dir_.filePath("print"))));
  }
  for (const auto& [what, picture] : outputs) {
    ASSERT_FALSE(picture.isNull()) << what;
    EXPECT_LT(render::print::testing::cellDifference(picture, hidden), layerWeight / 3) << what;
    EXPECT_GT(render::print::testing::cellDifference(picture, shown), layerWeight / 2) << what;
  }
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
}

TEST_F(PageOutputViewTest, ThePictureCopyOfASelectedRecordFollowsItsLayersTick) {
  const std::int64_t lyric = firstRecordOfLayer(kLyricLayer);
  ASSERT_GE(lyric, 0);
  {
    db::Recordset row(*window_->workingCopy(), document::memTable(), db::Query().where("bh", db::Op::kEq, lyric));
    window_->editing().selection().ToggleSelRec(lyric, float(row.value("x").toDouble()), float(row.value("y").toDouble()),
                                                float(row.value("w").toDouble()), float(row.value("h").toDouble()), 0);
  }
  for (const bool lyricsShown : {true, false}) {
    screen(lyricsShown);
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(window_->commands().trigger(QStringLiteral("mnueditcopy2cb")));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    const QImage png = QImage::fromData(data->data(render::output::kPngMimeType), "PNG");
    ASSERT_FALSE(png.isNull());
    if (lyricsShown)
      EXPECT_GT(inkPixels(png), 20);
    else
      EXPECT_EQ(inkPixels(png), 0) << "a record of a hidden layer is not drawn";
  }
}

// A page printed before the window showed it engraves its bar numbers with its own bar-count
// record (font, size, box), as the screen does; the list it leaves in the working copy is the
// one the screen draws.
TEST_F(PageOutputViewTest, APagePreviewedBeforeItWasShownNumbersItsBarsAsTheScreenDoes) {
  window_->settings().showsBarCount = true;
  window_->optionsChanged();
  db::Database& file = *window_->workingCopy();
  {
    // Page 2's bar-count record: another font and size, numbers in boxes.
    db::Recordset bars(file, document::memTable(),
                       db::Query().where("p", db::Op::kEq, 1).where("bak", db::Op::kEq, "BC"));
    ASSERT_FALSE(bars.eof());
    bars.edit();
    bars.set("fn", "Liberation Serif");
    bars.set("fs", 13.0);
    bars.set("datap", "2,-1,1,");
    bars.update();
  }
  const auto scoreList = [&] {
    db::Recordset row(file, document::memTable(),
                      db::Query().where("p", db::Op::kEq, 1).where("note", db::Op::kEq, true));
    return QString::fromStdString(row.value("draw").toText());
  };
  ASSERT_TRUE(scoreList().isEmpty()) << "page 2 was not drawn yet";
  // The print dialog's preview of page 2.
  previewNextPrintDialogPage(1);
  ASSERT_TRUE(window_->commands().trigger(QStringLiteral("mnuprintcurPage")));
  const QString printed = scoreList();
  ASSERT_FALSE(printed.isEmpty());

  // The screen lays the line out afresh.
  {
    db::Recordset row(file, document::memTable(),
                      db::Query().where("p", db::Op::kEq, 1).where("note", db::Op::kEq, true));
    row.edit();
    row.set("draw", db::Value());
    row.update();
  }
  window_->showPage(1);
  const QString shown = scoreList();
  EXPECT_TRUE(shown.contains("<p>1<p>Liberation Serif<p>13<p>")) << "the record's font, size and box: " << shown.toStdString();
  EXPECT_EQ(printed, shown);
}

// The pen curves of a metafile (POLYBEZIER and POLYBEZIER16): a slur drawn as a curve. A flat
// link line is a filled path.
int emfPenCurves(const QString& path) {
  const QByteArray emf = test_support::readFile(path);
  const auto u32 = [&](qsizetype at) {
    return quint32(quint8(emf[at])) | quint32(quint8(emf[at + 1])) << 8 | quint32(quint8(emf[at + 2])) << 16 |
           quint32(quint8(emf[at + 3])) << 24;
  };
  int curves = 0;
  for (qsizetype at = 0; at + 8 <= emf.size();) {
    const quint32 type = u32(at);
    const quint32 size = u32(at + 4);
    if (size < 8) break;
    curves += type == 2 || type == 85;
    at += size;
  }
  return curves;
}

// A wide slur is flat on the page and curved in a metafile (Arc2Flat), whichever of the two
// drew the page first: the page's cached lists never carry one into the other.
TEST_F(PageOutputViewTest, AWideSlurIsFlatOnThePageAndCurvedInAMetafileWhicheverCameFirst) {
  db::Database& file = *window_->workingCopy();
  const auto scoreList = [&](int page) {
    db::Recordset row(file, document::memTable(),
                      db::Query().where("p", db::Op::kEq, page).where("note", db::Op::kEq, true));
    return QString::fromStdString(row.value("draw").toText());
  };
  for (const int page : {1, 2}) {
    db::Recordset row(file, document::memTable(),
                      db::Query().where("p", db::Op::kEq, page).where("note", db::Op::kEq, true));
    ASSERT_FALSE(row.eof());
    row.edit();
    row.set("datap", "Z1 2 3 V4 / 1 7 0 0 \"");
    row.set("draw", db::Value());
    row.update();
  }
  ASSERT_TRUE(window_->settings().arc2Flat);
  auto* pages = window_->findChild<QListWidget*>("lstpage");
  ASSERT_NE(pages, nullptr);
  const auto flatOnly = [](const QString& list) {
    return list.contains(QLatin1String("FNLL<p>")) && !list.contains(QLatin1String("DB<p>"));
  };

  // Page 2 shown, then saved as a metafile.
  pages->setCurrentRow(1);
  ASSERT_EQ(window_->pageIndex(), 1);
  EXPECT_TRUE(flatOnly(scoreList(1))) << scoreList(1).toStdString();
  EXPECT_GT(emfPenCurves(saveAs(2, "shown first.emf")), 0) << "the exported slur is curved";
  EXPECT_TRUE(flatOnly(scoreList(1)));

  // Page 3 previewed for print, then shown.
  previewNextPrintDialogPage(2);
  ASSERT_TRUE(window_->commands().trigger(QStringLiteral("mnuprintcurPage")));
  EXPECT_FALSE(scoreList(2).contains(QLatin1String("DB<p>"))) << "no curve is kept for the page";
  pages->setCurrentRow(2);
  ASSERT_EQ(window_->pageIndex(), 2);
  EXPECT_TRUE(flatOnly(scoreList(2))) << scoreList(2).toStdString();
  EXPECT_GT(emfPenCurves(saveAs(2, "printed first.emf")), 0);
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
}

}  // namespace
}  // namespace cantivo::shell
