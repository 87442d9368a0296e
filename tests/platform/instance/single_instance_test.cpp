#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QThread>

#include <thread>

#include <sys/stat.h>

#include "platform/instance/hand_over_message.h"
#include "platform/instance/single_instance.h"

namespace cantivo::platform {
namespace {

TEST(HandOverFrame, RoundTripsAndRefusesDamage) {
  const QString text = QStringLiteral("/home/u/Lieder/歌.cvd");
  QString out;
  ASSERT_EQ(decodeHandOver(encodeHandOver(text), &out), FrameState::kComplete);
  EXPECT_EQ(out, text);

  const QByteArray good = encodeHandOver(QStringLiteral("abcdef"));
  QByteArray tooLong("CVHO\x00\x00\x80\x01", 8);
  QByteArray badUtf8 = QByteArray("CVHO\x00\x00\x00\x02", 8) + QByteArray("\xC3\x28", 2);
  QByteArray withNul = QByteArray("CVHO\x00\x00\x00\x01", 8) + QByteArray(1, '\0');
  struct Case {
    const char* name;
    QByteArray bytes;
    FrameState want;
  } cases[] = {
      {"header only in part", good.left(5), FrameState::kIncomplete},
      {"body in part", good.left(good.size() - 1), FrameState::kIncomplete},
      {"wrong magic", QByteArray("XVHO") + good.mid(4), FrameState::kInvalid},
      {"wrong magic seen early", QByteArray("CX"), FrameState::kInvalid},
      {"length over the limit", tooLong, FrameState::kInvalid},
      {"bytes after the frame", good + "x", FrameState::kInvalid},
      {"not UTF-8", badUtf8, FrameState::kInvalid},
      {"NUL in the text", withNul, FrameState::kInvalid},
      {"empty text", encodeHandOver(QString()), FrameState::kComplete},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decodeHandOver(c.bytes, nullptr), c.want) << c.name;
  }
}

// Runs the event loop until pred holds or ms pass.
template <typename Pred>
bool waitFor(Pred pred, int ms = 5000) {
  QElapsedTimer t;
  t.start();
  while (!pred() && t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return pred();
}

class HandOverServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath(QStringLiteral("s"));
    ASSERT_TRUE(server.listen(path));
    QObject::connect(&server, &HandOverServer::received,
                     [this](const QString& t) { got.append(t); });
    QObject::connect(&server, &HandOverServer::rejected,
                     [this](const QString& r) { rejected.append(r); });
  }
  // The sender blocks, so it runs beside the event loop that serves it.
  bool send(const QString& text) {
    bool ok = false;
    std::thread sender([&] { ok = sendHandOver(path, text, 3000); });
    waitFor([&] { return got.contains(text) || !rejected.isEmpty(); });
    sender.join();
    return ok;
  }

  int argc = 1;
  char arg0[8] = "test";
  char* argv[1] = {arg0};
  QCoreApplication app{argc, argv};
  QTemporaryDir dir;
  QString path;
  HandOverServer server;
  QStringList got;
  QStringList rejected;
};

TEST_F(HandOverServerTest, EveryHandOverArrivesNotOnlyTheFirst) {
  EXPECT_TRUE(send(QStringLiteral("/tmp/one.cvd")));
  EXPECT_TRUE(send(QStringLiteral("/tmp/two.cvd")));
  EXPECT_TRUE(send(QStringLiteral("/tmp/three.cvd")));
  EXPECT_EQ(got, (QStringList{"/tmp/one.cvd", "/tmp/two.cvd", "/tmp/three.cvd"}));
}

TEST_F(HandOverServerTest, OversizedAndMalformedSendersAreDroppedAndServingGoesOn) {
  bool closed = false;
  std::thread bad([&] {
    QLocalSocket s;
    s.connectToServer(path);
    if (!s.waitForConnected(2000)) return;
    s.write(QByteArray("CVHO\x7F\xFF\xFF\xFF", 8) + QByteArray(1000, 'a'));
    s.waitForBytesWritten(2000);
    closed = !s.waitForReadyRead(2000) && s.state() != QLocalSocket::ConnectedState;
  });
  waitFor([&] { return !rejected.isEmpty(); });
  bad.join();
  EXPECT_TRUE(closed);
  ASSERT_EQ(rejected.size(), 1);
  EXPECT_TRUE(got.isEmpty());
  rejected.clear();
  EXPECT_TRUE(send(QStringLiteral("/tmp/after.cvd")));
  EXPECT_EQ(got, QStringList{"/tmp/after.cvd"});
}

TEST_F(HandOverServerTest, SilentConnectionTimesOut) {
  server.setReadTimeout(200);
  std::thread idle([&] {
    QLocalSocket s;
    s.connectToServer(path);
    s.waitForConnected(2000);
    s.write("CV");
    s.waitForBytesWritten(1000);
    s.waitForDisconnected(3000);
  });
  EXPECT_TRUE(waitFor([&] { return !rejected.isEmpty(); }));
  idle.join();
  EXPECT_TRUE(got.isEmpty());
}

TEST_F(HandOverServerTest, SendingWithNoServerFails) {
  QString error;
  EXPECT_FALSE(sendHandOver(dir.filePath(QStringLiteral("none")), QStringLiteral("x"), 300, &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST(PrivateFolder, OnlyAFolderOfThisUserAloneIsUsed) {
  QTemporaryDir dir;
  const QString made = dir.filePath(QStringLiteral("made"));
  ASSERT_EQ(checkedPrivateFolder(made), made);
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(made).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  const QString open = dir.filePath(QStringLiteral("open"));
  ASSERT_TRUE(QDir().mkpath(open));
  QFile::setPermissions(open, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                  QFile::ExeGroup);
  QString why;
  EXPECT_TRUE(checkedPrivateFolder(open, &why).isEmpty());
  EXPECT_TRUE(why.contains(QStringLiteral("open to other users"))) << qPrintable(why);

  const QString link = dir.filePath(QStringLiteral("link"));
  ASSERT_TRUE(QFile::link(made, link));
  EXPECT_TRUE(checkedPrivateFolder(link, &why).isEmpty());
  EXPECT_TRUE(why.contains(QStringLiteral("not a folder"))) << qPrintable(why);

  const QString file = dir.filePath(QStringLiteral("file"));
  QFile(file).open(QIODevice::WriteOnly);
  EXPECT_TRUE(checkedPrivateFolder(file).isEmpty());
}

}  // namespace
}  // namespace cantivo::platform
