#pragma once

#include <QString>
#include <QUrl>

#include "platform/net/http_client.h"
#include "shell/startup/online_settings.h"

namespace cantivo::shell::online {

// What a reply is for; each has its own size cap.
enum class ReplyKind { kPage, kScore, kPackage, kUpdate };
qint64 replyCap(ReplyKind kind);

inline constexpr char kHomePage[] = "cvlist.asp";
inline constexpr char kListPage[] = "cvlist2.asp";
inline constexpr char kUploadPage[] = "cvupload.asp";

// The online score library: its settings (read anew from "cantivo.ini" for every request, so an
// edited file counts at once), the program's one HTTP client, and the rule that only the
// origin of `ServiceBaseUrl` is ever asked for. Downloads wait one at a time.
class OnlineServices {
 public:
  explicit OnlineServices(QString iniPath);

  OnlineSettings settings() const;
  // The file the settings live in.
  const QString& iniPath() const { return iniPath_; }
  bool online() const { return settings().online(); }
  // `ServiceBaseUrl` + page (with its query); empty while offline.
  QUrl servicePage(const QString& pageAndQuery) const;
  // "cvad.asp?id=" + `UserId` + "&Ver=" + version, the notice page.
  QUrl noticePage(const QString& versionString) const;
  // "cvnewver.asp?act=chkver&ver=" + version, the update check.
  QUrl updateCheckPage(const QString& versionString) const;
  // The address has the library's scheme, host and port.
  bool allowed(const QUrl& url) const;

  platform::net::HttpLimits limits(ReplyKind kind) const;
  // Time-outs of every request (tests make them short).
  void setTimeouts(int idleMs, int totalMs);

  // A request that waits; refused (kRefused) outside the library's origin and while another
  // waiting request runs.
  platform::net::HttpReply fetch(const QUrl& url, ReplyKind kind);
  // `HttpGetText`: the reply as text, "" on any failure.
  QString HttpGetText(const QUrl& url, ReplyKind kind = ReplyKind::kPage);
  // A page request that does not wait; null (with *refused) outside the origin.
  platform::net::HttpTransfer* startPage(const QUrl& url, const platform::net::HttpPost* form = nullptr,
                                         platform::net::HttpReply* refused = nullptr);
  // A waiting request is under way.
  bool busy() const { return busy_; }

 private:
  QString iniPath_;
  int idleMs_ = 15000;
  int totalMs_ = 60000;
  bool busy_ = false;
  platform::net::HttpClient client_;
};

}  // namespace cantivo::shell::online
