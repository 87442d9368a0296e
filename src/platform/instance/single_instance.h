#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

#include <sys/types.h>

#include "platform/files/process_lock.h"

class QSocketNotifier;

namespace cantivo::platform {

// Where the lock and the socket of the running instance live: the user's runtime folder
// (XDG_RUNTIME_DIR), else "cantivo-<uid>" under the temporary folder, made with rights for the
// user alone. A folder that is not the user's own, is a link or is open to others is refused:
// empty, with the reason.
QString instanceRuntimeFolder(QString* error = nullptr);
QString instanceLockPath(QString* error = nullptr);
QString instanceSocketPath(QString* error = nullptr);
// The folder itself when it is a folder of this user alone (made 0700 when missing); else
// empty with the reason.
QString checkedPrivateFolder(const QString& folder, QString* error = nullptr);

// Sends a command line to the running instance of this same user (the server's uid is
// checked); true once it confirmed the frame within timeoutMs.
bool sendHandOver(const QString& socketPath, const QString& commandLine, int timeoutMs,
                  QString* error = nullptr);

// The receiving end: a local socket only its owner may connect to. Accepts connections of the
// same user only, reads one bounded frame per connection and reports it on the thread that
// owns the server.
class HandOverServer : public QObject {
  Q_OBJECT
 public:
  explicit HandOverServer(QObject* parent = nullptr);
  ~HandOverServer() override;

  // Replaces a socket file left at socketPath (the caller holds the lock).
  bool listen(const QString& socketPath, QString* error = nullptr);
  // Stops listening, drops the open connections and removes the socket file.
  void close();
  // A connection that has not sent a whole frame by then is dropped.
  void setReadTimeout(int ms) { read_timeout_ms_ = ms; }

 signals:
  void received(const QString& commandLine);
  // A connection was dropped (another user, a bad frame, too slow).
  void rejected(const QString& reason);

 private:
  struct Connection;
  void acceptPending();
  void readFrom(Connection* connection);
  void drop(Connection* connection);

  int listen_fd_ = -1;
  QByteArray socket_file_;
  dev_t socket_device_ = 0;
  ino_t socket_inode_ = 0;
  QSocketNotifier* listen_notifier_ = nullptr;
  std::vector<std::unique_ptr<Connection>> connections_;
  int read_timeout_ms_ = 3000;
};

// The single-instance guard: the first process takes the lock and listens; later ones find the
// lock held and hand over their command line.
class SingleInstance {
 public:
  SingleInstance();
  ~SingleInstance();

  enum class Role {
    kRunning,  // this process took the lock and serves hand-overs
    kSecond,   // another instance holds the lock: hand the command line over
    kAlone,    // no private folder for the guard: runs on its own, without hand-over
  };
  Role start(QString* error = nullptr);
  // True when this process is now the running instance (lock taken, server listening).
  bool acquire(QString* error = nullptr);
  // For a process that did not acquire: hands the command line over, retrying while the
  // running instance is still starting its server.
  bool handOver(const QString& commandLine, int timeoutMs = 5000, QString* error = nullptr);

  HandOverServer& server() { return server_; }

 private:
  std::unique_ptr<ProcessLock> lock_;
  HandOverServer server_;
};

}  // namespace cantivo::platform
