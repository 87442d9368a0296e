#include "platform/net/http_client.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace cantivo::platform::net {
namespace {

// The name every request gives the library's server.
constexpr char kAgentName[] = "Dorvane";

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

HttpTransfer::HttpTransfer(QNetworkReply* reply, const QUrl& asked, const HttpLimits& limits)
    : reply_(reply), asked_(asked), limits_(limits) {
  result_.url = asked;
  idle_.setSingleShot(true);
  total_.setSingleShot(true);
  connect(reply, &QNetworkReply::redirected, this, [this](const QUrl& target) {
    if (isWebAddress(target) && sameOrigin(target, asked_)) {
      result_.url = target;
      emit reply_->redirectAllowed();
    } else {
      stop(HttpFailure::kRedirectedAway, QStringLiteral("redirected away to ") + target.toDisplayString());
    }
  });
  connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > limits_.maxBytes)
      stop(HttpFailure::kTooLarge, QStringLiteral("the reply announces %1 bytes").arg(length.toLongLong()));
  });
  connect(reply, &QNetworkReply::readyRead, this, [this] {
    idle_.start(limits_.idleTimeoutMs);
    result_.body += reply_->read(limits_.maxBytes + 1 - result_.body.size());
    if (result_.body.size() > limits_.maxBytes) stop(HttpFailure::kTooLarge, QStringLiteral("the reply is too large"));
  });
  connect(&idle_, &QTimer::timeout, this, [this] { stop(HttpFailure::kTimeout, QStringLiteral("no data in time")); });
  connect(&total_, &QTimer::timeout, this,
          [this] { stop(HttpFailure::kTimeout, QStringLiteral("the reply took too long")); });
  connect(reply, &QNetworkReply::finished, this, &HttpTransfer::complete);
  idle_.start(limits_.idleTimeoutMs);
  total_.start(limits_.totalTimeoutMs);
}

HttpTransfer::~HttpTransfer() {
  if (reply_) {
    reply_->disconnect(this);
    reply_->abort();
    reply_->deleteLater();
  }
}

void HttpTransfer::abort() { stop(HttpFailure::kAborted, QStringLiteral("given up")); }

void HttpTransfer::stop(HttpFailure failure, const QString& why) {
  if (done_ || result_.failure != HttpFailure::kNone) return;
  result_.failure = failure;
  result_.error = why;
  // abort() emits finished, which completes the transfer.
  if (reply_ && !reply_->isFinished()) reply_->abort();
  else complete();
}

void HttpTransfer::complete() {
  if (done_) return;
  done_ = true;
  idle_.stop();
  total_.stop();
  if (result_.failure == HttpFailure::kNone && reply_) {
    result_.body += reply_->read(limits_.maxBytes + 1 - result_.body.size());
    result_.status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result_.contentType = reply_->header(QNetworkRequest::ContentTypeHeader).toString();
    if (result_.body.size() > limits_.maxBytes) {
      result_.failure = HttpFailure::kTooLarge;
      result_.error = QStringLiteral("the reply is too large");
    } else if (reply_->error() != QNetworkReply::NoError && (result_.status < 300 || result_.status == 0)) {
      result_.failure = HttpFailure::kNetwork;
      result_.error = reply_->errorString();
    } else if (result_.status < 200 || result_.status >= 300) {
      result_.failure = HttpFailure::kHttpStatus;
      result_.error = QStringLiteral("HTTP status %1").arg(result_.status);
    }
  }
  if (!result_.ok()) result_.body.clear();
  emit finished(result_);
  deleteLater();
}

HttpClient::HttpClient() : manager_(std::make_unique<QNetworkAccessManager>()) {}

HttpClient::~HttpClient() = default;

HttpTransfer* HttpClient::start(const QUrl& url, const HttpLimits& limits, const HttpPost* form, HttpReply* refused) {
  if (!isWebAddress(url)) {
    if (refused) *refused = failed(HttpFailure::kRefused, QStringLiteral("not a web address: ") + url.toDisplayString());
    return nullptr;
  }
  QNetworkRequest request(url);
  request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(kAgentName));
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
  request.setMaximumRedirectsAllowed(5);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  QNetworkReply* reply = nullptr;
  if (form) {
    request.setHeader(QNetworkRequest::ContentTypeHeader, form->contentType);
    reply = manager_->post(request, form->body);
  } else {
    reply = manager_->get(request);
  }
  return new HttpTransfer(reply, url, limits);
}

HttpReply HttpClient::wait(HttpTransfer* transfer) {
  HttpReply result;
  QEventLoop loop;
  QObject::connect(transfer, &HttpTransfer::finished, &loop, [&](const HttpReply& reply) {
    result = reply;
    loop.quit();
  });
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
