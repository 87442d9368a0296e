#include "shell/mainwindow/file_commands.h"

#include <QAction>
#include <QDockWidget>
#include <QPointer>
#include <QPrinter>
#include <QStatusBar>
#include <QToolBar>

#include <exception>
#include <memory>
#include <vector>

#include "document/tabstrip/tab_strip.h"
#include "platform/files/program_folder.h"
#include "render/page_output/document_page_output.h"
#include "render/print_ui/frm_prn_setup.h"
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

  bool previewShown() const { return previewBar_ && previewBar_->isVisible(); }

  // Print preview: the page alone, every bar and tool window out of the way until it ends.
  void startPreview() {
    if (previewShown()) return;
    hidden_.clear();
    auto hide = [this](QWidget* w) {
      if (w && w->isVisible()) {
        hidden_.push_back(w);
        w->hide();
      }
    };
    for (QToolBar* bar : window_.findChildren<QToolBar*>()) hide(bar);
    for (QDockWidget* dock : window_.findChildren<QDockWidget*>()) hide(dock);
    hide(window_.tabStrip());
    hide(window_.statusBar());
    if (!previewBar_) {
      previewBar_ = new QToolBar(&window_);
      previewBar_->setObjectName(QStringLiteral("previewBar"));
      previewBar_->setMovable(false);
      QAction* end = previewBar_->addAction(window_.language().GetLangText(QStringLiteral("Exit")));
      end->setObjectName(QStringLiteral("endPreview"));
      connect(end, &QAction::triggered, this, [this] { endPreview(); });
      window_.addToolBar(Qt::TopToolBarArea, previewBar_);
    }
    previewBar_->show();
  }

  void endPreview() {
    if (!previewShown()) return;
    previewBar_->hide();
    for (const QPointer<QWidget>& w : hidden_)
      if (w) w->show();
    hidden_.clear();
  }

 private:
  QPrinter& printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
  }

  frmmain& window_;
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<render::output::DocumentPageOutput> output_;
  QPointer<QToolBar> previewBar_;
  std::vector<QPointer<QWidget>> hidden_;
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
