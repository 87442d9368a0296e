/*
 * Connects the window to the online score library. addOnlineCommands creates one OnlineHost, a
 * child object of the window that is later found by its object name. The host owns the web panel
 * placed in the resources box, reaches the notice bar, and serves the links of both. The free
 * functions below look the host up by that name, so before addOnlineCommands runs the panel, link
 * and UI functions do nothing or return null or false. Score links download a document and refresh
 * the commands; UI links install a skin package behind a busy panel and lay the window out again.
 */
#include "shell/mainwindow/online_commands.h"

#include <QDesktopServices>
#include <QPointer>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "core/lang/language_service.h"
#include "document/schema/document_schema.h"
#include "document/textform/text_form.h"
#include "platform/db/recordset.h"
#include "shell/mainwindow/file_commands.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/tool_window.h"
#include "shell/online/link_routes.h"
#include "shell/online/online_services.h"
#include "shell/online/service_replies.h"
#include "shell/online/ui_download.h"
#include "shell/online/url_codec.h"
#include "shell/mainwindow/desk_top.h"
#include "document/tabstrip/tab_strip.h"
#include "shell/webpanel/web_panel.h"
#include "skin/panels/panel_skins.h"
#include "widgets/busy/about_boxes.h"
#include "widgets/busy/busy_panel.h"
#include "widgets/dialogs/frm_show_msg.h"

namespace cantivo::shell {
namespace {

// Cuts the text at the first carriage return or line feed; a text with neither comes back whole.
// Example: "Song\r\nVerse" gives "Song".
QString firstLine(const QString& text) {
  const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
  return end < 0 ? text : text.left(end);
}

// The window's side of the library: what its links ask for.
class OnlineHost : public QObject, public webpanel::WebPanelHost {
 public:
  // Parented to the window, so it lives as long as the window; the object name is what hostOf
  // searches for.
  explicit OnlineHost(frmmain& w) : QObject(&w), w_(w) { setObjectName(QStringLiteral("onlineHost")); }

  // The editor's gate runs before the download; a cancelled gate or a failed download leaves the
  // commands as they were.
  void scoreLink(const QUrl& url) override {
    if (!w_.DoTxttemp()) return;
    if (!DownLoadJP(w_, url.toString(QUrl::FullyEncoded))) return;
    // The downloaded document starts without undo steps.
    w_.commands().refresh();
  }

  void uiLink(const QUrl& url) override {
    DownLoadUI(url);
    w_.chgForm();
  }

  // An opener set through setExternalOpener takes precedence; without one, the desktop handler
  // opens the address.
  void openExternal(const QUrl& url) override {
    if (open_) open_(url);
    else QDesktopServices::openUrl(url);
  }

  online::UploadValues uploadValues() override {
    online::UploadValues values;
    values.userId = w_.online().settings().UserId;
    db::Database* doc = w_.workingCopy();
    if (!doc) return values;
    try {
      db::Recordset header(*doc, document::headerTable());
      if (!header.eof()) {
        values.title = firstLine(QString::fromStdString(header.value("name").toText()));
        values.copyright = QString::fromStdString(header.value("copyright").toText());
      }
      values.text = QString::fromStdString(document::DBToTXT(*doc));
    } catch (const std::exception& e) {
      qWarning("cantivo: the document could not be read for the upload: %s", e.what());
    }
    return values;
  }

  void uploadFailed() override {
    w_.showMessage(QStringLiteral("Msg_OprTips"), w_.language().GetLangText(QStringLiteral("Err_NetworkError")));
  }

  // The hooks let online::DownLoadUI show and hide the busy panel around the download and install
  // the package into the window's panel skins; the result is online::DownLoadUI's own.
  bool DownLoadUI(const QUrl& url) {
    online::UiDownloadHooks hooks;
    hooks.showBusy = [this] { busy().ShowMsg(w_.language().GetLangText(QStringLiteral("Msg_DownLoading"))); };
    hooks.hideBusy = [this] { busy().HideMsg(); };
    hooks.install = [this](skin::UiPackageKind kind, const QByteArray& text) {
      return skin::InstallSkinPackage(kind, text, w_.panelSkins());
    };
    return online::DownLoadUI(w_.online(), url, frmmain::VersionString(), hooks);
  }

  // Created on first use. The QPointer turns null if the panel is destroyed, and a new panel is
  // then made on the next call.
  busy::BusyPanel& busy() {
    if (!busy_) busy_ = new busy::BusyPanel(&w_, w_.deskTop(), w_.tabStrip());
    return *busy_;
  }

  // Empty until setExternalOpener sets it.
  std::function<bool(const QUrl&)> open_;
  webpanel::WebPanel* panel = nullptr;
  dialogs::SafeTextBrowser* notices = nullptr;

 private:
  frmmain& w_;
  QPointer<busy::BusyPanel> busy_;
};

// Null until addOnlineCommands has made the host.
OnlineHost* hostOf(frmmain& w) { return w.findChild<OnlineHost*>(QStringLiteral("onlineHost")); }

busy::AboutDetails aboutDetails(frmmain& w) {
  return {frmmain::VersionString(), w.online().settings().ServiceBaseUrl.toString()};
}

}  // namespace

void addOnlineCommands(frmmain& w) {
  auto* host = new OnlineHost(w);
  QWidget* picweb = w.panel(Panel::kResourcesBox);
  host->panel = new webpanel::WebPanel(w.online(), *host, w.language(), picweb);
  // The panel fills the resources box without margins.
  auto* layout = new QVBoxLayout(picweb);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(host->panel);
  // The window's requests for a service page are passed to the panel; the connection ends with the
  // panel.
  QObject::connect(&w, &frmmain::webPanelRequested, host->panel,
                   [panel = host->panel](const QString& page) { panel->showServicePage(page); });

  // The notice bar shows its page in the same safe view; its links go the panel's way.
  host->notices = w.findChild<dialogs::SafeTextBrowser*>(QStringLiteral("wbad"));
  // A window without a child named wbad simply has no notice links.
  if (host->notices) {
    QObject::connect(host->notices, &QTextBrowser::anchorClicked, &w,
                     [&w](const QUrl& link) { followOnlineLink(w, link); });
  }

  CommandTable& commands = w.commands();
  commands.add({.id = QStringLiteral("mnuhelpabout(0)"), .menu = QStringLiteral("mnuhelp"),
                .captionKey = QStringLiteral("About..."), .handler = [&w] {
                  busy::frmkvr box(w.language(), aboutDetails(w), &w);
                  box.exec();
                }});
  commands.add({.id = QStringLiteral("mnuhelpabout(1)"), .menu = QStringLiteral("mnuhelp"),
                .captionKey = QStringLiteral("CheckUpdate"), .handler = [&w] { CheckUpdate(w); }});
  commands.add({.id = QStringLiteral("mnuhelpabout(2)"), .menu = QStringLiteral("mnuhelp"),
                .captionKey = QStringLiteral("AboutCV(&K)..."), .shortcut = QKeySequence(Qt::CTRL | Qt::Key_K),
                .handler = [&w] {
                  busy::frmshow box(
                      w.language(), aboutDetails(w),
                      [&w](const QString& path) { w.reportError(QStringLiteral("Err_FileNotExist"), path, QString()); },
                      &w);
                  box.exec();
                },
                .separatorBefore = true});
}

void loadWebPanels(frmmain& w) {
  OnlineHost* host = hostOf(w);
  // Offline, or without a host, nothing is loaded and the panel keeps its visibility.
  if (!host || !w.online().online()) return;
  host->panel->showServicePage(QLatin1String(online::kHomePage));
  w.setPanelVisible(Panel::kResourcesBox, true);
  if (!host->notices) return;
  const QUrl notice = w.online().noticePage(frmmain::VersionString());
  // The page is fetched in the background; a null transfer means no notice is shown.
  platform::net::HttpTransfer* transfer = w.online().startPage(notice);
  if (!transfer) return;
  // If the notice bar is destroyed before the reply arrives, the reply is dropped; a failed reply
  // leaves the bar's text as it was.
  QPointer<dialogs::SafeTextBrowser> view = host->notices;
  QObject::connect(transfer, &platform::net::HttpTransfer::finished, view, [view](const platform::net::HttpReply& reply) {
    if (view && reply.ok()) view->setHtml(online::ReplyText(reply.body, reply.contentType));
  });
}

void followOnlineLink(frmmain& w, const QUrl& link) {
  OnlineHost* host = hostOf(w);
  if (!host) return;
  const QUrl base = w.online().settings().ServiceBaseUrl;
  // Relative links are resolved against the service base; with no base, the link is used as given.
  const QUrl url = base.isEmpty() ? link : base.resolved(link);
  // Only links routed to the panel make the resources box visible; the panel follows every link
  // either way.
  if (online::routeLink(url, QUrl(), w.online().settings()) == online::LinkRoute::kPanel)
    w.setPanelVisible(Panel::kResourcesBox, true);
  host->panel->followLink(url);
}

void serveNotaxLink(frmmain& w, const QString& link) {
  OnlineHost* host = hostOf(w);
  const OnlineSettings settings = w.online().settings();
  const QUrl url = online::notaxAddress(link, settings);
  const online::LinkRoute route = online::routeLink(url, QUrl(), settings);
  // A link may match both checks, and each part is served in turn. A score link must also route as
  // a score; otherwise it is refused with a logged warning and a network error message.
  if (link.contains(QLatin1String("CVshow.asp"), Qt::CaseInsensitive)) {
    if (route == online::LinkRoute::kScore) {
      if (DownLoadJP(w, url.toString(QUrl::FullyEncoded))) w.commands().refresh();
    } else {
      qWarning("cantivo: score link refused: %s", qPrintable(link));
      w.showErrorKey(QStringLiteral("Err_NetworkError"));
    }
  }
  // Without a host the UI part is skipped without a message.
  if (link.contains(QLatin1String("CVUI.asp"), Qt::CaseInsensitive) && host) {
    host->DownLoadUI(url);
    w.chgForm();
  }
}

bool DownLoadUI(frmmain& w, const QUrl& url) {
  OnlineHost* host = hostOf(w);
  return host && host->DownLoadUI(url);
}

void CheckUpdate(frmmain& w) {
  OnlineHost* host = hostOf(w);
  QString reply;
  const QUrl page = w.online().updateCheckPage(frmmain::VersionString());
  // Without a host or an update page no request is made, and the empty reply is still passed to
  // updateMessage.
  if (host && !page.isEmpty()) {
    host->busy().ShowMsg(w.language().GetLangText(QStringLiteral("Msg_DownLoading")));
    // The text is returned by the call itself, so the busy panel stays up for the whole request.
    reply = w.online().HttpGetText(page, online::ReplyKind::kUpdate);
    host->busy().HideMsg();
  }
  // When updateMessage yields nothing, the network error text is shown instead.
  const std::optional<QString> message = online::updateMessage(reply);
  w.showMessage(QStringLiteral("Msg_OprTips"),
                message ? *message : w.language().GetLangText(QStringLiteral("Err_NetworkError")));
}

webpanel::WebPanel* webPanel(frmmain& w) {
  OnlineHost* host = hostOf(w);
  return host ? host->panel : nullptr;
}

void setExternalOpener(frmmain& w, std::function<bool(const QUrl&)> open) {
  if (OnlineHost* host = hostOf(w)) host->open_ = std::move(open);
}

}  // namespace cantivo::shell
