#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <memory>

// The boundary between the HTTP client and the module that talks to the network
// (libcantivo_http.so, loaded on the first request so a program that never goes online never
// loads the network libraries). Only Qt Core types cross it.

namespace cantivo::platform::net {

// One request as the engine sends it. The engine follows a redirect only once it is told to,
// takes nothing from a cache and follows at most a few redirects.
struct HttpRequest {
  QUrl url;
  QByteArray userAgent;
  bool post = false;
  QByteArray body;
  QByteArray contentType;
};

// What a reply reports while it arrives, on the thread that sent it.
class HttpWireEvents {
 public:
  virtual void wireRedirected(const QUrl& target) = 0;
  virtual void wireHeadersArrived() = 0;
  virtual void wireDataArrived() = 0;
  virtual void wireFinished() = 0;

 protected:
  ~HttpWireEvents() = default;
};

// One reply on the wire. Destroying it aborts the reply without another report.
class HttpWire {
 public:
  virtual ~HttpWire() = default;
  // Goes on to the target last reported by wireRedirected.
  virtual void followRedirect() = 0;
  // Sent and not finished yet.
  virtual bool running() const = 0;
  // Ends the reply; wireFinished is reported before it returns.
  virtual void abort() = 0;
  virtual QByteArray read(qint64 maxBytes) = 0;
  // The Content-Length the reply announces; -1 without one.
  virtual qint64 announcedLength() const = 0;
  virtual int status() const = 0;
  virtual QString contentType() const = 0;
  // Why the reply did not arrive as sent (connection, TLS, protocol, an error status); empty
  // when it did.
  virtual QString error() const = 0;
};

class HttpEngine {
 public:
  virtual ~HttpEngine() = default;
  // The reply to request; events are reported until the wire finishes or is destroyed.
  virtual std::unique_ptr<HttpWire> send(const HttpRequest& request, HttpWireEvents& events) = 0;
};

// The module's only export, a function of this type: a new engine, owned by the caller.
using HttpEngineFactory = HttpEngine* (*)();
inline constexpr char kHttpEngineFactoryName[] = "cantivo_http_engine_v1";
inline constexpr char kHttpModuleFileName[] = "libcantivo_http.so";

}  // namespace cantivo::platform::net
