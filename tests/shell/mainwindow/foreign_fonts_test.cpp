// Documents written on another system name fonts this one has under other names ("Arial",
// "宋体"): records, line titles and bar numbers in them are all drawn, in the window, the
// print and the metafile, each in the installed family the name resolves to.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTimer>

#include <string>
#include <vector>

#include "document/schema/document_schema.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "render/print/pdf_support.h"
#include "render/print_ui/frm_prn_setup.h"
#include "shell/mainwindow/file_commands.h"
#include "shell/mainwindow/fixture_document.h"
#include "shell/mainwindow/window_fixture.h"
#include "support/page_ink.h"
#include "support/test_files.h"

namespace cantivo::shell {
namespace {

using test_support::InkBox;
using test_support::inkInBox;
using test_support::kPagePixels;
using test_support::metafilePage;

constexpr char kScore[] = "1 2 3 1 / 3 4 5 0 / 5 5 6 6 / 5 0 0 0 \"";

// A document's fonts: of the two text records, the two score lines' titles and the bar numbers.
struct Fonts {
  std::string latin;  // a text record, the first line's title and the bar numbers
  std::string han;    // a text record and the second line's title
};

// Each text record, each score line's last bars (a line that stops early leaves them empty) and
// each line title, right-aligned to the left of its line.
const InkBox kBoxes[] = {
    {"Latin text", 900, 600, 6000, 1400},        {"Han text", 6500, 600, 11000, 1400},
    {"first line's end", 7500, 2000, 11000, 3400}, {"second line's end", 7500, 4200, 11000, 5600},
    {"first title", 900, 2000, 3000, 3400},        {"second title", 900, 4200, 3000, 5600},
};

class ForeignFontsWindowTest : public testing::ShownWindowTest {
 protected:
  void SetUp() override {
    ShownWindowTest::SetUp();
    if (HasFatalFailure()) return;
    FileDialogs dialogs;
    dialogs.save = [this](const QString&, const QStringList&, int* filter, const QString&) {
      *filter = 2;  // enhanced metafile
      return savePath_;
    };
    dialogs.open = [](const QString&, const QStringList&) { return QString(); };
    setFileDialogs(*window_, dialogs);
  }

  // Two text records and two titled score lines with bar numbers on every bar.
  QString document(const QString& name, const Fonts& fonts) {
    const QString path = dir_.filePath(name);
    testing::copyDocumentTemplate(path);
    auto db = db::Database::open(path.toStdString());
    {
      db::Recordset mem(db, document::memTable());
      testing::addRecord(mem, {.layer = 0, .x = 900, .y = 600, .w = 6000, .h = 1400, .text = "Latin text",
                               .bak = "JJ", .font = fonts.latin});
      testing::addRecord(mem, {.layer = 0, .x = 6500, .y = 600, .w = 11000, .h = 1400,
                               .text = "\u6c11\u6b4c\u4e00\u9996", .bak = "JJ", .font = fonts.han});
      const std::pair<double, std::string> lines[] = {{2000, "Vln.%RN%\\" + fonts.latin},
                                                      {4200, "\u5c0f\u63d0\u7434\\" + fonts.han}};
      for (const auto& [top, title] : lines) {
        const std::int64_t id = testing::addRecord(mem, {.layer = 1, .x = 3000, .y = top, .w = 11000,
                                                         .h = top + 1400, .text = kScore, .note = true,
                                                         .font = "rododudarodo"});
        if (!mem.moveToKey(id)) {
          ADD_FAILURE() << "score line " << id << " not found";
          continue;
        }
        mem.edit();
        mem.set("exp", "0,1,,,,," + title + "\\12\\TTShow\\0\\0|,");
        mem.update();
      }
    }
    db::Recordset header(db, document::headerTable());
    QStringList sign(36);
    sign[27] = "1";  // a number at every line start
    sign[29] = "1";  // and on every bar
    sign[33] = "1";  // shown
    sign[34] = QString::fromStdString(fonts.latin);
    sign[35] = "10";
    header.edit();
    header.set("sign", (sign.join('|') + '|').toStdString());
    header.update();
    return path;
  }

  // Opens a document as the user does and shows its first page without the page frame, which
  // every load turns on, at zoom 1.
  void open(const QString& path) {
    ASSERT_TRUE(window_->openDocumentPath(path));
    window_->settings().showFrame = false;
    window_->setZoomFactor({1, 1});
    window_->optionsChanged();
  }

  QImage screen() {
    window_->showPage(0);
    return window_->pageImage().convertToFormat(QImage::Format_RGB32);
  }

  QImage metafile() {
    savePath_ = dir_.filePath("page.emf");
    EXPECT_TRUE(window_->commands().trigger(QStringLiteral("mnufilesaveasjp")));
    return metafilePage(savePath_);
  }

  // The print of the page shown, as a PDF when the machine has no printer; null with one.
  QImage print() {
    if (!QPrinterInfo::availablePrinters().isEmpty()) return {};
    const QString pdf = dir_.filePath("print.pdf");
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<render::print_ui::frmPrnSetup*>(QApplication::activeModalWidget());
      if (!dialog) return;
      dialog->setPdfPathChooser([&](QWidget*, const QString&) { return pdf; });
      dialog->Command1->click();
      if (dialog->isVisible()) dialog->reject();
    });
    EXPECT_TRUE(window_->commands().trigger(QStringLiteral("mnuprintcurPage")));
    return render::print::testing::pdfPage(pdf, 1, dir_.filePath("print")).convertToFormat(QImage::Format_RGB32);
  }

  QString savePath_;
};

TEST_F(ForeignFontsWindowTest, RecordsTitlesAndBarNumbersInForeignFontsAreDrawnInEveryOutput) {
  // The same document in the installed families the foreign names resolve to.
  ASSERT_NO_FATAL_FAILURE(open(document("installed.cvd", {"Liberation Sans", "Noto Sans CJK SC"})));
  const QImage installed = screen();
  ASSERT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();

  ASSERT_NO_FATAL_FAILURE(open(document("foreign.cvd", {"Arial", "\u5b8b\u4f53"})));
  const QImage shown = screen();
  std::vector<std::pair<const char*, QImage>> outputs{{"window", shown}, {"metafile", metafile()}};
  if (const QImage printed = print(); !printed.isNull()) outputs.emplace_back("print", printed);
  for (const auto& [output, page] : outputs) {
    ASSERT_EQ(page.size(), kPagePixels) << output;
    for (const InkBox& box : kBoxes) EXPECT_GT(inkInBox(page, box), 30) << output << ": " << box.what;
  }
  // Titles and bar numbers take the very faces of the installed names, in the same places.
  // "Arial" is not installed under its name: the font check said so and gave its record the
  // system font. "宋体" is a name the program itself stands in for.
  const QRect scoreLines(0, 1800 / 15, kPagePixels.width(), 4000 / 15);
  EXPECT_EQ(shown.copy(scoreLines), installed.copy(scoreLines));
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].contains("Arial,")) << messages_[0].toStdString();
  EXPECT_FALSE(messages_[0].contains("\u5b8b\u4f53")) << messages_[0].toStdString();
}

}  // namespace
}  // namespace cantivo::shell
