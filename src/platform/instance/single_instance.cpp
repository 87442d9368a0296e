#include "platform/instance/single_instance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "platform/instance/hand_over_message.h"

namespace cantivo::platform {

namespace {

constexpr char kAck = 'A';

// The uid at the other end of a local socket; -1 when it cannot be told.
long peerUid(qintptr fd) {
#ifdef SO_PEERCRED
  struct ucred cred {};
  socklen_t len = sizeof(cred);
  if (getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0) {
    return static_cast<long>(cred.uid);
  }
#endif
  return -1;
}

}  // namespace

QString checkedPrivateFolder(const QString& folder, QString* error) {
  const QByteArray name = QFile::encodeName(folder);
  struct stat info {};
  if (::lstat(name.constData(), &info) != 0) {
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
  if ((info.st_mode & 077) != 0) {
    if (error) *error = folder + QStringLiteral(" is open to other users");
    return {};
  }
  return folder;
}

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
  if (frame.size() > kHandOverHeaderBytes + kMaxHandOverBytes) {
    if (error) *error = QStringLiteral("command line too long");
    return false;
  }
  QLocalSocket socket;
  socket.connectToServer(socketPath);
  if (!socket.waitForConnected(timeoutMs)) {
    if (error) *error = socket.errorString();
    return false;
  }
  // The command line goes only to a server of this same user.
  if (peerUid(socket.socketDescriptor()) != static_cast<long>(::getuid())) {
    socket.abort();
    if (error) *error = QStringLiteral("the server belongs to another user");
    return false;
  }
  socket.write(frame);
  if (!socket.waitForBytesWritten(timeoutMs)) {
    if (error) *error = socket.errorString();
    return false;
  }
  if (!socket.waitForReadyRead(timeoutMs) || socket.read(1) != QByteArray(1, kAck)) {
    if (error) *error = QStringLiteral("the running instance did not confirm");
    return false;
  }
  socket.disconnectFromServer();
  return true;
}

HandOverServer::HandOverServer(QObject* parent) : QObject(parent) {
  // Only the owner may connect; the peer's uid is checked as well.
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  connect(&server_, &QLocalServer::newConnection, this, &HandOverServer::acceptPending);
}

HandOverServer::~HandOverServer() { close(); }

bool HandOverServer::listen(const QString& socketPath, QString* error) {
  // A socket file left by a crashed instance; the caller holds the lock, so no one listens.
  QLocalServer::removeServer(socketPath);
  if (!server_.listen(socketPath)) {
    if (error) *error = server_.errorString();
    return false;
  }
  return true;
}

void HandOverServer::close() { server_.close(); }

void HandOverServer::acceptPending() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    const long uid = peerUid(socket->socketDescriptor());
    if (uid != static_cast<long>(getuid())) {
      emit rejected(QStringLiteral("connection of another user"));
      socket->abort();
      socket->deleteLater();
      continue;
    }
    socket->setReadBufferSize(kHandOverHeaderBytes + kMaxHandOverBytes + 1);
    auto buffer = std::make_shared<QByteArray>();
    auto done = std::make_shared<bool>(false);
    QPointer<QLocalSocket> guard(socket);
    auto* timer = new QTimer(socket);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, guard, done] {
      if (!guard || *done) return;
      *done = true;
      emit rejected(QStringLiteral("hand-over timed out"));
      guard->abort();
      guard->deleteLater();
    });
    timer->start(read_timeout_ms_);
    connect(socket, &QLocalSocket::readyRead, this, [this, guard, buffer, done] {
      if (!guard || *done) return;
      buffer->append(guard->readAll());
      QString text;
      switch (decodeHandOver(*buffer, &text)) {
        case FrameState::kIncomplete:
          return;
        case FrameState::kInvalid:
          *done = true;
          emit rejected(QStringLiteral("malformed hand-over"));
          guard->abort();
          guard->deleteLater();
          return;
        case FrameState::kComplete:
          *done = true;
          guard->write(QByteArray(1, kAck));
          guard->flush();
          guard->disconnectFromServer();
          guard->deleteLater();
          emit received(text);
          return;
      }
    });
    connect(socket, &QLocalSocket::disconnected, this, [guard, done] {
      if (guard && !*done) {
        *done = true;
        guard->deleteLater();
      }
    });
  }
}

SingleInstance::SingleInstance() = default;
SingleInstance::~SingleInstance() {
  server_.close();
  if (lock_) lock_->unlock();
}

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
    lock_.reset();
    return false;
  }
  if (!server_.listen(instanceSocketPath(), error)) {
    // Still the only instance; later starts then open their own window.
    return true;
  }
  return true;
}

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
