#include "shell/mainwindow/file_commands.h"

#include <QAction>
#include <QDockWidget>
#include <QPointer>
#include <QPrinter>
#include <QStatusBar>
#include <QToolBar>

#include <exception>
#include <memory>
#include <utility>

#include "document/tabstrip/tab_strip.h"
#include "platform/files/program_folder.h"
#include "render/page_output/document_page_output.h"
#include "render/print_ui/frm_prn_setup.h"
#include "shell/mainlayout/panels.h"
#include "shell/mainwindow/frm_main.h"

namespace cantivo::shell {
namespace {

const QString kFileMenu = QStringLiteral("mnufile");
const QString kExit = QStringLiteral("mnufileexit");

// State of the File menu that lives as long as the window: the current printer and the
// windows hidden while the print preview is shown.
class FileMenu : public QObject {
 public:
  explicit FileMenu(frmmain& window) : QObject(&window), window_(window) {}

  render::output::DocumentPageOutput* pageOutput() {
    db::Database* doc = window_.workingCopy();
    if (!doc) return nullptr;
    output_ = std::make_unique<render::output::DocumentPageOutput>(
        *doc, render::output::PageOutputOptions{
                  window_.language().GetLangText(QStringLiteral("SysFont")).toStdString(),
                  platform::programFolder()});
    return output_.get();
  }

  void print() {
    if (!static_cast<document::DocumentView&>(window_).DoTxttemp()) return;
    try {
      render::output::DocumentPageOutput* pages = pageOutput();
      if (!pages) return;
      render::print_ui::frmPrnSetup dialog(*pages, printer(), window_.language(), &window_);
      dialog.exec();
    } catch (const std::exception& e) {
      window_.reportError(QStringLiteral("Err_PrinterNotReady"), QString(), QString::fromLocal8Bit(e.what()));
    }
    output_.reset();
  }

  bool previewShown() const { return previewBar_ && !previewBar_->isHidden(); }

  // Print preview: the page alone with a zoom bar; the tool windows, the tool bar, the tab
  // strip and the bottom bar are out of the way until it ends.
  void startPreview() {
    if (previewShown()) return;
    window_.StoreUseingToolBoxs();
    window_.HideAllToolBoxs();
    window_.setPanelVisible(Panel::kToolBar, false);
    window_.setPanelVisible(Panel::kDocTab, false);
    if (QWidget* bottom = window_.findChild<QWidget*>(QStringLiteral("picBottomBar"))) bottom->hide();
    if (!previewBar_) makePreviewBar();
    previewBar_->show();
    window_.chgForm();
    window_.Picture3Resize();
  }

  // Image button 4 of the preview.
  void endPreview() {
    if (!previewShown()) return;
    previewBar_->hide();
    if (QWidget* bottom = window_.findChild<QWidget*>(QStringLiteral("picBottomBar"))) bottom->show();
    window_.ShowToolBoxs();
    window_.chgForm();
  }

 private:
  void makePreviewBar() {
    previewBar_ = new QToolBar(&window_);
    previewBar_->setObjectName(QStringLiteral("previewBar"));
    previewBar_->setMovable(false);
    const lang::LanguageService& lang = window_.language();
    // Zooms about the middle of the page picture.
    auto middle = [this] {
      const TwipRect page = window_.pagePlace();
      return std::pair<double, double>(page.width / 2.0, page.height / 2.0);
    };
    QAction* in = previewBar_->addAction(lang.GetLangText(QStringLiteral("ZoomIn")));
    in->setObjectName(QStringLiteral("previewZoomIn"));
    connect(in, &QAction::triggered, this, [this, middle] {
      const auto [x, y] = middle();
      window_.ZoomIn(x, y);
    });
    QAction* out = previewBar_->addAction(lang.GetLangText(QStringLiteral("ZoomOut")));
    out->setObjectName(QStringLiteral("previewZoomOut"));
    connect(out, &QAction::triggered, this, [this, middle] {
      const auto [x, y] = middle();
      window_.ZoomOut(x, y);
    });
    QAction* end = previewBar_->addAction(lang.GetLangText(QStringLiteral("Exit")));
    end->setObjectName(QStringLiteral("endPreview"));
    connect(end, &QAction::triggered, this, [this] { endPreview(); });
    window_.addToolBar(Qt::TopToolBarArea, previewBar_);
  }

  QPrinter& printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
  }

  frmmain& window_;
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<render::output::DocumentPageOutput> output_;
  QPointer<QToolBar> previewBar_;
};

}  // namespace

void addFileCommands(frmmain& window) {
  auto* menu = new FileMenu(window);
  menu->setObjectName(QStringLiteral("fileMenu"));
  CommandTable& commands = window.commands();
  commands.add({.id = QStringLiteral("mnufileprintviwe"), .menu = kFileMenu, .captionKey = QStringLiteral("Preview..."),
                .handler = [menu] { menu->startPreview(); }, .separatorBefore = true});
  commands.add({.id = QStringLiteral("mnuprintcurPage"), .menu = kFileMenu, .captionKey = QStringLiteral("Print..."),
                .shortcut = QKeySequence(Qt::CTRL | Qt::Key_P), .handler = [menu] { menu->print(); }});
  commands.add({.id = kExit, .menu = kFileMenu, .captionKey = QStringLiteral("Exit(&X)"),
                .handler = [&window] { window.close(); }, .separatorBefore = true});
}

}  // namespace cantivo::shell
