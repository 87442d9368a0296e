#pragma once

#include <QList>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <array>

#include "platform/net/http_client.h"
#include "shell/online/online_services.h"
#include "shell/online/upload_form.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace cantivo::dialogs {
class SafeTextBrowser;
}
namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::shell::webpanel {

// What the links of the library's pages ask of the window.
class WebPanelHost {
 public:
  virtual ~WebPanelHost() = default;
  // A score link: the inline editor's gate, then the download as a new document.
  virtual void scoreLink(const QUrl& url) = 0;
  // A UI package link: `DownLoadUI`, then the window's layout.
  virtual void uiLink(const QUrl& url) = 0;
  // An address outside the library: the system's browser.
  virtual void openExternal(const QUrl& url) = 0;
  // The five values of the upload page, from the current document.
  virtual online::UploadValues uploadValues() = 0;
  // The upload was not sent, or its reply did not come: the user is told.
  virtual void uploadFailed() = 0;
};

// The web panel `picweb`: the buttons `Imgweb` 0 to 5 over a view of the library's pages. Pages
// come through the one HTTP client without waiting and are shown in Qt's HTML subset: no
// scripts, nothing else is fetched (no pictures, style sheets or frames). The panel keeps its
// own history. The form of the upload page that holds the upload fields is shown as a form of
// the panel, filled from the current document, and sent to its own action with its own method
// only when the user presses Upload.
class WebPanel : public QWidget {
  Q_OBJECT
 public:
  WebPanel(online::OnlineServices& services, WebPanelHost& host, const lang::LanguageService& lang,
           QWidget* parent = nullptr);
  ~WebPanel() override;

  QToolButton* Imgweb(int index) const { return buttons_[size_t(index)]; }
  dialogs::SafeTextBrowser* browser() const { return browser_; }
  // The form of the upload page; hidden on every other page.
  QWidget* uploadForm() const { return form_box_; }
  QPushButton* uploadButton() const { return upload_; }
  // The editor of a visible field of the upload form, by its name; null when there is none.
  QWidget* fieldEditor(const QString& name) const;

  // `ServiceBaseUrl` + page.
  void showServicePage(const QString& page);
  // Before the panel navigates: score and UI package links are handed on, pages of the library
  // are shown, other web addresses go to the system's browser, everything else is refused.
  // A relative link is taken from the page shown.
  void followLink(const QUrl& link);
  void reload();
  void back();
  void forward();
  // Presses Upload: the form goes to its action on the library's origin, with its method.
  void submitUpload();

  const QUrl& currentUrl() const { return current_; }
  bool loading() const { return transfer_ != nullptr; }

 signals:
  // A page has loaded (or failed to, which the panel says in its view).
  void loaded(const QUrl& url);

 protected:
  // The buttons get their pictures when the panel first shows: it starts hidden.
  void showEvent(QShowEvent* event) override;

 private:
  // How a page is asked for: recorded in the history, and whether it is the upload's reply.
  struct Request {
    bool record = true;
    bool upload = false;
  };
  void load(const QUrl& url, const platform::net::HttpPost* form, Request request);
  void arrived(const platform::net::HttpReply& reply, const QUrl& asked, Request request);
  void showUploadForm(const QString& html);
  void clearUploadForm();

  online::OnlineServices& services_;
  WebPanelHost& host_;
  const lang::LanguageService& lang_;
  std::array<QToolButton*, 6> buttons_{};
  bool buttonIcons_ = false;
  dialogs::SafeTextBrowser* browser_ = nullptr;
  QWidget* form_box_ = nullptr;
  QWidget* fields_ = nullptr;
  QPushButton* upload_ = nullptr;
  QPointer<platform::net::HttpTransfer> transfer_;
  QUrl current_;
  QList<QUrl> history_;
  int position_ = -1;
  online::HtmlForm form_;
  QByteArray charset_;
  QList<std::pair<int, QWidget*>> editors_;  // index into form_.fields and its editor
};

}  // namespace cantivo::shell::webpanel
