#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

namespace cantivo::testing {

// A small HTTP server on 127.0.0.1 for tests, answering by path from a table; it runs in the
// test's own event loop. A path without an entry gets 404. Every request is logged: log() holds
// the request targets, requests() the method, target and body as well. Two servers are two
// origins (their ports differ).
class LocalHttpServer : public QObject {
 public:
  // Raw bytes to write for a request; empty to keep the connection open and silent (a stall).
  using Responder = std::function<QByteArray()>;
  // Raw pieces written one after the other, each in its own turn of the event loop after a
  // short pause, so the client reads them apart; the connection closes after the last.
  using PieceResponder = std::function<QList<QByteArray>()>;

  struct Request {
    QByteArray method;
    QString target;
    QByteArray body;
    QByteArray contentType;
    QByteArray userAgent;
  };

  LocalHttpServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
  }

  QUrl url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
  }
  QUrl url(const char* path) const { return url(QString::fromLatin1(path)); }
  void on(const QString& path, Responder responder) { routes_.insert(path, std::move(responder)); }
  void onPieces(const QString& path, PieceResponder responder) { pieces_.insert(path, std::move(responder)); }
  const QStringList& log() const { return log_; }
  const QList<Request>& requests() const { return requests_; }
  void clearLog() {
    log_.clear();
    requests_.clear();
  }

  static QByteArray ok(const QByteArray& body, const QByteArray& type = "text/plain; charset=utf-8") {
    return "HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
  }
  // A reply that gives no length: its end is the end of the connection.
  static QByteArray unsized(const QByteArray& body, const QByteArray& type = "text/plain") {
    return "HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\nConnection: close\r\n\r\n" + body;
  }
  static QByteArray redirect(const QUrl& to) {
    return "HTTP/1.1 302 Found\r\nLocation: " + to.toEncoded() + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
  }
  // The pieces of a chunked reply: the head, one piece per chunk and the closing chunk.
  static QList<QByteArray> chunked(const QList<QByteArray>& chunks, const QByteArray& type = "text/plain") {
    QList<QByteArray> pieces{"HTTP/1.1 200 OK\r\nContent-Type: " + type +
                             "\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"};
    for (const QByteArray& chunk : chunks) pieces << QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
    pieces << QByteArray("0\r\n\r\n");
    return pieces;
  }

 private:
  void serve(QTcpSocket* socket) {
    QByteArray& pending = buffers_[socket];
    pending += socket->readAll();
    const qsizetype headEnd = pending.indexOf("\r\n\r\n");
    if (headEnd < 0) return;
    const QByteArray head = pending.left(headEnd);
    qsizetype length = 0;
    QByteArray type;
    QByteArray agent;
    for (const QByteArray& line : head.split('\n')) {
      const QByteArray lower = line.trimmed().toLower();
      if (lower.startsWith("content-length:")) length = lower.mid(15).trimmed().toLongLong();
      if (lower.startsWith("content-type:")) type = line.trimmed().mid(13).trimmed();
      if (lower.startsWith("user-agent:")) agent = line.trimmed().mid(11).trimmed();
    }
    if (pending.size() < headEnd + 4 + length) return;  // the body is still on its way
    const QList<QByteArray> words = head.left(head.indexOf("\r\n")).split(' ');
    Request request;
    request.method = words.value(0);
    request.target = words.size() > 1 ? QString::fromLatin1(words[1]) : QString();
    request.body = pending.mid(headEnd + 4, length);
    request.contentType = type;
    request.userAgent = agent;
    buffers_.remove(socket);
    log_ << request.target;
    requests_ << request;
    const QString path = QUrl(request.target).path();
    if (const auto piece = pieces_.find(path); piece != pieces_.end()) {
      writePieces(socket, std::make_shared<QList<QByteArray>>((*piece)()));
      return;
    }
    const auto route = routes_.find(path);
    const QByteArray response =
        route == routes_.end() ? QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")
                               : (*route)();
    if (response.isEmpty()) return;  // stall
    socket->write(response);
    socket->disconnectFromHost();
  }

  void writePieces(QPointer<QTcpSocket> socket, std::shared_ptr<QList<QByteArray>> rest) {
    if (!socket) return;
    if (rest->isEmpty()) {
      socket->disconnectFromHost();
      return;
    }
    socket->write(rest->takeFirst());
    socket->flush();
    QTimer::singleShot(20, this, [this, socket, rest] { writePieces(socket, rest); });
  }

  QTcpServer server_;
  QHash<QString, Responder> routes_;
  QHash<QString, PieceResponder> pieces_;
  QHash<QTcpSocket*, QByteArray> buffers_;
  QStringList log_;
  QList<Request> requests_;
};

}  // namespace cantivo::testing
