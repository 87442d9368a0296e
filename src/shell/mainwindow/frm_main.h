#pragma once

#include <QMainWindow>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

#include "document/loading/document_loader.h"
#include "document/open/open_documents.h"
#include "document/pages/bar_counts.h"
#include "document/pages/page_list.h"
#include "render/layout_measure/font_measurer.h"
#include "core/lang/language_service.h"
#include "shell/commands/command_table.h"
#include "shell/mainwindow/page_canvas.h"
#include "shell/startup/command_server.h"

class QLabel;
class QScrollArea;

namespace cantivo::document {
class TabStrip;
}

namespace cantivo::shell {

inline constexpr char kVersion[] = "3.1.7.6";

// The main window: the page canvas, the tab strip and the status bar over the open documents.
class frmmain : public QMainWindow,
                public document::DocumentView,
                public document::DocumentQuestions,
                public document::LoadHost,
                public document::PageListHost,
                public CommandHost {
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
  // The table of the window's commands; every menu, button, pop-up and shortcut binds to it.
  CommandTable& commands() { return *commands_; }

  void setPageRenderer(std::unique_ptr<PageRenderer> renderer);
  // Hand-overs: served now when the window is ready, else queued.
  CommandLineReceiver& receiver() { return receiver_; }
  // A command line from a later start: served now, or once start-up and any modal dialog are over.
  void handOverArrived(const QString& text);
  // Start-up has served its command line: hand-overs are served from now on.
  void startupDone() {
    started_ = true;
    receiver_.setReady(isEnabled());
  }

  QStringList& recentFiles() { return recent_; }

  // Replaces the question boxes (tests).
  void setSaveAnswer(std::function<document::SaveAnswer()> answer) { save_answer_ = std::move(answer); }
  void setMessageSink(std::function<void(const QString&, const QString&)> sink) {
    message_sink_ = std::move(sink);
  }

  // DocumentView
  int pageIndex() const override;
  int pageCount() const override;
  void showPage(int index) override;
  void statuchg() override;
  void tabsChanged() override;

  // DocumentQuestions
  document::SaveAnswer askNeedToSave() override;
  QString askSaveAsPath(const QString& proposedName) override;
  bool confirmOverwrite(const QString& path) override;
  void reportError(const QString& key, const QString& file, const QString& reason) override;

  // LoadHost
  document::PageList& pageList() override { return page_list_; }
  document::PageListHost& pageListHost() override { return *this; }
  document::BarNumberSettings& barNumberSettings() override { return bar_numbers_; }
  void printdata(db::Database& workingCopy) override;
  void reportLoadFailure(document::LoadFailure failure, const QString& file,
                         const QString& reason) override;

  // CommandHost
  void raiseWindow() override;
  bool openDocumentPath(const QString& path) override;
  bool openUntitled() override;
  void linkNotAvailable(const QString& link) override;

 signals:
  // The close question was answered and the window goes away.
  void unloading();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void redraw();
  void addMenusAndCommands();
  void message(const QString& titleKey, const QString& text);

  lang::LanguageService& lang_;
  QString base_caption_;
  layout::FontMeasurer measurer_;
  document::PageList page_list_;
  document::BarNumberSettings bar_numbers_;
  std::unique_ptr<document::FullDocumentLoader> loader_;
  std::unique_ptr<document::OpenDocuments> docs_;
  std::unique_ptr<PageRenderer> renderer_;
  CommandLineReceiver receiver_;
  QStringList recent_;
  bool started_ = false;
  QTimer modal_wait_;

  CommandTable* commands_ = nullptr;
  PageCanvas* canvas_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  document::TabStrip* tabs_ = nullptr;
  QLabel* status_ = nullptr;

  std::function<document::SaveAnswer()> save_answer_;
  std::function<void(const QString&, const QString&)> message_sink_;
};

}  // namespace cantivo::shell
