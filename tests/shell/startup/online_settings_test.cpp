/*
 * Tests reading the online settings file and deciding whether a URL belongs to the configured
 * service. settingsOf writes an ini text into a temporary folder under kOnlineSettingsFile and
 * parses it with readOnlineSettings. The tests then check which ServiceBaseUrl values turn online
 * mode on, and which URLs withinService accepts below the base.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "shell/startup/online_settings.h"
#include "support/test_files.h"

namespace cantivo::shell {
namespace {

// The temporary folder is removed on return, so the file is read before then and only the parsed
// values leave.
OnlineSettings settingsOf(const QByteArray& ini) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QLatin1String(kOnlineSettingsFile));
  test_support::writeFile(path, ini);
  return readOnlineSettings(path);
}

TEST(OnlineSettings, AnHttpBaseTurnsOnlineOnAndAnythingElseLeavesItOff) {
  const OnlineSettings on = settingsOf("ServiceBaseUrl=http://lib.example:8080/cv\nUserId=mei\n");
  EXPECT_TRUE(on.online());
  // A trailing slash is added to the base path: "/cv" becomes "/cv/".
  EXPECT_EQ(on.ServiceBaseUrl, QUrl("http://lib.example:8080/cv/"));
  EXPECT_EQ(on.UserId, QStringLiteral("mei"));
  // No file text, an empty value, a file: or javascript: scheme, and an http URL without a host
  // each leave online off.
  for (const QByteArray& ini : {QByteArray(), QByteArray("ServiceBaseUrl=\n"), QByteArray("ServiceBaseUrl=file:///etc/\n"),
                               QByteArray("ServiceBaseUrl=javascript:alert(1)\n"), QByteArray("ServiceBaseUrl=http:///cv/\n")})
    EXPECT_FALSE(settingsOf(ini).online()) << ini.constData();
  EXPECT_FALSE(readOnlineSettings(QStringLiteral("/nonexistent/cantivo.ini")).online());
}

TEST(OnlineSettings, OnlyAddressesBelowTheBaseBelongToTheService) {
  const OnlineSettings s = settingsOf("ServiceBaseUrl=https://lib.example/cv/\n");
  struct Case {
    const char* url;
    bool within;
  };
  // The host matches in any case, and the explicit default port 443 counts as the same address.
  // Another scheme, port or host fails. So do a path outside /cv/, a ".." that climbs out of it,
  // and a look-alike prefix such as /cvx/.
  const Case cases[] = {{"https://lib.example/cv/CVshow.asp?id=3", true},
                        {"https://LIB.example:443/cv/CVshow.asp", true},
                        {"http://lib.example/cv/CVshow.asp", false},
                        {"https://lib.example:8443/cv/CVshow.asp", false},
                        {"https://other.example/cv/CVshow.asp", false},
                        {"https://lib.example/admin/CVshow.asp", false},
                        {"https://lib.example/cv/../admin/x", false},
                        {"https://lib.example/cvx/CVshow.asp", false}};
  for (const Case& k : cases) EXPECT_EQ(withinService(QUrl(QLatin1String(k.url)), s), k.within) << k.url;
  // Default settings have no base, so no URL is within the service.
  EXPECT_FALSE(withinService(QUrl("https://lib.example/cv/x"), OnlineSettings{}));
}

}  // namespace
}  // namespace cantivo::shell
