/*
 * Fetches and installs a UI package from a library link, reporting failures only to the log.
 */
#include "shell/online/ui_download.h"

#include <QUrlQuery>

#include "shell/online/link_routes.h"
#include "shell/online/service_replies.h"

namespace cantivo::shell::online {

bool DownLoadUI(OnlineServices& services, const QUrl& address, const QString& versionString,
                const UiDownloadHooks& hooks) {
  // Routed with no page, so the address must already be absolute and on the library's origin.
  if (routeLink(address, QUrl(), services.settings()) != LinkRoute::kUiPackage) return false;
  QUrl url = address;
  QUrlQuery query(url);
  query.addQueryItem(QStringLiteral("Ver"), versionString);
  url.setQuery(query);
  // Both busy hooks are optional and wrap only the request, and hideBusy runs whether or not the
  // request succeeded.
  if (hooks.showBusy) hooks.showBusy();
  const platform::net::HttpReply reply = services.fetch(url, ReplyKind::kPackage);
  if (hooks.hideBusy) hooks.hideBusy();
  if (!reply.ok()) {
    qWarning("cantivo: UI package not fetched: %s", qPrintable(reply.error));
    return false;
  }
  const std::optional<UiPackageReply> package = parseUiPackageReply(reply.body);
  // A reply with no known prefix, or a missing install hook, fails before anything is installed.
  if (!package || !hooks.install) return false;
  const skin::PackageResult result = hooks.install(package->kind, package->text);
  if (!result.ok) qWarning("cantivo: UI package not installed: %s", qPrintable(result.reason));
  return result.ok;
}

}  // namespace cantivo::shell::online
