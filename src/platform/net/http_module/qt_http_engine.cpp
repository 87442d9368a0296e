// The network side of the HTTP client: QNetworkAccessManager behind the engine interface.
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>

#include "platform/net/http_engine.h"

namespace cantivo::platform::net {
namespace {

// Handed to setMaximumRedirectsAllowed. A reply that needs more hops than this ends with an error
// instead of another wireRedirected report.
constexpr int kMaxRedirects = 5;

// A QObject only to be the context of the reply's connections, so they end with it.
class QtWire final : public QObject, public HttpWire {
 public:
  // Each lambda captures events by reference, so the events object must outlive the wire. The wire
  // is the connections' context, so they end when it is destroyed.
  QtWire(QNetworkReply* reply, HttpWireEvents& events) : reply_(reply) {
    connect(reply, &QNetworkReply::redirected, this, [&events](const QUrl& target) { events.wireRedirected(target); });
    connect(reply, &QNetworkReply::metaDataChanged, this, [&events] { events.wireHeadersArrived(); });
    connect(reply, &QNetworkReply::readyRead, this, [&events] { events.wireDataArrived(); });
    connect(reply, &QNetworkReply::finished, this, [&events] { events.wireFinished(); });
  }
  // reply_ is a QPointer and is null once the manager has deleted the reply. Disconnecting before
  // abort keeps abort's finished signal from reaching events, which is how destroying a wire
  // aborts without a report. deleteLater defers the deletion to the event loop, so a wire
  // destroyed from inside one of the reply's own signals does not delete its emitter.
  ~QtWire() override {
    if (!reply_) return;
    reply_->disconnect(this);
    reply_->abort();
    reply_->deleteLater();
  }

  // Under UserVerifiedRedirectPolicy the reply holds after redirected until redirectAllowed is
  // emitted. Emitting it lets the reply go on to that target.
  void followRedirect() override {
    if (reply_) emit reply_->redirectAllowed();
  }
  // A reply the manager has already deleted counts as not running.
  bool running() const override { return reply_ && !reply_->isFinished(); }
  void abort() override {
    if (reply_) reply_->abort();
  }
  QByteArray read(qint64 maxBytes) override { return reply_ ? reply_->read(maxBytes) : QByteArray(); }
  qint64 announcedLength() const override {
    // The header is an invalid QVariant when the reply announced no Content-Length.
    const QVariant length = reply_ ? reply_->header(QNetworkRequest::ContentLengthHeader) : QVariant();
    return length.isValid() ? length.toLongLong() : -1;
  }
  int status() const override {
    // This is 0 before the headers arrive, for a reply without an HTTP status, and once the reply
    // is gone, since an invalid QVariant converts to 0.
    return reply_ ? reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
  }
  QString contentType() const override {
    return reply_ ? reply_->header(QNetworkRequest::ContentTypeHeader).toString() : QString();
  }
  QString error() const override {
    // The manager deletes its replies when it goes first.
    if (!reply_) return QStringLiteral("the request was dropped");
    if (reply_->error() == QNetworkReply::NoError) return {};
    // An empty errorString is replaced with a fixed text, so error() is never empty for a failed
    // reply.
    const QString why = reply_->errorString();
    return why.isEmpty() ? QStringLiteral("network error") : why;
  }

 private:
  QPointer<QNetworkReply> reply_;
};

class QtEngine final : public HttpEngine {
 public:
  // Builds the request with no cache (AlwaysNetwork) and with redirects held for followRedirect.
  // Only a POST carries a Content-Type, taken from the request.
  std::unique_ptr<HttpWire> send(const HttpRequest& request, HttpWireEvents& events) override {
    QNetworkRequest out(request.url);
    out.setHeader(QNetworkRequest::UserAgentHeader, request.userAgent);
    out.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    out.setMaximumRedirectsAllowed(kMaxRedirects);
    out.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply* reply = nullptr;
    if (request.post) {
      out.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
      reply = manager_.post(out, request.body);
    } else {
      reply = manager_.get(out);
    }
    // The wire connects to the reply right after get or post returns. The reply's signals arrive
    // through the event loop, so none is missed.
    return std::make_unique<QtWire>(reply, events);
  }

 private:
  // The manager parents every reply it makes and deletes them with itself. Wires that outlive the
  // engine then see a null reply_.
  QNetworkAccessManager manager_;
};

}  // namespace
}  // namespace cantivo::platform::net

// The factory named by kHttpEngineFactoryName. extern "C" keeps the symbol unmangled so it can be
// looked up by that string, and default visibility exports it from the module. The engine is
// allocated with new, and the caller deletes it.
extern "C" __attribute__((visibility("default"))) cantivo::platform::net::HttpEngine* cantivo_http_engine_v1() {
  return new cantivo::platform::net::QtEngine;
}
