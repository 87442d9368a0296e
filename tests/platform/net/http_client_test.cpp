/*
 * Runs HttpClient against a LocalHttpServer on the loopback interface. Each test registers
 * handlers by path and calls get with HttpLimits, which set a byte cap and idle and total
 * timeouts. Each test then checks the reply's status, body, type or HttpFailure kind, along with
 * the server's log of requested paths. Further tests cover refused schemes, a port where nothing
 * listens, a client built from a module path that cannot serve, and sameOrigin.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <dlfcn.h>

#include "support/local_http_server.h"
#include "platform/net/http_client.h"
#include "support/hang_guard.h"

namespace cantivo::platform::net {
namespace {

class HttpClientTest : public ::testing::Test {
 protected:
  // One QCoreApplication serves the whole suite and is made only if none exists; argc and argv are
  // static because the application keeps referring to them.
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "net_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }
  cantivo::testing::LocalHttpServer server_;
  HttpClient client_;
};

TEST_F(HttpClientTest, AReplyComesWholeWithItsType) {
  // The body and the content type must come back unchanged, charset included.
  server_.on("/score", [] { return cantivo::testing::LocalHttpServer::ok("JIEPAI(4/4)=", "text/plain; charset=gbk"); });
  const HttpReply reply = client_.get(server_.url("/score?id=7"), {kHangGuardMs, kHangGuardMs});
  ASSERT_TRUE(reply.ok()) << reply.error.toStdString();
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, QByteArray("JIEPAI(4/4)="));
  EXPECT_EQ(reply.contentType, QStringLiteral("text/plain; charset=gbk"));
  // The log holds the requested path together with its query.
  EXPECT_EQ(server_.log(), QStringList{QStringLiteral("/score?id=7")});
}

TEST_F(HttpClientTest, FailuresComeBackAsWhatTheyAreWithNoBody) {
  const QByteArray big(2000, 'x');
  server_.on("/big", [&] { return cantivo::testing::LocalHttpServer::ok(big); });
  // A reply that says nothing of its length and runs past the cap.
  server_.on("/endless", [&] {
    // There is no Content-Length, and with Connection: close the body ends only when the
    // connection closes, so the client must stop at maxBytes.
    return QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n") + big;
  });
  // The empty handler result gives the client nothing, so only a timeout ends this request.
  server_.on("/stall", [] { return QByteArray(); });
  // A redirect to a different host, which the client must not follow.
  server_.on("/away", [] { return cantivo::testing::LocalHttpServer::redirect(QUrl("http://127.0.0.2:9/x")); });
  // A redirect to /big on the same server, which is followed and then fails for its size.
  server_.on("/moved", [this] { return cantivo::testing::LocalHttpServer::redirect(server_.url("/big")); });

  // Only the stall waits out its time-out; every other case ends on what it receives.
  HttpLimits small;
  // The 1000-byte cap is below big's 2000 bytes, so every full body sent here is over the cap.
  small.maxBytes = 1000;
  small.idleTimeoutMs = kHangGuardMs;
  small.totalTimeoutMs = kHangGuardMs;
  HttpLimits impatient = small;
  // Only the stall gets the short 300 ms idle timeout, so it ends quickly.
  impatient.idleTimeoutMs = 300;
  struct Case {
    const char* path;
    HttpFailure failure;
  };
  // /missing has no handler and is expected to end as an HTTP status failure.
  const Case cases[] = {{"/missing", HttpFailure::kHttpStatus}, {"/big", HttpFailure::kTooLarge},
                        {"/endless", HttpFailure::kTooLarge},   {"/stall", HttpFailure::kTimeout},
                        {"/away", HttpFailure::kRedirectedAway}, {"/moved", HttpFailure::kTooLarge}};
  for (const Case& k : cases) {
    const bool stalls = k.failure == HttpFailure::kTimeout;
    const HttpReply reply = client_.get(server_.url(QLatin1String(k.path)), stalls ? impatient : small);
    EXPECT_EQ(reply.failure, k.failure) << k.path << ": " << reply.error.toStdString();
    // A failed reply never carries a partial body.
    EXPECT_TRUE(reply.body.isEmpty()) << k.path;
  }
  // The redirect within the origin was followed, the one away was not.
  EXPECT_TRUE(server_.log().contains(QStringLiteral("/big")));
  EXPECT_EQ(server_.log().count(QStringLiteral("/x")), 0);
}

TEST_F(HttpClientTest, OnlyWebAddressesAreAskedFor) {
  // Non-web schemes, an empty address and an address with no host are all refused before any
  // connection, so the server log stays empty.
  for (const char* address : {"file:///etc/passwd", "ftp://127.0.0.1/x", "javascript:alert(1)", "", "http://"}) {
    const HttpReply reply = client_.get(QUrl(QLatin1String(address)));
    EXPECT_EQ(reply.failure, HttpFailure::kRefused) << address;
  }
  EXPECT_TRUE(server_.log().isEmpty());
}

TEST_F(HttpClientTest, NoServerIsANetworkFailure) {
  QTcpServer probe;
  // Port 0 lets the system pick a free port, and closing the probe leaves that port with no
  // listener.
  probe.listen(QHostAddress::LocalHost, 0);
  const quint16 port = probe.serverPort();
  probe.close();
  const HttpReply reply = client_.get(QUrl(QStringLiteral("http://127.0.0.1:%1/score").arg(port)));
  EXPECT_EQ(reply.failure, HttpFailure::kNetwork);
}

TEST_F(HttpClientTest, WithoutItsModuleARequestFailsWithTheLoadersReason) {
  QTemporaryDir dir;
  QFile text(dir.filePath(QStringLiteral("libcantivo_http.so")));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a library");
  text.close();
  // A real library that is no module of the program.
  Dl_info core{};
  // dladdr finds the file of the library that holds qVersion: a real library that is not the HTTP
  // module.
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&qVersion), &core), 0);
  struct Case {
    QString path;
    const char* reason;
  } cases[] = {{dir.filePath(QStringLiteral("missing.so")), "missing.so"},
               {text.fileName(), "cannot load the HTTP module"},
               {QString::fromLocal8Bit(core.dli_fname), "no HTTP module"}};
  server_.on("/score", [] { return cantivo::testing::LocalHttpServer::ok("JIEPAI(4/4)="); });
  for (const Case& c : cases) {
    // Each client is built from its own module path.
    HttpClient client(c.path);
    const HttpReply reply = client.get(server_.url("/score"));
    EXPECT_EQ(reply.failure, HttpFailure::kNetwork) << c.reason;
    EXPECT_TRUE(reply.error.contains(QLatin1String(c.reason))) << reply.error.toStdString();
    HttpReply refused;
    // start refuses in the same way: it returns nullptr and reports the failure through its last
    // argument.
    EXPECT_EQ(client.start(server_.url("/score"), {}, nullptr, &refused), nullptr);
    EXPECT_EQ(refused.failure, HttpFailure::kNetwork) << c.reason;
  }
  // No case ever reaches the server.
  EXPECT_TRUE(server_.log().isEmpty());
}

TEST(SameOrigin, SchemeHostAndPortDecide) {
  // Host case is ignored, and http's default port 80 equals an explicit :80.
  EXPECT_TRUE(sameOrigin(QUrl("http://Lib.example/cv/a"), QUrl("http://lib.example:80/b")));
  EXPECT_FALSE(sameOrigin(QUrl("http://lib.example/"), QUrl("https://lib.example/")));
  EXPECT_FALSE(sameOrigin(QUrl("http://lib.example/"), QUrl("http://lib.example:8080/")));
  EXPECT_FALSE(sameOrigin(QUrl("http://lib.example/"), QUrl("http://other.example/")));
}

}  // namespace
}  // namespace cantivo::platform::net
