#include "hostile_http_server.h"

#include <QTcpSocket>

namespace {

// Written whenever the socket's buffer runs low, so the body never ends but the memory of the
// test stays small.
constexpr qint64 kEndlessChunk = 64 * 1024;

qsizetype contentLength(const QByteArray& head) {
    for (const QByteArray& line : head.split('\n')) {
        if (line.toLower().startsWith("content-length:"))
            return line.mid(15).trimmed().toLongLong();
    }
    return 0;
}

}  // namespace

HostileHttpServer::HostileHttpServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString HostileHttpServer::address(const QByteArray& path) const {
    return QStringLiteral("http://127.0.0.1:") + QString::number(server_.serverPort()) +
           QString::fromLatin1(path);
}

void HostileHttpServer::serve(const QByteArray& path, const QByteArray& response) {
    responses_[path] = response;
}

void HostileHttpServer::serveEndless(const QByteArray& path, const QByteArray& head) {
    endless_[path] = head;
}

QList<QByteArray> HostileHttpServer::requestsFor(const QByteArray& path) const {
    const auto found = received_.find(path);
    return found == received_.end() ? QList<QByteArray>() : found->second;
}

void HostileHttpServer::read(QTcpSocket* socket) {
    QByteArray& request = pending_[socket];
    request += socket->readAll();
    const qsizetype headEnd = request.indexOf("\r\n\r\n");
    if (headEnd < 0 || request.size() - headEnd - 4 < contentLength(request.left(headEnd)))
        return;
    const QByteArray complete = std::exchange(request, QByteArray());
    pending_.erase(socket);
    answer(socket, complete);
}

void HostileHttpServer::answer(QTcpSocket* socket, const QByteArray& request) {
    const QByteArray path = request.split(' ').value(1);
    received_[path] << request;
    if (const auto endless = endless_.find(path); endless != endless_.end()) {
        socket->write(endless->second);
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { feed(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this] { ++endlessClosed_; });
        feed(socket);
        return;
    }
    const auto found = responses_.find(path);
    socket->write(found != responses_.end()
                      ? found->second
                      : QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"));
    socket->disconnectFromHost();
}

void HostileHttpServer::feed(QTcpSocket* socket) {
    if (socket->state() != QAbstractSocket::ConnectedState ||
        socket->bytesToWrite() >= kEndlessChunk)
        return;
    socket->write(QByteArray(kEndlessChunk, 'x'));
    endlessBytes_ += kEndlessChunk;
}
