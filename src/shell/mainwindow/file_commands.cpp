/*
 * Builds the File menu's commands and the state behind them. addFileCommands creates one FileMenu
 * object, parented to the window and named "fileMenu", and registers each command with a handler
 * that calls into it; the free functions at the end find that object again by name to swap its
 * dialogs, open text scores or download. New, Open, Save, Save As, Close and Print first pass the
 * editor gate, so text pending in the inline editor is settled before documents change. Printing
 * and page export build a DocumentPageOutput over the working copy on demand and drop it after
 * each use, while the printer, busy panel and preview bar are made on first need and then kept.
 */
#include "shell/mainwindow/file_commands.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLayout>
#include <QPointer>
#include <QPrinter>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUrlQuery>

#include <cmath>
#include <exception>
#include <memory>
#include <QRegularExpression>
#include <utility>

#include "core/lang/main_texts.h"
#include "document/file_menu/file_names.h"
#include "document/properties/document_properties.h"
#include "document/file_menu/text_score.h"
#include "document/options/document_options.h"
#include "document/schema/document_schema.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/files/program_folder.h"
#include "render/page_output/document_page_output.h"
#include "render/page_output/picture_save.h"
#include "render/print_ui/frm_prn_setup.h"
#include "shell/mainlayout/panels.h"
#include "shell/mainwindow/compositor_renderer.h"
#include "shell/mainwindow/frm_main.h"
#include "document/tabstrip/tab_strip.h"
#include "shell/mainwindow/desk_top.h"
#include "shell/mainwindow/page_editing.h"
#include "shell/online/online_services.h"
#include "shell/startup/online_settings.h"
#include "widgets/busy/busy_panel.h"

namespace cantivo::shell {
namespace {

// Menu id shared by every command added below; it matches the id the window passes to addMenu, so
// the commands land in the File menu.
const QString kFileMenu = QStringLiteral("mnufile");
const QString kExit = QStringLiteral("mnufileexit");

// QFileDialog takes several name filters as one string separated by ";;".
QString joinedFilters(const QStringList& filters) { return filters.join(QStringLiteral(";;")); }

// The lambdas hold the window by reference; the FileMenu that keeps them is the window's child and
// is deleted with it.
FileDialogs systemFileDialogs(frmmain& window) {
  FileDialogs dialogs;
  dialogs.save = [&window](const QString& title, const QStringList& filters, int* filterIndex,
                           const QString& proposedName) {
    QFileDialog dialog(&window, title, proposedName, joinedFilters(filters));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The overwrite question is the program's own.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // filterIndex is 1-based: 1 selects filters[0]. A value of 0 or one past the list leaves the
    // dialog's own default filter.
    if (*filterIndex >= 1 && *filterIndex <= filters.size()) dialog.selectNameFilter(filters[*filterIndex - 1]);
    // Cancel, or an accept with no file, returns the empty string and leaves filterIndex as it
    // was. On accept the chosen filter is written back 1-based; a filter not in the list gives
    // indexOf -1, and so 0.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    *filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return dialog.selectedFiles().first();
  };
  dialogs.open = [&window](const QString& title, const QStringList& filters) {
    // No start folder is given, so the platform dialog picks one; cancelling yields an empty path.
    return QFileDialog::getOpenFileName(&window, title, QString(), joinedFilters(filters));
  };
  return dialogs;
}

// State of the File menu that lives as long as the window: the file dialogs, the current
// printer and the preview bar.
class FileMenu : public QObject {
 public:
  // Starts with the system dialogs; setDialogs can later replace them, for example with scripted
  // answers.
  explicit FileMenu(frmmain& window) : QObject(&window), window_(window), dialogs_(systemFileDialogs(window)) {}

  void setDialogs(FileDialogs dialogs) { dialogs_ = std::move(dialogs); }

  // The inline editor's DoTxttemp decides whether a command may go on; each caller returns at once
  // on false.
  bool gate() { return window_.editing().DoTxttemp(); }

  // New: an untitled document from the template with the language's placeholder title.
  void newDocument() {
    if (!gate()) return;
    // A failed new document stops here, before the title, the properties dialog or the page frame
    // are touched.
    if (!window_.documents().newDocument()) return;
    window_.untitledShown();
    window_.showDocumentProperties();
    setNewPageFrame();
  }

  void open() {
    if (!gate()) return;
    // The tool bar ignores its buttons until the open has ended, however it ends.
    window_.OpenDialogActive = true;
    // The guard clears the flag on every exit below, including the early returns for a cancelled
    // dialog or a missing file.
    const auto done = qScopeGuard([this] { window_.OpenDialogActive = false; });
    const lang::LanguageService& lang = window_.language();
    const QString path = dialogs_.open(lang.GetLangText(QStringLiteral("Msg_Open")),
                                       {lang.GetLangText(QStringLiteral("Msg_AllFile")) + QStringLiteral("(*.cvd)")});
    if (path.isEmpty()) return;
    // A path that names a folder, or a file gone since the dialog closed, is reported here and
    // never reaches the loader.
    if (!QFileInfo(path).isFile()) {
      window_.reportError(QStringLiteral("Err_FileNotExist"), path, QString());
      return;
    }
    window_.openDocumentPath(path);
  }

  void save() {
    if (!gate()) return;
    document::OpenDocuments& docs = window_.documents();
    const int index = docs.CurrentDocIndex();
    // Between adding a tab and switching to it there can be no valid current index; Save then does
    // nothing.
    if (index < 0 || index >= docs.count()) return;
    // An untitled document has no path to save to, so Save falls through to the Save As dialog
    // without a second gate.
    if (docs.entries()[size_t(index)].untitled) {
      saveAsChosen();
      return;
    }
    docs.Save();
  }

  void saveAs() {
    if (!gate()) return;
    saveAsChosen();
  }

  // which is 0 for Close (the current document) and 1 for Close All, as the commands registered
  // below pass it.
  void close(int which) {
    if (!gate()) return;
    // Close All leaves one new untitled document, titled as New titles one.
    if (window_.documents().mnufileclose(which) && which == 1) window_.untitledShown();
  }

  // A document made from a text form, opened in a new untitled tab.
  bool openText(const QString& text, bool interactive, QString* error) {
    // QTemporaryDir removes its folder when this function returns, so the made document must be
    // opened from it before then.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
      if (error) *error = scratch.errorString();
      return false;
    }
    const QString made = scratch.filePath(QStringLiteral("score.cvd"));
    // The text form is turned into a document using the template file in the program folder; on
    // failure the reason is left in error.
    if (!document::makeDocumentFromText(text, platform::programPath(QStringLiteral("data.dat")), made, error))
      return false;
    return window_.documents().openUntitledFrom(made, interactive);
  }

  bool openTextScoreFile(const QString& path, bool interactive) {
    // A file that yields no text form returns false with no message and no warning.
    const std::optional<QString> text = document::ReadTextScoreFile(path);
    if (!text) return false;
    QString error;
    if (!openText(*text, interactive, &error)) {
      // An empty error means the open itself refused; only a reason from making the document is
      // worth a warning line.
      if (!error.isEmpty()) qWarning("cantivo: %s not opened: %s", qPrintable(path), qPrintable(error));
      return false;
    }
    return true;
  }

  bool download(const QString& address) {
    // The settings file is read afresh on each download, so a changed library address takes effect
    // without a restart.
    const OnlineSettings online = readOnlineSettings(platform::programPath(QLatin1String(kOnlineSettingsFile)));
    QUrl url(address);
    QString why;
    bool opened = false;
    // Only addresses inside the configured service are fetched; anything else fails at once with
    // the address as the reason.
    if (!withinService(url, online)) {
      why = QStringLiteral("not an address of the score library: ") + address;
    } else {
      QUrlQuery query(url);
      // The program version travels as the "Ver" query item alongside any items the address
      // already has.
      query.addQueryItem(QStringLiteral("Ver"), frmmain::VersionString());
      url.setQuery(query);
      // The fetch waits for its reply, so the busy message covers exactly that wait and is hidden
      // before the reply is examined.
      busy().ShowMsg(window_.language().GetLangText(QStringLiteral("Msg_DownLoading")));
      const platform::net::HttpReply reply = window_.online().fetch(url, online::ReplyKind::kScore);
      busy().HideMsg();
      if (!reply.ok()) {
        why = reply.error;
      } else if (const std::optional<QString> text = document::scoreTextOfReply(reply.body); !text) {
        why = QStringLiteral("the reply is no score");
      } else {
        opened = openText(*text, true, &why);
      }
    }
    // Every failure is logged with its reason first. If the settings say no library is online, the
    // user is told where the setting lives; any other failure shows the network error.
    if (!opened) {
      qWarning("cantivo: score not downloaded: %s", qPrintable(why));
      if (!online.online()) {
        window_.reportError(QStringLiteral("Err_NoOnlineLibrary"), window_.online().iniPath(), QString());
        return false;
      }
      window_.reportError(QStringLiteral("Err_NetworkError"), QString(), QString());
      return false;
    }
    // A downloaded score opens on its first page.
    window_.showPage(0);
    return true;
  }


  // Replaces any earlier output with one built over the current working copy; returns null when
  // there is none. Each caller resets output_ after use, so no output outlives the command that
  // made it.
  render::output::DocumentPageOutput* pageOutput() {
    db::Database* doc = window_.workingCopy();
    if (!doc) return nullptr;
    output_ = std::make_unique<render::output::DocumentPageOutput>(
        *doc, render::output::PageOutputOptions{
                  window_.languageFonts().SysFont.toStdString(),
                  platform::programFolder(), window_.settings(), window_.viewOptions().textAsCurves});
    // Pages leave the program as the window shows them: hidden layers stay hidden.
    db::Recordset header(*doc, document::headerTable());
    // The base view comes from the header and the window's settings and view options, so pages
    // leave the program as the window shows them.
    output_->setBaseView(windowPageView(header, {window_.settings(), window_.viewOptions()}));
    return output_.get();
  }

  void print() {
    if (!gate()) return;
    try {
      render::output::DocumentPageOutput* pages = pageOutput();
      if (!pages) return;
      // The printer is kept across prints, so its chosen device and settings carry over to the
      // next one.
      QPrinter& target = printer();
      target.setDocName(documentName());
      // A file chosen for an earlier print is not written over by this one: it asks again.
      if (target.outputFormat() == QPrinter::PdfFormat && !target.outputFileName().isEmpty()) {
        target.setOutputFileName(QString());
        target.setOutputFormat(QPrinter::PdfFormat);
      }
      // The dialog's messages arrive as a caption key and a text key; only the text is translated
      // here, and showMessage translates the caption.
      render::print_ui::frmPrnSetup dialog(*pages, target, window_.language(), &window_,
                                           [this](const QString& captionKey, const QString& textKey) {
                                             window_.showMessage(captionKey, window_.language().GetLangText(textKey));
                                           });
      dialog.setProposedPdfPath(proposedPdfPath());
      dialog.exec();
    } catch (const std::exception& e) {
      qWarning("cantivo: printing failed: %s", e.what());
      window_.showMessage(QStringLiteral("Err_PrinterNotReady"),
                          window_.language().GetLangText(QStringLiteral("Err_PrinterErrTips")));
    }
    // Runs after success and after an exception alike; the early return for a missing working copy
    // never built an output.
    output_.reset();
  }

  // previewBar_ is a QPointer, so a deleted bar counts as not shown rather than dangling.
  bool previewShown() const { return previewBar_ && !previewBar_->isHidden(); }

  // Print preview: the page alone with a zoom bar; the tool windows, the tool bar, the tab
  // strip and the bottom bar are out of the way until it ends.
  void startPreview() {
    // A second start while previewing does nothing, so the stored tool windows are not overwritten
    // by the hidden state.
    if (previewShown()) return;
    // Stored before hiding, so ShowToolBoxs at the end can bring back just the ones that were
    // open.
    window_.StoreUseingToolBoxs();
    window_.HideAllToolBoxs();
    window_.setPanelVisible(Panel::kToolBar, false);
    window_.setPanelVisible(Panel::kDocTab, false);
    // The bottom bar is looked up by object name; if it is absent the preview goes on without
    // hiding it.
    if (QWidget* bottom = window_.findChild<QWidget*>(QStringLiteral("picBottomBar"))) bottom->hide();
    if (!previewBar_) makePreviewBar();
    previewBar_->show();
    // The layout is settled before chgForm and Picture3Resize, so they measure the centre with the
    // preview bar in place.
    settleFrame();
    window_.chgForm();
    window_.Picture3Resize();
  }

  // Image button 4 of the preview.
  void endPreview() {
    // Ending when no preview is shown does nothing.
    if (!previewShown()) return;
    previewBar_->hide();
    if (QWidget* bottom = window_.findChild<QWidget*>(QStringLiteral("picBottomBar"))) bottom->show();
    // ShowToolBoxs restores the tool windows that StoreUseingToolBoxs recorded at the start.
    window_.ShowToolBoxs();
    settleFrame();
    window_.chgForm();
  }

 private:
  // The window gives the preview bar's room to its centre now, so the frame is laid out in it.
  void settleFrame() {
    // Activating the layout applies the freed or taken room now instead of at the next event pass.
    if (QLayout* frame = window_.layout()) frame->activate();
  }

  // A new document's page frame: 10 % and 5 % in from the page's sides.
  void setNewPageFrame() {
    db::Database* doc = window_.workingCopy();
    if (!doc) return;
    document::DocumentSettings next = window_.settings();
    const double width = next.PageWidth;
    const double height = next.PageHeight;
    // Example: a 12000 by 16000 page gives left 1200, top 800, right 10800 and bottom 15200.
    // lround rounds halves away from zero.
    next.PageFrame = {int(std::lround(width * 0.1)), int(std::lround(height * 0.05)), int(std::lround(width * 0.9)),
                      int(std::lround(height * 0.95))};
    try {
      db::Recordset header(*doc, document::headerTable());
      // The frame is written to the header first; if that throws, the window's settings stay
      // unchanged, so window and file agree.
      document::SaveOpt(header, next);
    } catch (const std::exception& e) {
      qWarning("cantivo: the new document keeps the template's frame: %s", e.what());
      return;
    }
    // Only after the write succeeds do the window's settings take the new frame and listeners hear
    // of the change.
    window_.settings() = next;
    window_.optionsChanged();
  }

  busy::BusyPanel& busy() {
    // Made on first use and kept; QPointer lets a deleted panel be made again.
    if (!busy_) busy_ = new busy::BusyPanel(&window_, window_.deskTop(), window_.tabStrip());
    return *busy_;
  }

  // The first line of the header's name: the title a printed file carries.
  QString documentName() {
    db::Database* doc = window_.workingCopy();
    if (!doc) return {};
    try {
      db::Recordset header(*doc, document::headerTable());
      if (header.eof()) return {};
      // Multi-line names keep only their first line, trimmed: "Title\r\nSubtitle" becomes "Title".
      // A missing header or any exception gives an empty name.
      const QString name = QString::fromStdString(header.value("name").toText());
      return name.section(QRegularExpression(QStringLiteral("[\\r\\n]")), 0, 0).trimmed();
    } catch (const std::exception&) {
      return {};
    }
  }

  // Printing to a file: the document's name beside it, or for a document never saved its
  // title (else the untitled text) in the home folder.
  QString proposedPdfPath() {
    // A saved document proposes its own folder and base name: "/a/b/song.v2.cvd" becomes
    // "/a/b/song.v2.pdf", since completeBaseName drops only the last suffix.
    const QString path = window_.documents().DocumentPath();
    if (!path.isEmpty()) {
      const QFileInfo info(path);
      return info.dir().filePath(info.completeBaseName() + QStringLiteral(".pdf"));
    }
    QString name = window_.proposedFileName();
    // An unsaved document falls back from its title to the untitled text made into a file name,
    // and then to "score", in the home folder.
    if (name.isEmpty()) name = document::ToBeFileName(window_.documents().untitledText());
    if (name.isEmpty()) name = QStringLiteral("score");
    return QDir::home().filePath(name + QStringLiteral(".pdf"));
  }

  // Save As after the gate: the document under a new name, or the current page as a
  // metafile or a picture.
  void saveAsChosen() {
    // The dialog opens on the document filter; the user may pick a metafile or picture filter
    // instead.
    int filter = int(document::SaveAsType::kDocument);
    const QString chosen = dialogs_.save(window_.language().GetLangText(QStringLiteral("Msg_Save")),
                                         document::saveAsFilters(), &filter, window_.proposedFileName());
    if (chosen.isEmpty()) return;
    // A filter index that maps to no type saves a document.
    const auto type = document::saveAsTypeOfFilter(filter).value_or(document::SaveAsType::kDocument);
    if (type == document::SaveAsType::kDocument) {
      window_.documents().saveAsTo(chosen);
      return;
    }
    // The dialog was told not to confirm overwrites, and the extension is only added here, so the
    // question is asked for the final path.
    const QString path = document::withSaveAsExtension(chosen, type);
    if (QFile::exists(path) && !window_.confirmOverwrite(path)) return;
    exportPage(type, path);
  }

  void exportPage(document::SaveAsType type, const QString& path) {
    QString error;
    bool saved = false;
    try {
      render::output::DocumentPageOutput* pages = pageOutput();
      if (!pages) return;
      const int page = window_.pageIndex();
      // A metafile is written directly from the page; any other type is drawn as a picture at the
      // window's horizontal zoom and saved with the fixed quality settings.
      if (type == document::SaveAsType::kEmf) {
        saved = pages->saveEmf(page, path, &error);
      } else {
        const QImage picture = pages->picture(page, float(window_.zoomFactor().x));
        saved = render::output::SavePictureAs(picture, path, document::saveAsExtension(type),
                                              render::output::kPictureQuality, render::output::kPictureColourDepth,
                                              render::output::kPictureCompressionNone, &error);
      }
    } catch (const std::exception& e) {
      // Exception texts are taken as local 8-bit text.
      error = QString::fromLocal8Bit(e.what());
    }
    output_.reset();
    // A false result or an exception reports the path with the reason; the return for a missing
    // working copy reports nothing.
    if (!saved) window_.reportError(QStringLiteral("Err_FileOpened"), path, error);
  }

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
    // The bar is added once; later previews only show and hide it.
    window_.addToolBar(Qt::TopToolBarArea, previewBar_);
  }

  QPrinter& printer() {
    // Made on first print at high resolution and kept for the window's life.
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
  }

  frmmain& window_;
  FileDialogs dialogs_;
  QPointer<busy::BusyPanel> busy_;
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<render::output::DocumentPageOutput> output_;
  QPointer<QToolBar> previewBar_;
};

}  // namespace

// The FileMenu is a child of the window, so the raw pointer captured by each handler stays valid
// as long as the window. The object name lets the free functions below find it.
void addFileCommands(frmmain& window) {
  auto* menu = new FileMenu(window);
  menu->setObjectName(QStringLiteral("fileMenu"));
  CommandTable& commands = window.commands();
  commands.add({.id = QStringLiteral("mnufilenew"), .menu = kFileMenu, .captionKey = QStringLiteral("New(&N)..."),
                .shortcut = QKeySequence(Qt::CTRL | Qt::Key_N), .handler = [menu] { menu->newDocument(); }});
  commands.add({.id = QStringLiteral("mnufileopenjp"), .menu = kFileMenu, .captionKey = QStringLiteral("Open(&O)..."),
                .shortcut = QKeySequence(Qt::CTRL | Qt::Key_O), .handler = [menu] { menu->open(); }});
  commands.add({.id = QStringLiteral("mnufilesavejp"), .menu = kFileMenu, .captionKey = QStringLiteral("Save(&S)..."),
                .shortcut = QKeySequence(Qt::CTRL | Qt::Key_S), .handler = [menu] { menu->save(); },
                .separatorBefore = true});
  commands.add({.id = QStringLiteral("mnufilesaveasjp"), .menu = kFileMenu,
                .captionKey = QStringLiteral("SaveAs(&A)..."), .handler = [menu] { menu->saveAs(); }});
  commands.add({.id = QStringLiteral("mnufileclose0"), .menu = kFileMenu, .captionKey = QStringLiteral("CloseCurDoc"),
                .handler = [menu] { menu->close(0); }, .separatorBefore = true});
  commands.add({.id = QStringLiteral("mnufileclose1"), .menu = kFileMenu, .captionKey = QStringLiteral("CloseAllDoc"),
                .handler = [menu] { menu->close(1); }});
  commands.add({.id = QStringLiteral("mnufileprintviwe"), .menu = kFileMenu, .captionKey = QStringLiteral("Preview..."),
                .handler = [menu] { menu->startPreview(); }, .separatorBefore = true});
  commands.add({.id = QStringLiteral("mnuprintcurPage"), .menu = kFileMenu, .captionKey = QStringLiteral("Print..."),
                .shortcut = QKeySequence(Qt::CTRL | Qt::Key_P), .handler = [menu] { menu->print(); }});
  // The batch conversion's entry stays hidden and does nothing: no menu opens the converter.
  if (QAction* batch = commands.add({.id = QStringLiteral("mnufileecmd(0)"), .menu = kFileMenu,
                                     .captionKey = QStringLiteral("文档批量转EMF")}))
    batch->setVisible(false);
  // Exit closes the window, so the close event's questions about the walk, the editor and unsaved
  // documents still apply.
  commands.add({.id = kExit, .menu = kFileMenu, .captionKey = QStringLiteral("Exit(&X)"),
                .handler = [&window] { window.close(); }, .separatorBefore = true});
}

namespace {

// Null until addFileCommands has run; each caller below does nothing or returns false then.
FileMenu* fileMenuOf(frmmain& window) { return window.findChild<FileMenu*>(QStringLiteral("fileMenu")); }

}  // namespace

void setFileDialogs(frmmain& window, FileDialogs dialogs) {
  if (FileMenu* menu = fileMenuOf(window)) menu->setDialogs(std::move(dialogs));
}

bool OpenTxtScoreFile(frmmain& window, const QString& path, bool interactive) {
  FileMenu* menu = fileMenuOf(window);
  return menu && menu->openTextScoreFile(path, interactive);
}

bool DownLoadJP(frmmain& window, const QString& url) {
  FileMenu* menu = fileMenuOf(window);
  return menu && menu->download(url);
}

void setDownloadLimits(frmmain& window, const platform::net::HttpLimits& limits) {
  // Changes the window's online services directly and needs no File menu object.
  window.online().setTimeouts(limits.idleTimeoutMs, limits.totalTimeoutMs);
}

}  // namespace cantivo::shell
