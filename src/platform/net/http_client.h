#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;

namespace cantivo::platform::net {

// How long and how much one request may take.
struct HttpLimits {
  int idleTimeoutMs = 15000;   // without any data
  int totalTimeoutMs = 60000;  // in all
  qint64 maxBytes = 4 * 1024 * 1024;
};

enum class HttpFailure {
  kNone,
  kRefused,      // not an http(s) address, or outside the allowed origin
  kNetwork,      // no connection, reset, DNS, TLS
  kTimeout,
  kTooLarge,
  kHttpStatus,   // a status other than 2xx
  kRedirectedAway,
};

struct HttpReply {
  HttpFailure failure = HttpFailure::kNone;
  int status = 0;
  QByteArray body;
  QString contentType;
  QString error;  // for the log; never shown as it stands
  bool ok() const { return failure == HttpFailure::kNone; }
};

// The one guarded HTTP client of the program: GET only, http and https only, bounded in time
// and size, redirects followed only within the origin of the address asked for. A request
// waits in a local event loop, so the window stays painted; callers show the busy panel.
class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  HttpReply get(const QUrl& url, const HttpLimits& limits = {});

 private:
  std::unique_ptr<QNetworkAccessManager> manager_;
};

// Scheme, host and port of two addresses are the same (the port by its scheme's default).
bool sameOrigin(const QUrl& a, const QUrl& b);

}  // namespace cantivo::platform::net
