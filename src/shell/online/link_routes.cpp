/*
 * Decides where a clicked link goes and builds the address of a NOTAX link, both judged against
 * the online settings' ServiceBaseUrl.
 */
#include "shell/online/link_routes.h"

#include "platform/net/http_client.h"

namespace cantivo::shell::online {

LinkRoute routeLink(const QUrl& link, const QUrl& page, const OnlineSettings& settings) {
  // An invalid or empty page leaves the link unresolved, which is what happens when no page is
  // given.
  const QUrl url = page.isValid() && !page.isEmpty() ? page.resolved(link) : link;
  if (!platform::net::isWebAddress(url)) return LinkRoute::kRefused;
  // While offline nothing counts as the library's, so score and package links are refused and
  // other web addresses go to the browser.
  const bool ours = settings.online() && platform::net::sameOrigin(url, settings.ServiceBaseUrl);
  const QString text = url.toString();
  if (text.contains(QLatin1String("CVshow.asp"), Qt::CaseInsensitive)) return ours ? LinkRoute::kScore : LinkRoute::kRefused;
  if (text.contains(QLatin1String("CVUI.asp"), Qt::CaseInsensitive)) return ours ? LinkRoute::kUiPackage : LinkRoute::kRefused;
  return ours ? LinkRoute::kPanel : LinkRoute::kBrowser;
}

QUrl notaxAddress(const QString& link, const OnlineSettings& settings) {
  if (!settings.online()) return {};
  return QUrl(settings.ServiceBaseUrl.scheme() + QStringLiteral("://") + link.trimmed());
}

}  // namespace cantivo::shell::online
