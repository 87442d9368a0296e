/*
 * A bounded HTTP client over an engine loaded at run time. start checks the address, loads the
 * engine and creates an HttpTransfer, which sends the request and then handles the wire's events.
 * It keeps redirects within the origin, checks the announced length and reads data up to one byte
 * past the limit. stop records the first failure and ends the wire. complete fills the reply,
 * emits finished and schedules deletion. get and post wait for finished in a local event loop.
 */
#include "platform/net/http_client.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>

#include <dlfcn.h>

namespace cantivo::platform::net {
namespace {

// The name every request gives the library's server.
constexpr char kAgentName[] = "Dorvane";

// Fills in an absent port, so under http an address without a port and one with port 80 compare
// equal in sameOrigin.
int defaultPort(const QUrl& url) { return url.scheme().toLower() == QLatin1String("https") ? 443 : 80; }

HttpReply failed(HttpFailure failure, const QString& why) {
  HttpReply reply;
  reply.failure = failure;
  reply.error = why;
  return reply;
}

}  // namespace

bool isWebAddress(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
  return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
         a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(defaultPort(a)) == b.port(defaultPort(b));
}

HttpTransfer::HttpTransfer(HttpEngine& engine, const HttpRequest& request, const HttpLimits& limits)
    : asked_(request.url), limits_(limits) {
  result_.url = asked_;
  idle_.setSingleShot(true);
  total_.setSingleShot(true);
  connect(&idle_, &QTimer::timeout, this, [this] { stop(HttpFailure::kTimeout, QStringLiteral("no data in time")); });
  connect(&total_, &QTimer::timeout, this,
          [this] { stop(HttpFailure::kTimeout, QStringLiteral("the reply took too long")); });
  // Timers start after the engine has taken the request; the idle timer restarts on every data
  // arrival, the total one never does.
  wire_ = engine.send(request, *this);
  idle_.start(limits_.idleTimeoutMs);
  total_.start(limits_.totalTimeoutMs);
}

HttpTransfer::~HttpTransfer() = default;

void HttpTransfer::wireRedirected(const QUrl& target) {
  // Every redirect is checked against the first address, so a chain of them never leaves its
  // origin; result_.url follows the last accepted hop.
  if (isWebAddress(target) && sameOrigin(target, asked_)) {
    result_.url = target;
    wire_->followRedirect();
  } else {
    stop(HttpFailure::kRedirectedAway, QStringLiteral("redirected away to ") + target.toDisplayString());
  }
}

void HttpTransfer::wireHeadersArrived() {
  const qint64 length = wire_->announcedLength();
  if (length > limits_.maxBytes) stop(HttpFailure::kTooLarge, QStringLiteral("the reply announces %1 bytes").arg(length));
}

void HttpTransfer::wireDataArrived() {
  idle_.start(limits_.idleTimeoutMs);
  // Reads at most one byte past the limit, enough to tell it was exceeded: with maxBytes 4 MiB and
  // 10 bytes left under it, up to 11 are read.
  result_.body += wire_->read(limits_.maxBytes + 1 - result_.body.size());
  if (result_.body.size() > limits_.maxBytes) stop(HttpFailure::kTooLarge, QStringLiteral("the reply is too large"));
}

void HttpTransfer::abort() { stop(HttpFailure::kAborted, QStringLiteral("given up")); }

void HttpTransfer::stop(HttpFailure failure, const QString& why) {
  // The first failure wins; later ones, and any after completion, are ignored.
  if (done_ || result_.failure != HttpFailure::kNone) return;
  result_.failure = failure;
  result_.error = why;
  // abort() reports the wire finished, which completes the transfer.
  if (wire_ && wire_->running()) wire_->abort();
  else complete();
}

void HttpTransfer::complete() {
  // Runs once; finished is emitted at most once.
  if (done_) return;
  done_ = true;
  idle_.stop();
  total_.stop();
  if (result_.failure == HttpFailure::kNone && wire_) {
    result_.body += wire_->read(limits_.maxBytes + 1 - result_.body.size());
    result_.status = wire_->status();
    result_.contentType = wire_->contentType();
    const QString error = wire_->error();
    if (result_.body.size() > limits_.maxBytes) {
      result_.failure = HttpFailure::kTooLarge;
      result_.error = QStringLiteral("the reply is too large");
    } else if (!error.isEmpty() && (result_.status < 300 || result_.status == 0)) {
      result_.failure = HttpFailure::kNetwork;
      result_.error = error;
    } else if (result_.status < 200 || result_.status >= 300) {
      result_.failure = HttpFailure::kHttpStatus;
      result_.error = QStringLiteral("HTTP status %1").arg(result_.status);
    }
  }
  // A failed reply never carries a partial body.
  if (!result_.ok()) result_.body.clear();
  emit finished(result_);
  deleteLater();
}

QString defaultHttpModulePath() {
  return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/cantivo/") +
                         QLatin1String(kHttpModuleFileName));
}

HttpClient::HttpClient() = default;

HttpClient::HttpClient(QString modulePath) : modulePath_(std::move(modulePath)) {}

HttpClient::~HttpClient() = default;

HttpEngine* HttpClient::engine(QString* error) {
  if (engine_) return engine_.get();
  const QString path = modulePath_.isEmpty() ? defaultHttpModulePath() : modulePath_;
  // The module stays loaded for the process: wires of a transfer may outlive the client.
  void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    *error = QStringLiteral("cannot load the HTTP module: ") + (why ? QString::fromLocal8Bit(why) : path);
    return nullptr;
  }
  const auto factory = reinterpret_cast<HttpEngineFactory>(dlsym(handle, kHttpEngineFactoryName));
  if (!factory) {
    *error = path + QStringLiteral(" is no HTTP module of this program");
    return nullptr;
  }
  engine_.reset(factory());
  return engine_.get();
}

HttpTransfer* HttpClient::start(const QUrl& url, const HttpLimits& limits, const HttpPost* form, HttpReply* refused) {
  if (!isWebAddress(url)) {
    // Checked before loading the module, so a bad address never loads it.
    if (refused) *refused = failed(HttpFailure::kRefused, QStringLiteral("not a web address: ") + url.toDisplayString());
    return nullptr;
  }
  QString why;
  HttpEngine* sender = engine(&why);
  if (!sender) {
    if (refused) *refused = failed(HttpFailure::kNetwork, why);
    return nullptr;
  }
  HttpRequest request;
  request.url = url;
  request.userAgent = kAgentName;
  if (form) {
    request.post = true;
    request.body = form->body;
    request.contentType = form->contentType;
  }
  return new HttpTransfer(*sender, request, limits);
}

HttpReply HttpClient::wait(HttpTransfer* transfer) {
  HttpReply result;
  QEventLoop loop;
  QObject::connect(transfer, &HttpTransfer::finished, &loop, [&](const HttpReply& reply) {
    result = reply;
    loop.quit();
  });
  // Timers and network events still run inside this loop; only user input is held back.
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  return result;
}

HttpReply HttpClient::get(const QUrl& url, const HttpLimits& limits) {
  HttpReply refused;
  HttpTransfer* transfer = start(url, limits, nullptr, &refused);
  return transfer ? wait(transfer) : refused;
}

HttpReply HttpClient::post(const QUrl& url, const HttpPost& form, const HttpLimits& limits) {
  HttpReply refused;
  HttpTransfer* transfer = start(url, limits, &form, &refused);
  return transfer ? wait(transfer) : refused;
}

}  // namespace cantivo::platform::net
