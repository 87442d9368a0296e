#include "platform/net/http_client.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace cantivo::platform::net {
namespace {

bool webAddress(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

int defaultPort(const QUrl& url) { return url.scheme().toLower() == QLatin1String("https") ? 443 : 80; }

HttpReply failed(HttpFailure failure, const QString& why) {
  HttpReply reply;
  reply.failure = failure;
  reply.error = why;
  return reply;
}

}  // namespace

bool sameOrigin(const QUrl& a, const QUrl& b) {
  return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
         a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(defaultPort(a)) == b.port(defaultPort(b));
}

HttpClient::HttpClient() : manager_(std::make_unique<QNetworkAccessManager>()) {}

HttpClient::~HttpClient() = default;

HttpReply HttpClient::get(const QUrl& url, const HttpLimits& limits) {
  if (!webAddress(url)) return failed(HttpFailure::kRefused, QStringLiteral("not a web address: ") + url.toDisplayString());
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
  request.setMaximumRedirectsAllowed(5);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  QNetworkReply* reply = manager_->get(request);

  HttpReply result;
  QEventLoop loop;
  QTimer idle;
  idle.setSingleShot(true);
  QTimer total;
  total.setSingleShot(true);
  auto stop = [&](HttpFailure failure, const QString& why) {
    if (result.failure != HttpFailure::kNone) return;
    result.failure = failure;
    result.error = why;
    reply->abort();
  };
  QObject::connect(reply, &QNetworkReply::redirected, &loop, [&](const QUrl& target) {
    if (webAddress(target) && sameOrigin(target, url))
      emit reply->redirectAllowed();
    else
      stop(HttpFailure::kRedirectedAway, QStringLiteral("redirected away to ") + target.toDisplayString());
  });
  QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > limits.maxBytes)
      stop(HttpFailure::kTooLarge, QStringLiteral("the reply announces %1 bytes").arg(length.toLongLong()));
  });
  QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
    idle.start(limits.idleTimeoutMs);
    result.body += reply->readAll();
    if (result.body.size() > limits.maxBytes) stop(HttpFailure::kTooLarge, QStringLiteral("the reply is too large"));
  });
  QObject::connect(&idle, &QTimer::timeout, &loop, [&] { stop(HttpFailure::kTimeout, QStringLiteral("no data in time")); });
  QObject::connect(&total, &QTimer::timeout, &loop, [&] { stop(HttpFailure::kTimeout, QStringLiteral("the reply took too long")); });
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  idle.start(limits.idleTimeoutMs);
  total.start(limits.totalTimeoutMs);
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);

  if (result.failure == HttpFailure::kNone) {
    result.body += reply->readAll();
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    if (result.body.size() > limits.maxBytes) {
      result.failure = HttpFailure::kTooLarge;
      result.error = QStringLiteral("the reply is too large");
    } else if (reply->error() != QNetworkReply::NoError && (result.status < 300 || result.status == 0)) {
      result.failure = HttpFailure::kNetwork;
      result.error = reply->errorString();
    } else if (result.status < 200 || result.status >= 300) {
      result.failure = HttpFailure::kHttpStatus;
      result.error = QStringLiteral("HTTP status %1").arg(result.status);
    }
  }
  if (!result.ok()) result.body.clear();
  reply->deleteLater();
  return result;
}

}  // namespace cantivo::platform::net
