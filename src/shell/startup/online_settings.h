#pragma once

#include <QString>
#include <QUrl>

namespace cantivo::shell {

inline constexpr char kOnlineSettingsFile[] = "cantivo.ini";

// The online score library: `ServiceBaseUrl` (its base address, ending in "/") and `UserId`,
// settings of "cantivo.ini" in the program folder. There is no built-in address: without one,
// or with one that is not http(s), the program stays offline.
struct OnlineSettings {
  QUrl ServiceBaseUrl;
  QString UserId;
  bool online() const { return ServiceBaseUrl.isValid() && !ServiceBaseUrl.isEmpty(); }
};

OnlineSettings readOnlineSettings(const QString& iniPath);

// An address of the library: same scheme, host and port as the base, and a path below the
// base's folder.
bool withinService(const QUrl& url, const OnlineSettings& settings);

}  // namespace cantivo::shell
