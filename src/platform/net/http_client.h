#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <memory>

#include "platform/net/http_engine.h"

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
  kAborted,      // the caller gave it up
};

struct HttpReply {
  HttpFailure failure = HttpFailure::kNone;
  int status = 0;
  QByteArray body;
  QString contentType;
  QUrl url;       // where the reply came from, after redirects within the origin
  QString error;  // for the log; never shown as it stands
  bool ok() const { return failure == HttpFailure::kNone; }
};

// A form sent with POST: its body and its content type.
struct HttpPost {
  QByteArray body;
  QByteArray contentType = "application/x-www-form-urlencoded";
};

// One request on its way. It reports once, through finished, and deletes itself after that;
// abort() ends it early with kAborted (finished is still emitted).
class HttpTransfer : public QObject, private HttpWireEvents {
  Q_OBJECT
 public:
  // Sends request through engine.
  HttpTransfer(HttpEngine& engine, const HttpRequest& request, const HttpLimits& limits);
  ~HttpTransfer() override;
  void abort();
  bool done() const { return done_; }
  const HttpReply& result() const { return result_; }

 signals:
  void finished(const cantivo::platform::net::HttpReply& reply);

 private:
  void wireRedirected(const QUrl& target) override;
  void wireHeadersArrived() override;
  void wireDataArrived() override;
  void wireFinished() override { complete(); }
  void stop(HttpFailure failure, const QString& why);
  void complete();

  std::unique_ptr<HttpWire> wire_;
  QUrl asked_;
  HttpLimits limits_;
  QTimer idle_;
  QTimer total_;
  HttpReply result_;
  bool done_ = false;
};

// The one guarded HTTP client of the program: GET and form POST, http and https only, bounded
// in time and size, redirects followed only within the origin of the address asked for.
// get() and post() wait in a local event loop (user input held back), so the window stays
// painted; callers show the busy panel. start() does not wait.
// The network side is the module libcantivo_http.so, loaded on the first request from
// lib/cantivo/ beside the program's folder (or from modulePath); a module that cannot be loaded
// fails the request as kNetwork with the loader's reason.
class HttpClient {
 public:
  HttpClient();
  explicit HttpClient(QString modulePath);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  HttpReply get(const QUrl& url, const HttpLimits& limits = {});
  HttpReply post(const QUrl& url, const HttpPost& form, const HttpLimits& limits = {});
  // The request under way, or null with *refused set when it cannot start: kRefused for an
  // address that is no web address, kNetwork when the module cannot be loaded.
  HttpTransfer* start(const QUrl& url, const HttpLimits& limits = {}, const HttpPost* form = nullptr,
                      HttpReply* refused = nullptr);

 private:
  HttpReply wait(HttpTransfer* transfer);
  // The engine of the module, loaded on first use; null with the reason when it cannot be.
  HttpEngine* engine(QString* error);

  QString modulePath_;
  std::unique_ptr<HttpEngine> engine_;
};

// Where the program's HTTP module lives: lib/cantivo/ beside the program's bin/ folder.
QString defaultHttpModulePath();

// Scheme, host and port of two addresses are the same (the port by its scheme's default).
bool sameOrigin(const QUrl& a, const QUrl& b);
// An absolute http or https address with a host.
bool isWebAddress(const QUrl& url);

}  // namespace cantivo::platform::net
