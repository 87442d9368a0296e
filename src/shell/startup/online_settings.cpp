/*
 * Reads the online library's address and user id from an INI file, and tells whether an address
 * lies within that library. readOnlineSettings leaves ServiceBaseUrl empty unless the value parses
 * strictly as http or https with a host, and then makes its path end in "/". withinService relies
 * on that slash when it compares path prefixes.
 */
#include "shell/startup/online_settings.h"

#include <QSettings>

#include "platform/net/http_client.h"

namespace cantivo::shell {

OnlineSettings readOnlineSettings(const QString& iniPath) {
  OnlineSettings settings;
  QSettings ini(iniPath, QSettings::IniFormat);
  const QUrl base(ini.value(QStringLiteral("ServiceBaseUrl")).toString().trimmed(), QUrl::StrictMode);
  const QString scheme = base.scheme().toLower();
  if (base.isValid() && !base.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))) {
    settings.ServiceBaseUrl = base;
    // The slash stops a base of "/lib" from taking in "/library", because the prefix test below
    // compares against "/lib/".
    if (!settings.ServiceBaseUrl.path().endsWith(QLatin1Char('/')))
      settings.ServiceBaseUrl.setPath(settings.ServiceBaseUrl.path() + QLatin1Char('/'));
  }
  settings.UserId = ini.value(QStringLiteral("UserId")).toString();
  return settings;
}

bool withinService(const QUrl& url, const OnlineSettings& settings) {
  if (!settings.online() || !url.isValid()) return false;
  const QUrl& base = settings.ServiceBaseUrl;
  if (!platform::net::sameOrigin(url, base)) return false;
  // Paths compare after "." and ".." are resolved, so no path climbs out of the base.
  const QString path = url.adjusted(QUrl::NormalizePathSegments).path();
  // A base whose path is "/" takes in every path of that origin.
  return path.startsWith(base.path());
}

}  // namespace cantivo::shell
