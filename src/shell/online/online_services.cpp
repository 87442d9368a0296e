/*
 * Holds the access rules of the online library and sends every request through them. Each method
 * rereads the settings from the ini file and builds addresses only while online. An address is
 * checked against the base's origin before the single HttpClient is used. Each ReplyKind gets its
 * own size cap. fetch also guards waiting requests with busy_, while startPage checks the origin
 * only.
 */
#include "shell/online/online_services.h"

#include <QUrlQuery>

#include "shell/online/url_codec.h"

namespace cantivo::shell::online {
namespace {

// Failures raised here carry kRefused and a reason, so callers read them like any failure of the
// client.
platform::net::HttpReply refusedReply(const QString& why) {
  platform::net::HttpReply reply;
  reply.failure = platform::net::HttpFailure::kRefused;
  reply.error = why;
  return reply;
}

}  // namespace

// Caps in bytes: 1 MiB for pages, 4 MiB for scores, 8 MiB for packages and 64 KiB for update
// checks.
qint64 replyCap(ReplyKind kind) {
  switch (kind) {
    case ReplyKind::kPage: return 1024 * 1024;
    case ReplyKind::kScore: return 4 * 1024 * 1024;
    case ReplyKind::kPackage: return 8 * 1024 * 1024;
    case ReplyKind::kUpdate: return 64 * 1024;
  }
  // Reached only for a value outside the enum, which then gets a cap of zero.
  return 0;
}

OnlineServices::OnlineServices(QString iniPath) : iniPath_(std::move(iniPath)) {}

OnlineSettings OnlineServices::settings() const { return readOnlineSettings(iniPath_); }

QUrl OnlineServices::servicePage(const QString& pageAndQuery) const {
  const OnlineSettings s = settings();
  if (!s.online()) return {};
  // QUrl resolution applies: a relative page replaces the last path segment of the base.
  return s.ServiceBaseUrl.resolved(QUrl(pageAndQuery));
}

QUrl OnlineServices::noticePage(const QString& versionString) const {
  return servicePage(QStringLiteral("cvad.asp?id=") + QueryValue(settings().UserId) + QStringLiteral("&Ver=") +
                     QueryValue(versionString));
}

QUrl OnlineServices::updateCheckPage(const QString& versionString) const {
  return servicePage(QStringLiteral("cvnewver.asp?act=chkver&ver=") + QueryValue(versionString));
}

bool OnlineServices::allowed(const QUrl& url) const {
  const OnlineSettings s = settings();
  return s.online() && platform::net::isWebAddress(url) && platform::net::sameOrigin(url, s.ServiceBaseUrl);
}

platform::net::HttpLimits OnlineServices::limits(ReplyKind kind) const {
  platform::net::HttpLimits l;
  l.idleTimeoutMs = idleMs_;
  l.totalTimeoutMs = totalMs_;
  l.maxBytes = replyCap(kind);
  return l;
}

void OnlineServices::setTimeouts(int idleMs, int totalMs) {
  idleMs_ = idleMs;
  totalMs_ = totalMs;
}

platform::net::HttpReply OnlineServices::fetch(const QUrl& url, ReplyKind kind) {
  if (!allowed(url)) return refusedReply(QStringLiteral("not an address of the score library: ") + url.toDisplayString());
  // The origin is checked before the busy flag, so a foreign address reports the origin reason
  // even while another download runs.
  if (busy_) return refusedReply(QStringLiteral("another download is under way"));
  // busy_ is set only while client_.get runs, so a second fetch that arrives before get returns is
  // refused.
  busy_ = true;
  platform::net::HttpReply reply = client_.get(url, limits(kind));
  busy_ = false;
  return reply;
}

QString OnlineServices::HttpGetText(const QUrl& url, ReplyKind kind) {
  const platform::net::HttpReply reply = fetch(url, kind);
  // Any failure, a refusal included, becomes an empty string, and its reason does not reach the
  // caller.
  return reply.ok() ? ReplyText(reply.body, reply.contentType) : QString();
}

platform::net::HttpTransfer* OnlineServices::startPage(const QUrl& url, const platform::net::HttpPost* form,
                                                       platform::net::HttpReply* refused) {
  if (!allowed(url)) {
    if (refused) *refused = refusedReply(QStringLiteral("not an address of the score library: ") + url.toDisplayString());
    return nullptr;
  }
  // Non-waiting requests leave busy_ untouched, so they can run beside a fetch.
  return client_.start(url, limits(ReplyKind::kPage), form, refused);
}

}  // namespace cantivo::shell::online
