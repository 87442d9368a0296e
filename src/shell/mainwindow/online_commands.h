#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace cantivo::shell {

class frmmain;
namespace webpanel {
class WebPanel;
}

// The online score library in the window: the web panel in `picweb`, the notice bar `wbad`, the
// Help menu (contact box, update check, about box) and the links of pages and command lines.
void addOnlineCommands(frmmain& window);

// Start-up: the web panel shows the library's home page, the notice bar its notice page. Offline
// both stay empty and the panel hidden.
void loadWebPanels(frmmain& window);

// A "NOTAX://" link (the text after it), with the base's scheme: a score link is downloaded as a
// new document, a UI package link installed and the window laid out again.
void serveNotaxLink(frmmain& window, const QString& link);

// A link of the panel or the notice bar, routed as the panel routes its own.
void followOnlineLink(frmmain& window, const QUrl& link);

// `DownLoadUI` behind the busy panel; the skin is read anew when a package was installed.
bool DownLoadUI(frmmain& window, const QUrl& url);

// `mnuhelpabout` 1: asks the library for a newer version and shows its message.
void CheckUpdate(frmmain& window);

// The web panel of the window.
webpanel::WebPanel* webPanel(frmmain& window);
// How addresses outside the library are opened (tests record them); true when opened.
void setExternalOpener(frmmain& window, std::function<bool(const QUrl&)> open);

}  // namespace cantivo::shell
