/*
 * Keeps one running process per user: the first to start takes a lock file in a private runtime
 * folder and listens on a local socket beside it, and later starts send their command line there.
 * instanceRuntimeFolder and checkedPrivateFolder choose and vet the folder both paths live in.
 * sendHandOver connects under one shared deadline, checks the server's uid, writes one frame from
 * encodeHandOver and waits for a one-byte acknowledgement. HandOverServer runs on its owner's
 * event loop: the listening notifier triggers acceptPending, each connection gets a notifier
 * feeding readFrom and a single-shot timer, and every ending goes through drop.
 */
#include "platform/instance/single_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/files/owned_fd.h"
#include "platform/instance/hand_over_message.h"

namespace cantivo::platform {

namespace {

// The one byte the server sends after a complete frame; sendHandOver accepts nothing else as
// confirmation.
constexpr char kAck = 'A';
constexpr int kBacklog = 16;
// A whole frame and one byte past it: more is refused without reading it.
constexpr qsizetype kMostRead = kHandOverHeaderBytes + kMaxHandOverBytes + 1;

// The uid at the other end of a local socket; -1 when it cannot be told.
long peerUid(int fd) {
#ifdef SO_PEERCRED
  // SO_PEERCRED reports the credentials of the process at the other end. Where it is missing, -1
  // never equals a uid, so both ends refuse the connection.
  struct ucred cred {};
  socklen_t len = sizeof(cred);
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0) {
    return static_cast<long>(cred.uid);
  }
#endif
  return -1;
}

bool fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

// Reads errno at the call, so it must come before anything else that may change errno.
QString errnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Non-blocking, so that connect, send and recv all wait through poll under a deadline;
// close-on-exec keeps the descriptor out of child processes.
int localStreamSocket() { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0); }

// The address of the socket file at path; false with the reason when the path does not fit.
bool socketAddress(const QString& path, sockaddr_un* address, QString* error) {
  // The address is zeroed first and a name must leave room for the terminating NUL, so a path of
  // exactly sizeof sun_path bytes is refused.
  const QByteArray name = QFile::encodeName(path);
  *address = {};
  address->sun_family = AF_UNIX;
  if (name.isEmpty()) return fail(error, QStringLiteral("no socket path"));
  if (name.size() >= qsizetype(sizeof address->sun_path)) {
    return fail(error, QStringLiteral("the socket path is too long (%1 bytes, at most %2): %3")
                           .arg(name.size())
                           .arg(sizeof address->sun_path - 1)
                           .arg(path));
  }
  std::memcpy(address->sun_path, name.constData(), size_t(name.size()));
  return true;
}

// Waits until fd is ready for events or has failed; false once the deadline passed.
bool waitUntil(int fd, short events, const QDeadlineTimer& deadline) {
  while (true) {
    pollfd ready{fd, events, 0};
    // The 60 s cap keeps the conversion to int in range, and the loop repeats after it. An expired
    // deadline polls with 0, which still gives one last look, and EINTR simply polls again.
    const int n = ::poll(&ready, 1, int(std::min<qint64>(deadline.remainingTime(), 60000)));
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return false;
    if (n == 0 && deadline.hasExpired()) return false;
  }
}

// Retries when interrupted by a signal; returns 0 at the end of the stream and -1 with errno
// otherwise.
ssize_t receive(int fd, char* into, size_t size) {
  ssize_t n = 0;
  do {
    n = ::recv(fd, into, size, 0);
  } while (n < 0 && errno == EINTR);
  return n;
}

bool connectBefore(int fd, const sockaddr_un& address, const QString& path, const QDeadlineTimer& deadline,
                   QString* error) {
  while (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    // A full listen queue makes a non-blocking local connect fail with EAGAIN rather than
    // EINPROGRESS, so it is retried every 10 ms until the deadline.
    if (errno == EAGAIN) {
      // The server's queue is full: it may take this one a moment later.
      if (deadline.hasExpired()) return fail(error, path + QStringLiteral(": the running instance is busy"));
      ::poll(nullptr, 0, 10);
      continue;
    }
    if (errno != EINPROGRESS && errno != EINTR) return fail(error, path + QStringLiteral(": ") + errnoText());
    if (!waitUntil(fd, POLLOUT, deadline)) return fail(error, path + QStringLiteral(": no connection in time"));
    int failure = 0;
    socklen_t length = sizeof failure;
    // After EINPROGRESS the outcome of the connect is read from SO_ERROR; if even that read fails,
    // its own errno is reported.
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &length) != 0) failure = errno;
    if (failure == 0) return true;
    // Set so that errnoText describes the failed connect.
    errno = failure;
    return fail(error, path + QStringLiteral(": ") + errnoText());
  }
  return true;
}

bool sendAll(int fd, const QByteArray& bytes, const QDeadlineTimer& deadline) {
  qsizetype sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL turns a vanished peer into an EPIPE failure instead of a SIGPIPE that would end
    // the process; partial sends advance sent and continue.
    const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
    if (n >= 0) {
      sent += n;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (!waitUntil(fd, POLLOUT, deadline)) return false;
    } else if (errno != EINTR) {
      return false;
    }
  }
  return true;
}

}  // namespace

QString checkedPrivateFolder(const QString& folder, QString* error) {
  const QByteArray name = QFile::encodeName(folder);
  struct stat info {};
  // lstat rather than stat, so a symbolic link is seen as a link and fails the folder test below
  // instead of being followed.
  if (::lstat(name.constData(), &info) != 0) {
    // A missing folder is made with mode 0700 and examined again; mkdir's mode can only be
    // narrowed by the umask, and any other lstat failure is reported.
    if (errno != ENOENT || ::mkdir(name.constData(), 0700) != 0 || ::lstat(name.constData(), &info) != 0) {
      if (error) *error = folder + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
      return {};
    }
  }
  // Someone else's folder, a link or a folder others may write into could hand this user's
  // documents to another program: it is never used.
  if (!S_ISDIR(info.st_mode)) {
    if (error) *error = folder + QStringLiteral(" is not a folder");
    return {};
  }
  if (info.st_uid != ::getuid()) {
    if (error) *error = folder + QStringLiteral(" belongs to another user");
    return {};
  }
  // Any group or other permission bit, even read-only, is refused.
  if ((info.st_mode & 077) != 0) {
    if (error) *error = folder + QStringLiteral(" is open to other users");
    return {};
  }
  return folder;
}

// A refused XDG_RUNTIME_DIR is passed over silently; only the fallback's reason reaches the
// caller. For uid 1000 the fallback is "<temp>/cantivo-1000".
QString instanceRuntimeFolder(QString* error) {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty()) {
    QString ignored;
    const QString checked = checkedPrivateFolder(runtime, &ignored);
    if (!checked.isEmpty()) return checked;
  }
  return checkedPrivateFolder(QDir::tempPath() + QStringLiteral("/cantivo-") + QString::number(::getuid()),
                              error);
}

// Each call checks the folder again, so the lock and socket paths are always those of a folder
// that passed the checks at that moment.
QString instanceLockPath(QString* error) {
  const QString folder = instanceRuntimeFolder(error);
  return folder.isEmpty() ? QString() : folder + QStringLiteral("/cantivo.lock");
}

QString instanceSocketPath(QString* error) {
  const QString folder = instanceRuntimeFolder(error);
  return folder.isEmpty() ? QString() : folder + QStringLiteral("/cantivo.socket");
}

bool sendHandOver(const QString& socketPath, const QString& commandLine, int timeoutMs,
                  QString* error) {
  const QByteArray frame = encodeHandOver(commandLine);
  // The same bound the server's decoder enforces, so an oversized command line fails here without
  // connecting.
  if (frame.size() > kHandOverHeaderBytes + kMaxHandOverBytes) return fail(error, QStringLiteral("command line too long"));
  sockaddr_un address;
  if (!socketAddress(socketPath, &address, error)) return false;
  // One deadline covers connecting, sending and waiting for the acknowledgement; a negative
  // timeout becomes 0, which leaves room only for attempts that succeed at once.
  const QDeadlineTimer deadline(std::max(timeoutMs, 0));
  OwnedFd socket(localStreamSocket());
  if (socket.get() < 0) return fail(error, QStringLiteral("no socket: ") + errnoText());
  if (!connectBefore(socket.get(), address, socketPath, deadline, error)) return false;
  // The command line goes only to a server of this same user.
  if (peerUid(socket.get()) != static_cast<long>(::getuid()))
    return fail(error, QStringLiteral("the server belongs to another user"));
  if (!sendAll(socket.get(), frame, deadline))
    return fail(error, QStringLiteral("the running instance did not take the command line"));
  char ack = 0;
  // The frame counts as delivered only after the server has decoded it completely and answered
  // with kAck.
  if (!waitUntil(socket.get(), POLLIN, deadline) || receive(socket.get(), &ack, 1) != 1 || ack != kAck)
    return fail(error, QStringLiteral("the running instance did not confirm"));
  return true;
}

// One accepted client: its descriptor, the bytes read so far, and the notifier and timer that are
// children of the server. connections_ owns it until drop erases it.
struct HandOverServer::Connection {
  int fd = -1;
  QByteArray bytes;
  QSocketNotifier* notifier = nullptr;
  QTimer* timer = nullptr;
};

HandOverServer::HandOverServer(QObject* parent) : QObject(parent) {}

HandOverServer::~HandOverServer() { close(); }

// Order: remove a stale file, create the socket, restrict its mode, bind, restrict the file,
// record its identity, then listen; a failure after bind removes the file again.
bool HandOverServer::listen(const QString& socketPath, QString* error) {
  if (listen_fd_ >= 0) return fail(error, QStringLiteral("already listening"));
  sockaddr_un address;
  if (!socketAddress(socketPath, &address, error)) return false;
  const QByteArray file = QFile::encodeName(socketPath);
  // A socket file left by a crashed instance; the caller holds the lock, so no one listens.
  if (::unlink(file.constData()) != 0 && errno != ENOENT) return fail(error, socketPath + QStringLiteral(": ") + errnoText());
  OwnedFd socket(localStreamSocket());
  if (socket.get() < 0) return fail(error, QStringLiteral("no socket: ") + errnoText());
  // Only the owner may connect: bind makes the file with the socket's own mode, and the peer's
  // uid is checked as well.
  if (::fchmod(socket.get(), 0600) != 0 ||
      ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    return fail(error, socketPath + QStringLiteral(": ") + errnoText());
  struct stat info {};
  if (::chmod(file.constData(), 0600) != 0 || ::lstat(file.constData(), &info) != 0 ||
      ::listen(socket.get(), kBacklog) != 0) {
    const QString why = socketPath + QStringLiteral(": ") + errnoText();
    ::unlink(file.constData());
    return fail(error, why);
  }
  // Device and inode let close() tell whether the file at that path is still this socket before
  // removing it.
  socket_file_ = file;
  socket_device_ = info.st_dev;
  socket_inode_ = info.st_ino;
  listen_fd_ = socket.release();
  // Parented to the server and signalled whenever connections are waiting to be accepted.
  listen_notifier_ = new QSocketNotifier(listen_fd_, QSocketNotifier::Read, this);
  connect(listen_notifier_, &QSocketNotifier::activated, this, &HandOverServer::acceptPending);
  return true;
}

void HandOverServer::close() {
  while (!connections_.empty()) drop(connections_.back().get());
  if (listen_fd_ < 0) return;
  listen_notifier_->setEnabled(false);
  listen_notifier_->deleteLater();
  listen_notifier_ = nullptr;
  ::close(listen_fd_);
  listen_fd_ = -1;
  // The file goes only while it is still this server's socket.
  struct stat info {};
  if (::lstat(socket_file_.constData(), &info) == 0 && info.st_dev == socket_device_ && info.st_ino == socket_inode_)
    ::unlink(socket_file_.constData());
  socket_file_.clear();
}

void HandOverServer::acceptPending() {
  // Accepts every pending connection in one turn, since the notifier signals readiness rather than
  // each connection; EAGAIN ends the loop.
  while (listen_fd_ >= 0) {
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;  // none left, or no descriptor for it now: the next turn tries again
    }
    if (peerUid(fd) != static_cast<long>(::getuid())) {
      ::close(fd);
      emit rejected(QStringLiteral("connection of another user"));
      continue;
    }
    auto connection = std::make_unique<Connection>();
    Connection* c = connection.get();
    c->fd = fd;
    c->notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    c->timer = new QTimer(this);
    c->timer->setSingleShot(true);
    // The lambdas hold the raw Connection pointer; drop disables the notifier and stops the timer
    // before the Connection is freed, so neither calls back with it afterwards.
    connect(c->notifier, &QSocketNotifier::activated, this, [this, c] { readFrom(c); });
    connect(c->timer, &QTimer::timeout, this, [this, c] {
      drop(c);
      emit rejected(QStringLiteral("hand-over timed out"));
    });
    connections_.push_back(std::move(connection));
    // The timer starts at accept time, so setReadTimeout only affects connections accepted after
    // it is called.
    c->timer->start(read_timeout_ms_);
  }
}

void HandOverServer::readFrom(Connection* c) {
  while (true) {
    char chunk[4096];
    // Each read is capped at kMostRead minus what is held. kMostRead is 32777 = 8 + 32768 + 1, so
    // at most one byte past the largest frame arrives, and that byte makes decodeHandOver refuse
    // the frame.
    const ssize_t n = receive(c->fd, chunk, size_t(std::min<qsizetype>(sizeof chunk, kMostRead - c->bytes.size())));
    // Nothing more to read for now: the bytes stay in c->bytes until the notifier fires again.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n <= 0) {
      drop(c);  // the sender is gone
      return;
    }
    c->bytes.append(chunk, n);
    QString text;
    switch (decodeHandOver(c->bytes, &text)) {
      case FrameState::kIncomplete:
        continue;
      case FrameState::kInvalid:
        drop(c);
        emit rejected(QStringLiteral("malformed hand-over"));
        return;
      case FrameState::kComplete:
        (void)!::send(c->fd, &kAck, 1, MSG_NOSIGNAL);  // the sender may be gone already
        drop(c);
        emit received(text);
        return;
    }
  }
}

// Safe inside the connection's own notifier and timer: they are deleted later.
void HandOverServer::drop(Connection* c) {
  c->notifier->setEnabled(false);
  c->notifier->deleteLater();
  c->timer->stop();
  c->timer->deleteLater();
  ::close(c->fd);
  std::erase_if(connections_, [c](const std::unique_ptr<Connection>& owned) { return owned.get() == c; });
}

SingleInstance::SingleInstance() = default;
// The server closes before the lock is released, so its socket file is removed while this process
// still holds the lock.
SingleInstance::~SingleInstance() {
  server_.close();
  if (lock_) lock_->unlock();
}

// With no usable private folder the process runs alone and error holds the reason; otherwise
// acquire decides between running and second.
SingleInstance::Role SingleInstance::start(QString* error) {
  const QString lockPath = instanceLockPath(error);
  if (lockPath.isEmpty()) return Role::kAlone;
  return acquire(error) ? Role::kRunning : Role::kSecond;
}

bool SingleInstance::acquire(QString* error) {
  const QString lockPath = instanceLockPath(error);
  if (lockPath.isEmpty()) return false;
  lock_ = std::make_unique<ProcessLock>(lockPath);
  if (!lock_->tryLock()) {
    // Reset so that a process that lost the race holds no lock object while it hands over.
    lock_.reset();
    return false;
  }
  if (!server_.listen(instanceSocketPath(), error)) {
    // Still the only instance; later starts then open their own window.
    return true;
  }
  return true;
}

// Retries every 100 ms until timeoutMs has passed and reports the last failure. Each attempt gets
// at least 200 ms, so with timeoutMs 5000 and 100 ms left the final attempt still waits 200 ms. An
// unusable folder ends the retries at once.
bool SingleInstance::handOver(const QString& commandLine, int timeoutMs, QString* error) {
  QElapsedTimer clock;
  clock.start();
  QString last;
  while (true) {
    const int left = timeoutMs - static_cast<int>(clock.elapsed());
    const QString socketPath = instanceSocketPath(&last);
    if (socketPath.isEmpty()) break;
    if (sendHandOver(socketPath, commandLine, std::max(left, 200), &last)) return true;
    if (clock.elapsed() >= timeoutMs) break;
    QThread::msleep(100);
  }
  if (error) *error = last;
  return false;
}

}  // namespace cantivo::platform
