/*
 * Exercises the single-instance hand-over. It covers the frame format built by encodeHandOver and
 * checked by decodeHandOver. It covers a HandOverServer on a local socket that emits received for
 * each complete text and rejected with a reason for each dropped peer. It covers sendHandOver,
 * which blocks until its text is delivered or refused. Senders run on their own threads or as raw
 * POSIX sockets while the main thread runs the event loop through waitFor. Further tests cover
 * checkedPrivateFolder and, as root only, forked processes of another user on either end of the
 * socket.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <thread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/instance/hand_over_message.h"
#include "platform/instance/single_instance.h"
#include "support/hang_guard.h"

namespace cantivo::platform {
namespace {

TEST(HandOverFrame, RoundTripsAndRefusesDamage) {
  const QString text = QStringLiteral("/home/u/Lieder/歌.cvd");
  QString out;
  // The text mixes a path with non-ASCII characters, so the round trip also covers the UTF-8
  // encoding of the body.
  ASSERT_EQ(decodeHandOver(encodeHandOver(text), &out), FrameState::kComplete);
  EXPECT_EQ(out, text);

  // good is a well-formed frame whose prefixes and extensions build several damaged cases below;
  // the other frames are put together byte by byte.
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
  // decodeHandOver gets nullptr for its output here, so each case checks only the returned state,
  // and the case's name is printed on failure.
  for (const Case& c : cases) {
    EXPECT_EQ(decodeHandOver(c.bytes, nullptr), c.want) << c.name;
  }
}

// Builds a Unix socket address for the raw POSIX calls. The zeroed struct and a copy limit one
// short of sun_path keep the path NUL-terminated, but a longer path is cut short.
sockaddr_un socketAddress(const QByteArray& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
  return address;
}

// Runs the event loop until pred holds or ms pass.
template <typename Pred>
bool waitFor(Pred pred, int ms = kHangGuardMs) {
  QElapsedTimer t;
  t.start();
  // Each pass handles pending events for up to 20 ms and then sleeps 5 ms, so a cheap pred is not
  // polled in a busy spin.
  while (!pred() && t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  // pred is asked once more after the loop, so a condition that became true during the last pass
  // still counts.
  return pred();
}

// Each test gets a fresh application, a temporary folder and a server listening at <dir>/s, with
// every received text and rejection reason appended to got and rejected. Members are built in
// declaration order, so app exists before server and outlives it, and server is destroyed before
// dir removes its folder.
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
    // ok is written by the sender thread and read only after join, which orders the write before
    // the read.
    bool ok = false;
    std::thread sender([&] { ok = sendHandOver(path, text, kHangGuardMs); });
    // The wait also stops on the first rejection, so a refused send ends early instead of running
    // on to the hang guard.
    waitFor([&] { return got.contains(text) || !rejected.isEmpty(); });
    sender.join();
    return ok;
  }

  // argc, arg0 and argv are declared before app so they outlive it, because QCoreApplication keeps
  // referring to argc.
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

// Counts this process's open descriptors from /proc/self/fd. Every count is taken the same way, so
// only the differences between counts matter.
int openDescriptors() { return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size()); }

TEST_F(HandOverServerTest, EveryHandOverArrivesNotOnlyTheFirstAndLeavesNoDescriptorOpen) {
  const int open = openDescriptors();
  EXPECT_TRUE(send(QStringLiteral("/tmp/one.cvd")));
  EXPECT_TRUE(send(QStringLiteral("/tmp/two.cvd")));
  EXPECT_TRUE(send(QStringLiteral("/tmp/three.cvd")));
  EXPECT_EQ(got, (QStringList{"/tmp/one.cvd", "/tmp/two.cvd", "/tmp/three.cvd"}));
  // A send to a path with no server must fail and, like the successful sends, leave no descriptor
  // open.
  EXPECT_FALSE(sendHandOver(dir.filePath(QStringLiteral("none")), QStringLiteral("x"), 300));
  EXPECT_EQ(openDescriptors(), open);
  server.close();
  // Closing the server releases one more descriptor, its listening socket, so the count falls one
  // below the starting count.
  EXPECT_EQ(openDescriptors(), open - 1);
}

TEST_F(HandOverServerTest, OversizedAndMalformedSendersAreDroppedAndServingGoesOn) {
  bool closed = false;
  std::thread bad([&] {
    QLocalSocket s;
    s.connectToServer(path);
    if (!s.waitForConnected(kHangGuardMs)) return;
    // The header is followed by 1000 bytes. closed becomes true only when no reply ever arrives
    // and the socket is no longer connected, that is, when the server hung up on this peer.
    s.write(QByteArray("CVHO\x7F\xFF\xFF\xFF", 8) + QByteArray(1000, 'a'));
    s.waitForBytesWritten(kHangGuardMs);
    closed = !s.waitForReadyRead(kHangGuardMs) && s.state() != QLocalSocket::ConnectedState;
  });
  waitFor([&] { return !rejected.isEmpty(); });
  bad.join();
  EXPECT_TRUE(closed);
  ASSERT_EQ(rejected.size(), 1);
  EXPECT_TRUE(got.isEmpty());
  // The list is cleared because the following send stops waiting at any rejection, and it must
  // wait for its own text instead.
  rejected.clear();
  EXPECT_TRUE(send(QStringLiteral("/tmp/after.cvd")));
  EXPECT_EQ(got, QStringList{"/tmp/after.cvd"});
}

TEST_F(HandOverServerTest, SilentConnectionTimesOut) {
  // A short read timeout keeps the test quick. The peer sends only the first two bytes of the
  // magic and then waits to be disconnected.
  server.setReadTimeout(200);
  std::thread idle([&] {
    QLocalSocket s;
    s.connectToServer(path);
    s.waitForConnected(kHangGuardMs);
    s.write("CV");
    s.waitForBytesWritten(kHangGuardMs);
    s.waitForDisconnected(kHangGuardMs);
  });
  EXPECT_TRUE(waitFor([&] { return !rejected.isEmpty(); }));
  idle.join();
  EXPECT_TRUE(got.isEmpty());
}

// A raw peer connected to path that sends bytes and then waits; true when the server closed the
// connection (the read sees its end) before the hang guard.
bool droppedAfterSending(const QByteArray& path, const QByteArray& bytes) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_un address = socketAddress(path);
  // SO_RCVTIMEO gets whole seconds from kHangGuardMs / 1000, so a guard of 2500 ms waits 2 s. A
  // read that times out returns -1 and counts as not dropped.
  timeval guard{kHangGuardMs / 1000, 0};
  // Each step runs only if the one before it succeeded. Sending empty bytes returns 0, which
  // equals their size, so a silent peer still counts as connected.
  bool dropped = ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard) == 0 &&
                 ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                 ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
  char byte = 0;
  // A read of 0 is the end of stream that the server's close produces; a byte or an error means
  // the peer was not dropped.
  dropped = dropped && ::read(fd, &byte, 1) == 0;
  ::close(fd);
  return dropped;
}

TEST_F(HandOverServerTest, APeerThatSendsNothingIsDroppedAfterTheTimeout) {
  server.setReadTimeout(200);
  bool dropped = false;
  std::thread idle([&] { dropped = droppedAfterSending(QFile::encodeName(path), QByteArray()); });
  EXPECT_TRUE(waitFor([&] { return !rejected.isEmpty(); }));
  idle.join();
  EXPECT_TRUE(dropped);
  // The rejection reason is checked word for word.
  EXPECT_EQ(rejected, QStringList{QStringLiteral("hand-over timed out")});
  rejected.clear();
  // After dropping the silent peer, the server still accepts and delivers a new hand-over.
  EXPECT_TRUE(send(QStringLiteral("/tmp/after.cvd")));
}

TEST_F(HandOverServerTest, TheSocketIsTheOwnersAloneAndGoesWithTheServer) {
  const QByteArray file = QFile::encodeName(path);
  struct stat info {};
  // lstat does not follow a symbolic link at the path. The file itself must be a socket with
  // owner-only read and write.
  ASSERT_EQ(::lstat(file.constData(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // A connection still open when the server closes is closed with it.
  const int open = openDescriptors();
  bool dropped = false;
  // The peer sends a partial frame and then waits, which keeps its connection open inside the
  // server.
  std::thread waiting([&] { dropped = droppedAfterSending(file, QByteArray("CV")); });
  // The server has taken the connection once both ends are open here: the peer's and its own.
  EXPECT_TRUE(waitFor([&] { return openDescriptors() == open + 2; }));
  // Closing the server must also close that connection, so the peer's read sees end of stream, and
  // must remove the socket file.
  server.close();
  waiting.join();
  EXPECT_TRUE(dropped);
  EXPECT_NE(::lstat(file.constData(), &info), 0);
  // A connection ended by close does not count as a rejection.
  EXPECT_TRUE(rejected.isEmpty());
}

TEST_F(HandOverServerTest, AFileLeftAtThePathIsReplaced) {
  // The fixture's server is closed first so that an empty regular file can occupy the socket's
  // path before listen is called again.
  server.close();
  QFile left(path);
  ASSERT_TRUE(left.open(QIODevice::WriteOnly));
  left.close();
  QString error;
  ASSERT_TRUE(server.listen(path, &error)) << qPrintable(error);
  EXPECT_TRUE(send(QStringLiteral("/tmp/again.cvd")));
}

TEST(HandOverSocketPath, APathTooLongForTheAddressIsAnErrorNotCutShort) {
  int argc = 1;
  char arg0[] = "test";
  char* argv[] = {arg0};
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  // A 120-character file name alone exceeds the room in sockaddr_un's sun_path, whatever the
  // temporary folder's own path is.
  const QString path = dir.filePath(QString(120, QLatin1Char('s')));
  HandOverServer server;
  QString error;
  EXPECT_FALSE(server.listen(path, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("too long"))) << qPrintable(error);
  // The failed listen must leave nothing in the folder, not even a socket under a shortened name.
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
  error.clear();
  // The sender refuses the same path for the same reason instead of connecting to a truncated
  // address.
  EXPECT_FALSE(sendHandOver(path, QStringLiteral("x"), 300, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("too long"))) << qPrintable(error);
}

TEST_F(HandOverServerTest, SendingWithNoServerFails) {
  QString error;
  EXPECT_FALSE(sendHandOver(dir.filePath(QStringLiteral("none")), QStringLiteral("x"), 300, &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST(PrivateFolder, OnlyAFolderOfThisUserAloneIsUsed) {
  QTemporaryDir dir;
  const QString made = dir.filePath(QStringLiteral("made"));
  // A folder that does not exist yet is created with mode 0700 and its path is returned.
  ASSERT_EQ(checkedPrivateFolder(made), made);
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(made).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  const QString open = dir.filePath(QStringLiteral("open"));
  ASSERT_TRUE(QDir().mkpath(open));
  // Group read and execute leave the folder open to others, so it is refused with an empty result
  // and a reason.
  QFile::setPermissions(open, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                  QFile::ExeGroup);
  QString why;
  EXPECT_TRUE(checkedPrivateFolder(open, &why).isEmpty());
  EXPECT_TRUE(why.contains(QStringLiteral("open to other users"))) << qPrintable(why);

  const QString link = dir.filePath(QStringLiteral("link"));
  // A symbolic link is refused as not a folder, even though it points to the valid folder.
  ASSERT_TRUE(QFile::link(made, link));
  EXPECT_TRUE(checkedPrivateFolder(link, &why).isEmpty());
  EXPECT_TRUE(why.contains(QStringLiteral("not a folder"))) << qPrintable(why);

  const QString file = dir.filePath(QStringLiteral("file"));
  QFile(file).open(QIODevice::WriteOnly);
  // A regular file is refused as well.
  EXPECT_TRUE(checkedPrivateFolder(file).isEmpty());
}

// The user "nobody": a process of another user.
constexpr uid_t kOtherUser = 65534;

// Becomes the other user in a child process; false when that cannot be done.
bool becomeOtherUser() { return ::setgid(kOtherUser) == 0 && ::setuid(kOtherUser) == 0; }

// Waits for the child and returns its exit code, or -1 when it ended by a signal, such as the
// SIGALRM its alarm raises.
int exitCodeOf(pid_t child) {
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A process of another user that reaches the socket (here it is opened to all) is dropped before
// anything it sends is read.
TEST_F(HandOverServerTest, AnotherUsersConnectionIsRefused) {
  // Switching to another user needs root, so without root the test is skipped.
  if (::getuid() != 0) GTEST_SKIP() << "a process of another user needs root";
  // The folder and socket are opened to everyone so the other user can connect; any refusal must
  // then come from the server's own check of the peer.
  ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0777), 0);
  // Frame and address are built before fork. The child then makes only plain system calls and
  // leaves through _exit, which runs none of the parent's destructors, such as the removal of the
  // temporary folder.
  const QByteArray frame = encodeHandOver(QStringLiteral("/tmp/theirs.cvd"));
  const sockaddr_un address = socketAddress(QFile::encodeName(path));
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(kHangGuardMs / 1000);
    if (!becomeOtherUser()) ::_exit(2);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) ::_exit(3);
    if (::send(fd, frame.constData(), size_t(frame.size()), MSG_NOSIGNAL) != frame.size()) ::_exit(1);
    char ack = 0;
    ::_exit(::read(fd, &ack, 1) == 1 && ack == 'A' ? 0 : 1);
  }
  EXPECT_TRUE(waitFor([&] { return !rejected.isEmpty() || !got.isEmpty(); }));
  // Exit code 1 means the child connected and sent its frame but got no 'A' back, which is the
  // refusal this test expects.
  EXPECT_EQ(exitCodeOf(child), 1) << "2: no other user; 3: it could not connect; 0: it was served";
  EXPECT_TRUE(got.isEmpty());
  EXPECT_EQ(rejected, QStringList{QStringLiteral("connection of another user")});
}

// A server of another user at the socket's path never gets the command line.
TEST(HandOverSender, NoCommandLineGoesToAnotherUsersServer) {
  if (::getuid() != 0) GTEST_SKIP() << "a process of another user needs root";
  int argc = 1;
  char arg0[] = "test";
  char* argv[] = {arg0};
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  // The folder is opened to everyone so the child, running as another user, can create its socket
  // inside it.
  ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
  const QString path = dir.filePath(QStringLiteral("theirs"));
  // Bound and listening under another name first: the socket appears under `path` only once
  // it takes connections.
  const QByteArray bound = QFile::encodeName(dir.filePath(QStringLiteral("theirs-binding")));
  // The address is built before fork, so the child only binds to it.
  const sockaddr_un address = socketAddress(bound);
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(kHangGuardMs / 1000);
    if (!becomeOtherUser()) ::_exit(2);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // rename moves the listening socket to path, so the parent's wait for the path ends only once
    // connections are being accepted.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 1) != 0 ||
        ::rename(bound.constData(), QFile::encodeName(path).constData()) != 0)
      ::_exit(3);
    const int peer = ::accept(fd, nullptr, nullptr);
    if (peer < 0) ::_exit(3);
    char received[256];
    // The child reads whatever arrives; n > 0 means the command line reached it.
    const ssize_t n = ::read(peer, received, sizeof received);
    (void)!::send(peer, "A", 1, MSG_NOSIGNAL);  // the sender may be gone already
    ::_exit(n > 0 ? 1 : 0);
  }
  // If the child never made its socket, the test stops here rather than sending to nothing.
  ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(path); }));
  QString error;
  // sendHandOver must see that the server belongs to another user and fail before it writes the
  // text.
  EXPECT_FALSE(sendHandOver(path, QStringLiteral("/root/private/song.cvd"), kHangGuardMs, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("another user"))) << qPrintable(error);
  // Exit code 0 means the child's read got nothing, so the text never left the sender.
  EXPECT_EQ(exitCodeOf(child), 0) << "1: it read the command line; 2: no other user; 3: no socket";
}

}  // namespace
}  // namespace cantivo::platform
