#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <functional>

namespace cantivo::testing {

// A small HTTP server on 127.0.0.1 for tests, answering by path from a table; it runs in the
// test's own event loop. A path without an entry gets 404. Every request line is logged.
class LocalHttpServer : public QObject {
 public:
  // Raw bytes to write for a request; empty to keep the connection open and silent (a stall).
  using Responder = std::function<QByteArray()>;

  LocalHttpServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
      }
    });
  }

  QUrl url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
  }
  void on(const QString& path, Responder responder) { routes_.insert(path, std::move(responder)); }
  const QStringList& log() const { return log_; }

  static QByteArray ok(const QByteArray& body, const QByteArray& type = "text/plain; charset=utf-8") {
    return "HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
  }
  static QByteArray redirect(const QUrl& to) {
    return "HTTP/1.1 302 Found\r\nLocation: " + to.toEncoded() + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
  }

 private:
  void serve(QTcpSocket* socket) {
    QByteArray& pending = buffers_[socket];
    pending += socket->readAll();
    if (!pending.contains("\r\n\r\n")) return;
    const QList<QByteArray> words = pending.left(pending.indexOf("\r\n")).split(' ');
    pending.clear();
    const QString target = words.size() > 1 ? QString::fromLatin1(words[1]) : QString();
    log_ << target;
    const QString path = QUrl(target).path();
    const auto route = routes_.find(path);
    const QByteArray response =
        route == routes_.end() ? QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")
                               : (*route)();
    if (response.isEmpty()) return;  // stall
    socket->write(response);
    socket->disconnectFromHost();
  }

  QTcpServer server_;
  QHash<QString, Responder> routes_;
  QHash<QTcpSocket*, QByteArray> buffers_;
  QStringList log_;
};

}  // namespace cantivo::testing
