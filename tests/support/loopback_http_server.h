#pragma once

#include <QByteArray>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>

#include <map>

// A tiny HTTP server on the loopback interface, answered from the test's event loop while a
// worker downloads. Responses and counts go by path, the query left out. Unknown paths get
// 404; a response registered as "held" is sent up to its first half and then never
// finished.
class LoopbackHttpServer : public QObject {
public:
    LoopbackHttpServer() {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        });
    }

    QString address(const QByteArray& path) const {
        return "http://127.0.0.1:" + QString::number(server_.serverPort()) + path;
    }
    void add(const QByteArray& path, const QByteArray& response) { responses_[path] = response; }
    void hold(const QByteArray& path, const QByteArray& response) {
        add(path, response);
        held_[path] = true;
    }
    // Requests carrying the header line get this response instead of the one added.
    void guard(const QByteArray& path, const QByteArray& headerLine, const QByteArray& response) {
        guarded_[path] = {headerLine, response};
    }
    int requestsFor(const QByteArray& path) const {
        const auto found = requests_.find(path);
        return found == requests_.end() ? 0 : found->second;
    }
    // The last request's head and body as received.
    const QByteArray& lastRequest() const { return lastRequest_; }
    // The last request's body alone.
    QByteArray lastBody() const { return lastRequest_.mid(lastRequest_.indexOf("\r\n\r\n") + 4); }

private:
    void serve(QTcpSocket* socket) {
        QByteArray& request = pending_[socket];
        request += socket->readAll();
        const qsizetype headEnd = request.indexOf("\r\n\r\n");
        if (headEnd < 0 || request.size() - headEnd - 4 < contentLength(request.left(headEnd)))
            return;
        const QByteArray target = request.split(' ').value(1);
        const qsizetype query = target.indexOf('?');
        const QByteArray path = query < 0 ? target : target.left(query);
        ++requests_[path];
        lastRequest_ = request;
        request.clear();
        const auto found = responses_.find(path);
        const auto guarded = guarded_.find(path);
        if (guarded != guarded_.end() &&
            lastRequest_.contains("\r\n" + guarded->second.first + "\r\n")) {
            socket->write(guarded->second.second);
            socket->disconnectFromHost();
            return;
        }
        const QByteArray response = found != responses_.end() ? found->second
                                                              : QByteArray(
                                                                    "HTTP/1.1 404 Not Found\r\n"
                                                                    "Content-Length: 0\r\n\r\n");
        if (held_.count(path)) {
            socket->write(response.left(response.size() / 2));
            return;
        }
        socket->write(response);
        socket->disconnectFromHost();
    }

    static qsizetype contentLength(const QByteArray& head) {
        for (const QByteArray& line : head.split('\n')) {
            if (line.toLower().startsWith("content-length:"))
                return line.mid(15).trimmed().toLongLong();
        }
        return 0;
    }

    QTcpServer server_;
    std::map<QByteArray, QByteArray> responses_;
    std::map<QByteArray, bool> held_;
    std::map<QByteArray, std::pair<QByteArray, QByteArray>> guarded_;
    std::map<QByteArray, int> requests_;
    std::map<QTcpSocket*, QByteArray> pending_;
    QByteArray lastRequest_;
};

inline QByteArray httpReply(const QByteArray& status, const QByteArray& headers,
                            const QByteArray& body) {
    return "HTTP/1.1 " + status + "\r\n" + headers +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" +
           body;
}
