/*
 * Implements the main window: it builds the panels, the document loader, the list of open
 * documents and the page editing, then every menu's commands, and it is the host those parts call
 * back for drawing, messages, save questions and load notices. Drawing runs through redraw, which
 * renders the current page at the zoom into the canvas and then updates the tools, the editor's
 * page measures and the status texts. printdata records what a load just drew, so showPage can
 * skip drawing it again. Hand-overs from outside wait in receiver_ while the window is busy or
 * disabled, and a timer releases them once it is free.
 */
#include "shell/mainwindow/frm_main.h"

#include "shell/mainwindow/desk_top.h"
#include "shell/mainwindow/skin_commands.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>

#include "core/lang/main_texts.h"
#include "document/file_menu/file_names.h"
#include "document/properties/document_properties.h"
#include "document/schema/document_schema.h"
#include "document/tabstrip/tab_strip.h"
#include "render/fontcheck/font_check.h"
#include "render/fonts/font_drawability.h"
#include "widgets/busy/busy_panel.h"
#include "platform/files/program_folder.h"
#include "shell/mainwindow/compositor_renderer.h"
#include "shell/mainwindow/desk_top.h"
#include "shell/mainwindow/window_commands.h"
#include "shell/mainwindow/editor_commands.h"
#include "shell/mainwindow/clipboard_commands.h"
#include "shell/mainwindow/layout_commands.h"
#include "shell/mainwindow/font_commands.h"
#include "shell/mainwindow/record_commands.h"
#include "shell/mainwindow/undo_menu_commands.h"
#include "shell/mainwindow/midi_import_commands.h"
#include "shell/mainwindow/file_commands.h"
#include "shell/mainwindow/online_commands.h"
#include "widgets/dialogs/frm_show_msg.h"
#include "shell/online/online_services.h"
#include "shell/startup/online_settings.h"
#include "shell/mainwindow/option_commands.h"
#include "shell/mainwindow/recent_commands.h"
#include "shell/mainwindow/midi_commands.h"
#include "shell/mainwindow/main_toolbar.h"
#include "shell/mainwindow/page_tools.h"
#include "shell/mainwindow/toolbar_commands.h"
#include "shell/mainwindow/key_sign_commands.h"
#include "shell/mainwindow/insert_commands.h"
#include "shell/mainwindow/select_commands.h"
#include "shell/mainwindow/gallery_commands.h"
#include "shell/mainwindow/beat_commands.h"
#include "shell/mainwindow/palette_commands.h"
#include "shell/mainwindow/page_list_commands.h"
#include "shell/mainwindow/language_commands.h"
#include "shell/mainwindow/tab_group_commands.h"
#include "shell/startup/query_unload.h"
#include "shell/startup/recent_files.h"
#include "widgets/picture_queue/picture_queue.h"
#include "widgets/dialogs/widget_captions.h"

namespace cantivo::shell {

// Order matters: the language fonts come before the loader config that reads SysFont, and the
// loader and the open documents come before the page editing whose callbacks use them.
frmmain::frmmain(lang::LanguageService& lang, QWidget* parent)
    : QMainWindow(parent), lang_(lang), renderer_(std::make_unique<BlankPageRenderer>()),
      online_(std::make_unique<online::OnlineServices>(platform::programPath(QLatin1String(kOnlineSettingsFile)))),
      receiver_(*this),
      pictures_(std::make_shared<widgets::PictureQueue>()) {
  setObjectName(QStringLiteral("frmmain"));
  // The caption is the product name, the translated "Ver" text and the version; statuchg builds
  // the full title on top of it.
  base_caption_ = QStringLiteral("Cantivo3.0 ") + lang_.GetLangText(QStringLiteral("Ver")) +
                  VersionString();
  setWindowTitle(base_caption_);
  // Each name is looked for among the usable fonts; only the families it can occur in are tested.
  const auto usable = [](const QString& text) { return render::drawableListHolds(text); };
  fonts_ = {lang::LanguageFont(lang_, QStringLiteral("SysFont"), usable),
            lang::LanguageFont(lang_, QStringLiteral("TitleFont"), usable),
            lang::LanguageFont(lang_, QStringLiteral("StyleFont"), usable)};

  buildPanels();
  resize(1024, 768);

  document::LoaderConfig config;
  config.programFolder = platform::programFolder();
  config.templatePath = platform::programPath(QStringLiteral("data.dat"));
  config.sysFont = fonts_.SysFont.toStdString();
  config.measurer = &measurer_;
  // The window is the loader's host, so loads call back into beforeLoad, printdata, afterLoad and
  // the font check.
  loader_ = std::make_unique<document::FullDocumentLoader>(config, *this);
  docs_ = std::make_unique<document::OpenDocuments>(lang_.GetLangText(QStringLiteral("UnTitle")),
                                                    document::WorkFolders::programDefaults(),
                                                    *loader_, *this, *this);
  // The callbacks capture this; the editing is owned by the window and so never calls them after
  // it is gone.
  editing_ = std::make_unique<PageEditing>(
      lang_, canvas_,
      EditingWindow{.workingCopy = [this] { return loader_->database(); },
                    .document = [this]() -> document::OpenDocument& { return docs_->current(); },
                    .currentPage = [this] { return page_list_.CurrentPage(); },
                    .printdata = [this] { redraw(); },
                    .statuchg = [this] { statuchg(); },
                    .sysFont = config.sysFont,
                    .ctrlPointer =
                        [this](bool held) {
                          if (tools_) tools_->SetMousePointer(held ? QStringLiteral("default") : QStringLiteral("back"));
                        }});
  // The first page is drawn when the first document loads, before the window shows.
  installPageRenderer(std::make_unique<CompositorPageRenderer>(config.sysFont, &editing_->selection()));
  editing_->attachWindowParts(txtcode_, panel(Panel::kTinyOprBox));
  editing_->setServiceBaseUrl(online_->settings().ServiceBaseUrl.toString());
  connect(canvas_, &PageCanvas::pageDoubleClicked, this, [this](QPoint pixel) {
    const auto& zoom = editing_->context();
    // Canvas pixels become page twips by dividing by the zoom: at zoom 2 a point 100 pixels in
    // maps to 100 × kTwipsPerPixel / 2 twips.
    editing_->openRecordAt(QPointF(pixel.x() * kTwipsPerPixel / zoom.zoomX,
                                   pixel.y() * kTwipsPerPixel / zoom.zoomY));
  });
  panel_skins_ = std::make_unique<skin::PanelSkins>(*this);
  connect(this, &frmmain::panelsLaidOut, this, [this] { panel_skins_->ApplyPanelSkins(); });
  connect(tabs_, &document::TabStrip::activeTabSkin, this,
          [this](int x, int y) { panel_skins_->PaintTabSkin(x, y); });
  connect(tabs_, &document::TabStrip::tabClicked, this, [this](int label) {
    // The open editor's text is kept or let go before another document shows.
    if (editing_ && !editing_->DoTxttemp()) return;
    // The tab's label selects which open document is loaded into the working copy.
    docs_->LoadMutilFile(label);
  });
  // Every 300 ms the timer checks whether the window is free; it stops and marks the receiver
  // ready only then.
  modal_wait_.setInterval(300);
  connect(&modal_wait_, &QTimer::timeout, this, [this] {
    // Not free while not started, while any modal dialog is up, while a download is under way or
    // while the walk runs.
    if (!started_ || QApplication::activeModalWidget() || online_->busy() || walk_running_) return;
    modal_wait_.stop();
    receiver_.setReady(isEnabled());
  });
  // The recent file list is read once at start-up from the program folder.
  recent_ = LoadRecentFileList(platform::programPath(QLatin1String(kRecentFileName)));
  tools_ = new PageTools(*this);
  addMenusAndCommands();
  pictures_->start();
  // Starts on the edit pointer; the tools are created before the commands so commands can reach
  // them.
  tools_->SetMousePointer(QStringLiteral("edit"));  // the tool at start-up
}

// Menus are created and placed on the menu bar before any feature adds commands, since each
// command names the menu it joins.
void frmmain::addMenusAndCommands() {
  commands_ = new CommandTable(lang_, *this);
  // Commands that pass through the gate wait for the inline editor's text to be kept or let go.
  commands_->setEditorGate([this] { return editing_->DoTxttemp(); });
  toolbar_ = new MainToolbar(*commands_, toolBar(), panel(Panel::kMouseToolBox),
                             [this] { return OpenDialogActive; }, *pictures_);
  // The menus of the menu bar, in their order; each feature adds its commands to them.
  commands_->addMenu(QStringLiteral("mnufile"), QStringLiteral("File(&F)"));
  commands_->addMenu(QStringLiteral("mnuedit"), QStringLiteral("Edit(&E)"));
  commands_->addMenu(QStringLiteral("mnuinsert"), QStringLiteral("Insert(&I)"));
  commands_->addMenu(QStringLiteral("mnuplay"), QStringLiteral("Play(&P)"));
  commands_->addMenu(QStringLiteral("mnuopt"), QStringLiteral("Option(&O)"));
  commands_->addMenu(QStringLiteral("mnuwindow"), QStringLiteral("Window(&W)"));
  commands_->addMenu(QStringLiteral("mnuhelp"), QStringLiteral("Help(&H)"));
  commands_->fillMenuBar(*menuBar());

  addFileCommands(*this);
  addSkinCommands(*this);
  addMidiImportCommands(*this);
  addWindowCommands(*this);
  addEditorCommands(*this);
  addLayoutCommands(*this);
  addFontControls(*this);
  addRecordCommands(*this);
  addUndoCommands(*this);
  addRecentFileCommands(*this);
  addOptionCommands(*this);
  addClipboardCommands(*this);
  addMidiCommands(*this, lang_);
  addToolbarCommands(*this);
  addKeySignCommands(*this);
  addInsertCommands(*this);
  addSelectCommands(*this);
  addGalleryCommands(*this);
  addOnlineCommands(*this);
  addPaletteCommands(*this);
  // The beat digit question goes through the window's dialog only if the palettes were added.
  if (WindowPalettes* p = palettes(*this)) {
    p->setBeatDigitAsk([this](const QString& start) { return showBeatDigitDialog(*this, start); });
  }
  addPageListCommands(*this);
  addLanguageCommands(*this);
  addTabGroupCommands(*this);
  addToolWindowCloseImages(*this);
  addWindowImages(*this);
  LoadWindowTips(*this);
  SaveMainCaptions(*this);
}

QWidget* frmmain::panelWidget(const QString& panelName) {
  const auto p = panelByName(panelName);
  return p ? panel(*p) : nullptr;
}

// Every widget drops the skin's style before it is deleted.
frmmain::~frmmain() {
  // The page tools filter the canvas's events; the canvas still gets some while it is torn down.
  delete tools_;
  tools_ = nullptr;
  DeachSkin();
}

void frmmain::setPageRenderer(std::unique_ptr<PageRenderer> renderer) {
  installPageRenderer(std::move(renderer));
  redraw();
}

void frmmain::installPageRenderer(std::unique_ptr<PageRenderer> renderer) {
  // A null renderer is replaced by the blank one, so renderer_ is never null.
  renderer_ = renderer ? std::move(renderer) : std::make_unique<BlankPageRenderer>();
  // The new renderer gets the editor's hide hook and the current settings and view before it draws
  // anything.
  if (editing_) renderer_->setHideTxtTemp([this] { editing_->hideForRedraw(); });
  renderer_->setOptions({settings_, view_});
}

int frmmain::pageIndex() const { return page_list_.CurrentPage(); }
int frmmain::pageCount() const { return page_list_.count(); }

// Example: a load draws page 0 and printdata records the document, its write count 5, page 0 and
// the zoom; showPage(0) with nothing written since skips the redraw. Any write, another page or
// another zoom redraws. load_drawn_ is cleared either way, so only the first showPage after a load
// can skip.
void frmmain::showPage(int index) {
  // A document switched to shows the page its load has just drawn, unchanged: it is not drawn twice.
  db::Database* doc = workingCopy();
  const bool drawn = load_drawn_ && doc && load_drawn_->document == doc &&
                     load_drawn_->writes == doc->writeCount() && load_drawn_->page == index &&
                     load_drawn_->zoom == ZoomFactor_ && page_list_.CurrentPage() == index;
  load_drawn_.reset();
  page_list_.select(index);
  if (!drawn) redraw();
}

// Called for a load's drawing; the record is taken after redraw, whose own reset would otherwise
// clear it.
void frmmain::printdata(db::Database&) {
  redraw();
  if (db::Database* doc = workingCopy())
    load_drawn_ = LoadDrawn{doc, doc->writeCount(), page_list_.CurrentPage(), ZoomFactor_};
}

// The font goes to the loader, the editor context and the renderer before the page is redrawn with
// it.
void frmmain::setSystemFont(const QString& font) {
  const std::string name = font.toStdString();
  loader_->setSysFont(name);
  editing_->context().sysFont = name;
  renderer_->setSysFont(name);
  redraw();
}

void frmmain::setLanguageFonts(const LanguageFonts& fonts) {
  fonts_ = fonts;
  setSystemFont(fonts.SysFont);
}

void frmmain::UpdateTitleForLang() {
  db::Database* doc = workingCopy();
  if (!doc) return;
  try {
    lang::UpdateTitleForLang(lang_, [doc](const lang::PlaceholderTitle& title) {
      db::Recordset header(*doc, document::headerTable());
      if (header.eof()) return;
      header.edit();
      header.set("name", title.name.toStdString());
      header.set("copyright", title.copyright.toStdString());
      header.update();
    });
  } catch (const std::exception& e) {
    // Any exception leaves the template's title in place and is only logged.
    qWarning("cantivo: the new document keeps the template's title: %s", e.what());
  }
}

// Empty when there is no loader, no working copy, no header or an exception; otherwise the first
// line of the document's title made into a file name.
QString frmmain::proposedFileName() const {
  db::Database* doc = loader_ ? loader_->database() : nullptr;
  if (!doc) return {};
  try {
    // The title box of the properties dialog: the title record wins over the header.
    db::Recordset header(*doc, document::headerTable());
    if (header.eof()) return {};
    const QString title = QString::fromStdString(document::documentTitle(header));
    return document::ToBeFileName(title.section(QRegularExpression(QStringLiteral("[\\r\\n]")), 0, 0).trimmed());
  } catch (const std::exception&) {
    return {};
  }
}

// The renderer hears of every load before it happens.
void frmmain::beforeLoad() { renderer_->documentLoaded(); }

// The Edit, Insert and Option menus are locked together while the document is not editable.
void frmmain::afterLoad() {
  // A document shown the first time comes with its edit lock; the editor and the tools follow it.
  editing_->context().DocEditable = settings_.DocEditable;
  if (commands_)
    commands_->setEditLocked(!settings_.DocEditable,
                             {QStringLiteral("mnuedit"), QStringLiteral("mnuinsert"), QStringLiteral("mnuopt")});
}

busy::BusyPanel& frmmain::busyPanel() {
  // Made on first use over the desk and the tab strip, then kept.
  if (!busy_) busy_ = new busy::BusyPanel(this, desk_, tabs_);
  return *busy_;
}

void frmmain::ShowMsg(const QString& key) { busyPanel().ShowMsg(lang_.GetLangText(key)); }
void frmmain::HideMsg() { busyPanel().HideMsg(); }

namespace {

// The font check's notices through the window.
class WindowFontCheckHost : public render::FontCheckHost {
 public:
  // Adapts the font check's notices to the window: busy messages go through the window, the
  // replace and locked notices to the given callbacks.
  WindowFontCheckHost(frmmain& w, std::function<void(const QString&)> replaceNotice,
                      std::function<void()> lockedNotice)
      : w_(w), replace_(std::move(replaceNotice)), locked_(std::move(lockedNotice)) {}
  void ShowMsg(const QString& key) override { w_.ShowMsg(key); }
  void HideMsg() override { w_.HideMsg(); }
  void showFontReplace(const QString&, const QString& text) override { replace_(text); }
  void showEditLocked() override { locked_(); }

 private:
  frmmain& w_;
  std::function<void(const QString&)> replace_;
  std::function<void()> locked_;
};

}  // namespace

void frmmain::CheckFonts(db::Database& workingCopy, const document::DocumentSettings& settings) {
  if (!docs_) return;
  // The pending flag goes in and comes back: the check may clear it, and the result is stored for
  // the next load.
  bool pending = docs_->FontCheckPending();
  WindowFontCheckHost host(
      *this,
      [this](const QString& text) {
        // The message dialog without its option: the check box unticked and disabled.
        mailbox_.number = 0;
        showMessage(QStringLiteral("Msg_FontChecking"), text);
      },
      [this] { information(QStringLiteral("Msg_Tips"), lang_.GetLangText(QStringLiteral("Err_UnableEdit"))); });
  const render::FontCheckContext context{.InteractiveMode = true,
                                         .DocEditable = settings.DocEditable,
                                         .DefaultTextFont = fonts_.SysFont};
  render::CheckFonts(pending, workingCopy, context, host, lang_);
  docs_->setFontCheckPending(pending);
}

void frmmain::pageSizeReplaced() {
  message(QStringLiteral("Msg_Tips"), lang_.GetLangText(QStringLiteral("Msg_PageSizeReset")));
}

void frmmain::redraw() {
  load_drawn_.reset();
  const document::DocumentSettings& settings = settings_;
  // Pixel size is the page size in twips times the zoom on each axis.
  const QSize pixels(twipsToPixels(settings.PageWidth * ZoomFactor_.x),
                     twipsToPixels(settings.PageHeight * ZoomFactor_.y));
  renderer_->setZoom(ZoomFactor_.x);
  if (editing_) {
    editing_->context().zoomX = ZoomFactor_.x;
    editing_->context().zoomY = ZoomFactor_.y;
  }
  // A missing loader or working copy is passed as null; the renderer draws without a document
  // then.
  const QImage picture = renderer_->renderPage(loader_ ? loader_->database() : nullptr, page_list_.CurrentPage(), pixels);
  canvas_->setPageImage(picture);
  if (tools_) tools_->canvasShows(picture, renderer_->pageImage(), renderer_->pictureMarks());
  if (editing_) {
    const QSizeF page = renderer_->pageSizeTwips();
    editing_->pageDrawn(renderer_->NewRecordWidth(), page.width(), page.height());
  }
  statuchg();
  emit pageRedrawn();
}

void frmmain::statuchg() {
  // Commands follow the state of the page, the selection and the editor: their keys and
  // toolbar buttons work without a menu being opened first.
  if (commands_) commands_->refresh();
  // Between adding a tab and switching to it there is no current document yet.
  if (!docs_ || docs_->CurrentDocIndex() < 0 || docs_->CurrentDocIndex() >= docs_->count()) return;
  // Both widgets are looked up by object name the first time they are needed and then kept.
  if (!midi_keyboard_) midi_keyboard_ = findChild<midi::MidiKeyboard*>(QStringLiteral("MidiKeyboard"));
  if (!key_status_) key_status_ = findChild<QLabel*>(QStringLiteral("labNoteKeyStatu"));
  if (!editing_) return;
  const auto* keyboard = static_cast<const midi::MidiKeyboard*>(midi_keyboard_.data());
  // The caption, status text and key status come from the editor, given the document path, the
  // base caption and whether the MIDI keyboard is open.
  const auto texts = editing_->statusTexts(docs_->DocumentPath(), base_caption_, keyboard && keyboard->isOpen());
  setWindowTitle(texts.caption);
  status_->setText(texts.statusBar + QStringLiteral("   ") + document::pageCaption(lang_, page_list_.CurrentPage()));
  if (QLabel* keyStatus = key_status_) keyStatus->setText(texts.keyStatus);
}

void frmmain::tabsChanged() {
  tabs_->showTabs(docs_->tabStrip());
  statuchg();
}

document::SaveAnswer frmmain::askNeedToSave() {
  // A set answer function replaces the dialog.
  if (save_answer_) return save_answer_();
  const auto button = dialogs::plainMessage(
      this, QMessageBox::Warning, lang_.GetLangText(QStringLiteral("Msg_Tips")),
      lang_.GetLangText(QStringLiteral("Msg_NeedToSave")),
      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  // Yes saves, No discards; any other way out of the box, such as Escape, cancels.
  if (button == QMessageBox::Yes) return document::SaveAnswer::kYes;
  if (button == QMessageBox::No) return document::SaveAnswer::kNo;
  return document::SaveAnswer::kCancel;
}

QString frmmain::askSaveAsPath(const QString& proposedName) {
  // The dialog opens on the proposed name and shows only .cvd files; cancel returns an empty path.
  return QFileDialog::getSaveFileName(this, QString(), proposedName, QStringLiteral("*.cvd"));
}

bool frmmain::confirmOverwrite(const QString& path) { return askYesNo(QStringLiteral("Msg_OverwriteFiles"), path); }

bool frmmain::confirmSaveOverChanged(const QString& path) {
  return askYesNo(QStringLiteral("Msg_FileChangedOnDisk"), path);
}

bool frmmain::askYesNo(const QString& key, const QString& path) {
  // The path is appended to the translated question as it is and shown as plain text.
  QMessageBox box(QMessageBox::Question, lang_.GetLangText(QStringLiteral("Msg_Tips")), lang_.GetLangText(key) + path,
                  QMessageBox::Yes | QMessageBox::No, this);
  box.setTextFormat(Qt::PlainText);
  return box.exec() == QMessageBox::Yes;
}

void frmmain::message(const QString& titleKey, const QString& text) {
  // When a sink is set, messages go to it and no dialog opens.
  if (message_sink_) {
    message_sink_(titleKey, text);
    return;
  }
  // Messages carry paths and reasons from outside: plain text.
  QMessageBox box(QMessageBox::Warning, lang_.GetLangText(titleKey), text, QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

void frmmain::information(const QString& titleKey, const QString& text) {
  if (message_sink_) {
    message_sink_(titleKey, text);
    return;
  }
  QMessageBox box(QMessageBox::Information, lang_.GetLangText(titleKey), text, QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

// Example: "File not found" with "/x.cvd" becomes "File not found", a line break, then "/x.cvd"; a
// text ending in a space, a colon or a full-width colon takes the path directly. A reason, when
// given, follows on its own line.
void frmmain::reportError(const QString& key, const QString& file, const QString& reason) {
  QString text = lang_.GetLangText(key);
  // A text that ends in a sentence gets the file on a line of its own; one that leads up to
  // it ("...: ") takes it as it is.
  if (!file.isEmpty() && !text.isEmpty() && !text.back().isSpace() && text.back() != u':' &&
      text.back() != u'\uff1a')
    text += QLatin1Char('\n');
  text += file;
  if (!reason.isEmpty()) text += QStringLiteral("\n") + reason;
  message(QStringLiteral("Msg_Tips"), text);
}

void frmmain::reportLoadFailure(document::LoadFailure failure, const QString& file,
                                const QString& reason) {
  // The load failure's message names the file; the reason is added on its own line.
  const auto shown = document::loadFailureMessage(lang_, failure, file);
  QString text = shown.text;
  if (!reason.isEmpty()) text += QStringLiteral("\n") + reason;
  message(QStringLiteral("Msg_Tips"), text);
}

void frmmain::raiseWindow() {
  // A hand-over always shows the window maximised, minimised or not.
  showMaximized();
  raise();
  activateWindow();
}

bool frmmain::openDocumentPath(const QString& path) {
  const QFileInfo info(path);
  if (!info.isFile()) {
    reportError(QStringLiteral("Err_SysFileLost"), path, QString());
    return false;
  }
  // Set before opening, so the fonts of the newly opened document are checked.
  docs_->setFontCheckPending(true);
  if (!docs_->openDocument(info.absoluteFilePath())) return false;
  // The recent list changes only when the open succeeds.
  addRecentFile(recent_, info.absoluteFilePath());
  // Written at once, so the list survives a crash, but not waited for: the page is drawn
  // meanwhile. A failure is only worth a line.
  saveRecentFilesBehind();
  return true;
}

bool frmmain::openUntitled() {
  if (!docs_->newDocument()) return false;
  untitledShown();
  return true;
}

void frmmain::untitledShown() {
  UpdateTitleForLang();
  // A new untitled document shows its first page with the language's placeholder title.
  showPage(0);
}

// If serving the link leaves no open document, an untitled one is opened.
void frmmain::serveLink(const QString& link) {
  serveNotaxLink(*this, link);
  // A score that did not come leaves the user a document to work on.
  if (docs_->count() == 0) openUntitled();
}

void frmmain::showMessage(const QString& titleKey, const QString& text) {
  // When a sink is set it receives the untranslated caption key; otherwise the dialog translates
  // it.
  if (message_sink_) {
    message_sink_(titleKey, text);
    return;
  }
  // The message dialog shares the window's mailbox, so its option state carries between messages.
  dialogs::frmshowmsg box(mailbox_, lang_, this);
  box.setServiceBaseUrl(online_->settings().ServiceBaseUrl.toString());
  box.setWindowTitle(lang_.GetLangText(titleKey));
  box.setMessage(text);
  box.exec();
}

// Only a window that has started, is enabled and has no modal dialog, download or walk takes a
// hand-over at once; otherwise the receiver is marked not ready so the text waits in its queue.
void frmmain::handOverArrived(const QString& text) {
  // A document handed over while the start dialog waits is the user's choice.
  if (start_dialog_) start_dialog_->reject();
  // A download under way (it waits in a local event loop) finishes first.
  const bool free =
      started_ && isEnabled() && !QApplication::activeModalWidget() && !online_->busy() && !walk_running_;
  if (!free) receiver_.setReady(false);
  receiver_.receive(text);
  // The timer is started only when something waits, and it releases the queue once the window is
  // free.
  if (!receiver_.queued().isEmpty()) modal_wait_.start();
}

void frmmain::changeEvent(QEvent* event) {
  // A modal dialog disables the window; hand-overs then wait in the queue.
  if (started_ && event->type() == QEvent::EnabledChange) receiver_.setReady(isEnabled() && isVisible());
  QMainWindow::changeEvent(event);
}

// While the walk runs every command is locked except stop, and the tab strip, desk and bottom bar
// take no input.
void frmmain::setWalkRunning(bool running) {
  walk_running_ = running;
  commands_->setLocked(running, {QStringLiteral("mnuplaystop")});
  const std::array<QWidget*, 3> input{tabs_, desk_, bottom_bar_};
  for (QWidget* w : input) {
    if (w) w->setEnabled(!running);
  }
  // When the walk ends, anything queued meanwhile is released through the timer.
  if (!running && started_ && !receiver_.queued().isEmpty()) modal_wait_.start();
}

void frmmain::closeEvent(QCloseEvent* event) {
  // The walk reads the document while it lets events run: it stops, and the window stays.
  if (walk_running_) {
    // The walk is stopped and the close is refused; the user must close again.
    commands_->trigger(QStringLiteral("mnuplaystop"));
    event->ignore();
    return;
  }
  // Text typed into the editor is kept or let go first: an unmodified document is not asked about.
  if ((editing_ && !editing_->DoTxttemp()) || !QueryUnload(*docs_, *this)) {
    event->ignore();
    return;
  }
  // Accepted: hand-overs are no longer taken, and unloading is emitted after the event is
  // accepted.
  started_ = false;
  receiver_.setReady(false);
  event->accept();
  emit unloading();
}

}  // namespace cantivo::shell
