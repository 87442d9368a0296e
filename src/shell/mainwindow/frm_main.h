#pragma once

#include <QMainWindow>
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "document/loading/document_loader.h"
#include "document/options/document_settings.h"
#include "editor/options/option_commands.h"
#include "widgets/dialogs/dialog_mailbox.h"
#include "document/open/open_documents.h"
#include "document/pages/bar_counts.h"
#include "document/pages/page_list.h"
#include "platform/files/write_behind.h"
#include "render/layout_measure/font_measurer.h"
#include "core/lang/language_service.h"
#include "render/rulers/rulers.h"
#include "shell/commands/command_table.h"
#include "shell/mainlayout/main_layout.h"
#include "shell/mainlayout/tool_windows.h"
#include "shell/mainlayout/zoom.h"
#include "shell/mainwindow/page_canvas.h"
#include "shell/mainwindow/page_editing.h"
#include "shell/startup/command_server.h"
#include "skin/engine/skinner.h"
#include "skin/panels/panel_skins.h"

class QLabel;
class QLineEdit;
class QTextBrowser;
class QToolButton;

namespace cantivo::busy {
class BusyPanel;
}

namespace cantivo::document {
class TabStrip;
}
namespace cantivo::dialogs {
class SafeTextBrowser;
}

namespace cantivo::widgets {
class PictureQueue;
}

namespace cantivo::shell::online {
class OnlineServices;
}

namespace cantivo::shell {

class DeskTop;
class MainToolbar;
class PageTools;
class PicturePanel;
class ToolWindow;

inline constexpr char kVersion[] = "3.1.7.6";

// The language's fonts, each checked against the installed fonts (`LanguageFont`).
struct LanguageFonts {
  QString SysFont;
  QString TitleFont;
  QString StyleFont;
};

// The main window: the page canvas, the tab strip and the status bar over the open documents.
class frmmain : public QMainWindow,
                public document::DocumentView,
                public document::DocumentQuestions,
                public document::LoadHost,
                public document::PageListHost,
                public CommandHost,
                public PanelVisibility,
                public skin::PanelSkinHost {
  Q_OBJECT
 public:
  explicit frmmain(lang::LanguageService& lang, QWidget* parent = nullptr);
  ~frmmain() override;

  // "Cantivo3.0 " + "Ver" + VersionString.
  QString BaseCaption() const { return base_caption_; }
  static QString VersionString() { return QStringLiteral("WL") + QLatin1String(kVersion); }

  document::OpenDocuments& documents() { return *docs_; }
  PageCanvas* canvas() const { return canvas_; }
  document::TabStrip* tabStrip() const { return tabs_; }
  QLabel* statusText() const { return status_; }
  QLineEdit* codeBox() const { return txtcode_; }
  // `imgnote` 15: closes the current document (the command "mnufileclose0").
  QToolButton* closeDocumentButton() const { return close_doc_; }

  // The panels of the window by `Panel` (the tool windows are ToolWindow), for the features
  // that fill them; the tool bar `picToolBar` holds the toolbar buttons.
  QWidget* panel(Panel p) const { return panels_[static_cast<size_t>(p)]; }
  ToolWindow* toolWindow(Panel p) const;
  DeskTop* deskTop() const { return desk_; }
  QWidget* toolBar() const { return panel(Panel::kToolBar); }
  // `chgForm`: lays out the window's frame; then panelsLaidOut() (panel skins repaint there).
  void chgForm();
  // `Picture3` `Resize`: the tool windows and the page to their default places.
  void Picture3Resize();
  // Sends every tool window and the page to the back, the page last.
  void setpiczorder();
  void StoreUseingToolBoxs() { ToolWindowList_ = shell::StoreUseingToolBoxs(*this); }
  void HideAllToolBoxs() { shell::HideAllToolBoxs(*this); }
  void ShowToolBoxs();
  const QString& ToolWindowList() const { return ToolWindowList_; }
  // Zoom about a point of the page picture (page-picture coordinates, twips at the zoom).
  void ZoomIn(double x, double y);
  void ZoomOut(double x, double y);
  void ZoomOutIn(double x, double y);
  // Fits the page width into the work area beside the library and the tool box.
  void ZoomAuto();
  const shell::ZoomFactor& zoomFactor() const { return ZoomFactor_; }
  void setZoomFactor(shell::ZoomFactor zoom) { ZoomFactor_ = zoom; }
  // "ShowRuler" of the option menu; chgForm shows the rulers while it is set.
  bool ShowRuler() const { return view_.showRuler; }
  void setShowRuler(bool show) { view_.showRuler = show; }
  render::RulerStep& RulerStep() { return ruler_step_; }
  // `showH` and `ShowV`: both rulers again for the page's place.
  void redrawRulers();
  // The page picture's place in the work area, in twips.
  TwipRect pagePlace() const;
  // One wheel notch over the window (`MainWheelProc`); delta as the wheel gives it.
  void MainWheelProc(int wheelDelta);
  // The icon name of the page's custom pointer ("" for none); the zoom keys read it.
  QString pointerIconName() const;
  // The pointer tools of the page canvas and the toolbar `imgToolCmd`.
  PageTools& tools() { return *tools_; }
  MainToolbar& toolbar() { return *toolbar_; }
  // The pictures of the tool bar and the palettes, made on a thread of their own while the
  // window is built; in as the window first shows.
  const std::shared_ptr<widgets::PictureQueue>& pictures() const { return pictures_; }
  // Set while File > Open runs: toolbar releases are ignored meanwhile.
  bool OpenDialogActive = false;
  // The document may be edited (its edit lock is off).
  bool DocEditable() const;
  int CurrentPage() const { return page_list_.CurrentPage(); }
  // The page image of the last redraw, without the selection marks (`Piczoom`).
  QImage pageImage() const { return renderer_->pageImage(); }
  // A web panel listens to webPanelRequested.
  bool webPanelAttached() const;
  // The online score library and the program's one HTTP client.
  online::OnlineServices& online() { return *online_; }

  // PanelVisibility
  bool panelVisible(Panel p) const override;
  void setPanelVisible(Panel p, bool visible) override;

  // The inline editor, the record operations and the selection of the current page.
  PageEditing& editing() { return *editing_; }
  // Loads files over the current document's working copy (undo, redo, history).
  document::DocumentLoader& loader() { return *loader_; }
  // The current document's working copy while it is loaded.
  db::Database* workingCopy() { return loader_ ? loader_->database() : nullptr; }
  const lang::LanguageService& language() const { return lang_; }
  const layout::TextMeasurer& measurer() const { return measurer_; }
  // The table of the window's commands; every menu, button, pop-up and shortcut binds to it.
  CommandTable& commands() { return *commands_; }

  void setPageRenderer(std::unique_ptr<PageRenderer> renderer);
  PageRenderer* pageRenderer() const { return renderer_.get(); }
  // Hand-overs: served now when the window is ready, else queued.
  CommandLineReceiver& receiver() { return receiver_; }
  // A command line from a later start: served now, or once start-up and any modal dialog are over.
  void handOverArrived(const QString& text);
  // Play and Export MIDI walk the pages and let events run between score lines. While a walk
  // runs, every command but Stop is locked, and the tab strip, the work area and the bottom
  // bar take no input; hand-overs and closing the window wait for its end.
  void setWalkRunning(bool running);
  bool walkRunning() const { return walk_running_; }
  // Start-up has served its command line: hand-overs are served from now on.
  void startupDone() {
    started_ = true;
    receiver_.setReady(isEnabled());
  }

  QStringList& recentFiles() { return recent_; }
  lang::LanguageService& language() { return lang_; }

  // Recent files and the start dialog (recent_commands.cpp).
  bool OpenRecentFile() override;
  bool hasOpenDocument() const override;
  // Opens an entry of the recent list; a vanished file is reported. True when it opened.
  bool openRecentEntry(const QString& path);
  // Writes "0003.ini" from the open documents and its old lines, once any write still behind
  // has ended.
  bool saveRecentFiles(QString* error = nullptr);
  // The same, on a thread of its own: the caller does not wait for the disk.
  void saveRecentFilesBehind();
  // Returns once the writes of saveRecentFilesBehind() have ended.
  void waitForRecentFiles() { recent_writes_.wait(); }
  // Replaces the start dialog with its answer (tests).
  void setStartDialogAnswer(std::function<QString()> answer) { start_answer_ = std::move(answer); }

  // Options of the current document and of the window (option_commands.cpp).
  void optionsLoaded(const document::DocumentSettings& settings, db::Recordset& header) override;
  document::DocumentSettings& settings() { return settings_; }
  editor::options::ViewOptions& viewOptions() { return view_; }
  // One undo snapshot of the current document; it marks the document modified.
  bool undoSave();
  // The options changed: the page is engraved again with them.
  void optionsChanged();
  // Shows an error by language key.
  void showErrorKey(const QString& key);
  // Shows a tip by language key: "Msg_Tips" with the information icon.
  void showInformationKey(const QString& key);
  // The message box with a caption by language key and a text shown as it stands.
  void showMessage(const QString& titleKey, const QString& text);
  dialogs::DialogMailbox& mailbox() { return mailbox_; }
  // The document properties dialog; true when OK wrote the document.
  bool showDocumentProperties();
  // Replaces the properties dialog with its answer (tests).
  void setPropertiesAnswer(std::function<bool()> answer) { properties_answer_ = std::move(answer); }

  // The control skin of the window and every dialog shown over it.
  void AttachSkin() { skinner_.AttachSkin(this); }
  void DeachSkin() { skinner_.DetachSkin(this); }
  // PanelSkinHost: the panel of a `PanelName`.
  QWidget* panelWidget(const QString& panelName) override;
  skin::PanelSkins& panelSkins() { return *panel_skins_; }

  // Replaces the question boxes (tests).
  void setSaveAnswer(std::function<document::SaveAnswer()> answer) { save_answer_ = std::move(answer); }
  void setMessageSink(std::function<void(const QString&, const QString&)> sink) {
    message_sink_ = std::move(sink);
  }

  // The inline editor's gate before documents, pages and hand-overs change; the editor's text
  // into its record before a save.
  bool DoTxttemp() override { return editing_->DoTxttemp(); }
  void commitEditor() override { editing_->commit(); }

  // DocumentView
  int pageIndex() const override;
  int pageCount() const override;
  void showPage(int index) override;
  void statuchg() override;
  // A new language's system font: records without a font of their own are drawn, and documents
  // loaded, with it from now on.
  void setSystemFont(const QString& font);
  // SysFont, TitleFont and StyleFont of the language, checked; set at start-up and by the
  // language menu.
  const LanguageFonts& languageFonts() const { return fonts_; }
  void setLanguageFonts(const LanguageFonts& fonts);
  // The placeholder title and copyright of the language into the current document's header.
  void UpdateTitleForLang();
  // A new untitled document just became current (start-up, New, Close All): it takes the
  // placeholder title and shows its first page.
  void untitledShown();
  void tabsChanged() override;
  // A document saved under a new name heads the recent files.
  void savedAs(const QString& path) override;

  // DocumentQuestions
  document::SaveAnswer askNeedToSave() override;
  QString askSaveAsPath(const QString& proposedName) override;
  bool confirmOverwrite(const QString& path) override;
  bool confirmSaveOverChanged(const QString& path) override;
  void reportError(const QString& key, const QString& file, const QString& reason) override;

  // LoadHost
  document::PageList& pageList() override { return page_list_; }
  document::PageListHost& pageListHost() override { return *this; }
  document::BarNumberSettings& barNumberSettings() override { return bar_numbers_; }
  void beforeLoad() override;
  void pageSizeReplaced() override;
  void printdata(db::Database& workingCopy) override;
  void reportLoadFailure(document::LoadFailure failure, const QString& file,
                         const QString& reason) override;
  // The page view back to its start after a load or a zoom to fit.
  void picreset() override;
  void CheckFonts(db::Database& workingCopy, const document::DocumentSettings& settings) override;
  void afterLoad() override;
  void ShowMsg(const QString& key) override;
  void HideMsg() override;
  // The busy panel of loading and the font check.
  busy::BusyPanel& busyPanel();
  // The title of the document as a file name, for Save As.
  QString proposedFileName() const override;

  // CommandHost
  void raiseWindow() override;
  bool openDocumentPath(const QString& path) override;
  bool openUntitled() override;
  // A "NOTAX://" link: a score or a UI package of the online library.
  void serveLink(const QString& link) override;

 signals:
  // The current page was drawn again.
  void pageRedrawn();
  // The properties panel changed without a redraw: the properties window shows it again.
  void propertiesPanelChanged();
  // The close question was answered and the window goes away.
  void unloading();
  // chgForm placed the panels: the panel skins paint them again (`ApplyPanelSkins`).
  void panelsLaidOut();
  // The web panel is to show this page of the online library (ServiceBaseUrl + page).
  void webPanelRequested(const QString& page);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool askYesNo(const QString& key, const QString& path);
  void redraw();
  // The renderer, its editor hook and its options, without drawing.
  void installPageRenderer(std::unique_ptr<PageRenderer> renderer);
  void buildPanels();
  void layoutBottomBar();
  void zoomAt(const ZoomStep& step, double x, double y);
  void addMenusAndCommands();
  void message(const QString& titleKey, const QString& text);
  // A message box with the information icon.
  void information(const QString& titleKey, const QString& text);

  lang::LanguageService& lang_;
  LanguageFonts fonts_;
  QString base_caption_;
  layout::FontMeasurer measurer_;
  document::PageList page_list_;
  document::BarNumberSettings bar_numbers_;
  std::unique_ptr<document::FullDocumentLoader> loader_;
  std::unique_ptr<document::OpenDocuments> docs_;
  std::unique_ptr<PageEditing> editing_;
  std::unique_ptr<PageRenderer> renderer_;
  std::unique_ptr<online::OnlineServices> online_;
  CommandLineReceiver receiver_;
  QStringList recent_;
  platform::WriteBehind recent_writes_;
  bool started_ = false;
  bool walk_running_ = false;
  QTimer modal_wait_;
  QPointer<QDialog> start_dialog_;
  // Found by name once: the status shows them at every state change.
  QPointer<QObject> midi_keyboard_;
  QPointer<QLabel> key_status_;
  document::DocumentSettings settings_;
  editor::options::ViewOptions view_;
  dialogs::DialogMailbox mailbox_;
  std::function<QString()> start_answer_;
  std::function<bool()> properties_answer_;

  CommandTable* commands_ = nullptr;
  PageCanvas* canvas_ = nullptr;
  DeskTop* desk_ = nullptr;
  document::TabStrip* tabs_ = nullptr;
  QLabel* status_ = nullptr;
  QWidget* bottom_bar_ = nullptr;
  QLineEdit* txtcode_ = nullptr;
  dialogs::SafeTextBrowser* wbad_ = nullptr;
  QToolButton* close_doc_ = nullptr;
  PicturePanel* rulers_[2] = {nullptr, nullptr};
  busy::BusyPanel* busy_ = nullptr;
  std::array<QWidget*, kPanelCount> panels_{};
  MainFrame frame_;
  shell::ZoomFactor ZoomFactor_;
  // What a document's load drew last, until anything else is drawn.
  struct LoadDrawn {
    const db::Database* document = nullptr;
    std::int64_t writes = 0;  // the document's writeCount() then
    int page = 0;
    shell::ZoomFactor zoom;
  };
  std::optional<LoadDrawn> load_drawn_;
  bool panels_unpainted_ = false;  // chgForm ran while the window was hidden
  bool rulers_unpainted_ = false;  // the rulers were to be drawn while the window was hidden
  QString ToolWindowList_;
  PageTools* tools_ = nullptr;
  MainToolbar* toolbar_ = nullptr;
  std::shared_ptr<widgets::PictureQueue> pictures_;
  render::RulerStep ruler_step_;
  int wheel_rest_ = 0;

  skin::cSkinner skinner_;
  std::unique_ptr<skin::PanelSkins> panel_skins_;
  std::function<document::SaveAnswer()> save_answer_;
  std::function<void(const QString&, const QString&)> message_sink_;
};

}  // namespace cantivo::shell
