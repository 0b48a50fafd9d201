#pragma once

#include <QByteArray>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <map>

// A tiny HTTP server on the loopback interface, answered from the test's event loop while a
// worker downloads. Responses and counts go by path, the query left out. Unknown paths get
// 404; a response registered as "held" is sent up to its first half and then never finished;
// a "trickled" one goes out a byte every 100 ms; a "delayed" one goes out whole after a wait. The
// connection stays open after a response unless the response says "Connection: close".
class LoopbackHttpServer : public QObject {
public:
    LoopbackHttpServer() {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                ++connections_;
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            }
        });
    }

    int port() const { return server_.serverPort(); }
    QString address(const QByteArray& path) const {
        return "http://127.0.0.1:" + QString::number(server_.serverPort()) + path;
    }
    void add(const QByteArray& path, const QByteArray& response) { responses_[path] = response; }
    void trickle(const QByteArray& path, const QByteArray& response) {
        add(path, response);
        trickled_[path] = true;
    }
    void delay(const QByteArray& path, const QByteArray& response, int milliseconds) {
        add(path, response);
        delayed_[path] = milliseconds;
    }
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
    // The last request's head and body as received, of all or of one path.
    const QByteArray& lastRequest() const { return lastRequest_; }
    // The last request's body alone.
    QByteArray lastBody() const { return lastRequest_.mid(lastRequest_.indexOf("\r\n\r\n") + 4); }
    QByteArray lastRequestFor(const QByteArray& path) const {
        const auto found = lastRequestFor_.find(path);
        return found == lastRequestFor_.end() ? QByteArray() : found->second;
    }
    // How many connections clients opened.
    int connections() const { return connections_; }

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
        lastRequestFor_[path] = request;
        request.clear();
        const auto found = responses_.find(path);
        const auto guarded = guarded_.find(path);
        if (guarded != guarded_.end() &&
            lastRequest_.contains("\r\n" + guarded->second.first + "\r\n")) {
            reply(socket, guarded->second.second);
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
        if (const auto delayed = delayed_.find(path); delayed != delayed_.end()) {
            QTimer::singleShot(delayed->second, socket,
                               [socket, response] { reply(socket, response); });
            return;
        }
        if (trickled_.count(path)) {
            auto* timer = new QTimer(socket);
            connect(timer, &QTimer::timeout, socket,
                    [socket, timer, response, sent = qsizetype(0)]() mutable {
                        socket->write(response.mid(sent++, 1));
                        if (sent >= response.size())
                            timer->stop();
                    });
            timer->start(100);
            return;
        }
        reply(socket, response);
    }

    static void reply(QTcpSocket* socket, const QByteArray& response) {
        socket->write(response);
        if (response.contains("\r\nConnection: close\r\n"))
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
    std::map<QByteArray, bool> trickled_;
    std::map<QByteArray, int> delayed_;
    std::map<QByteArray, QByteArray> lastRequestFor_;
    int connections_ = 0;
    std::map<QByteArray, std::pair<QByteArray, QByteArray>> guarded_;
    std::map<QByteArray, int> requests_;
    std::map<QTcpSocket*, QByteArray> pending_;
    QByteArray lastRequest_;
};

// A reply after which the server closes the connection.
inline QByteArray httpReply(const QByteArray& status, const QByteArray& headers,
                            const QByteArray& body) {
    return "HTTP/1.1 " + status + "\r\n" + headers +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" +
           body;
}

// A reply after which the connection stays open for the next request.
inline QByteArray keptAliveReply(const QByteArray& status, const QByteArray& headers,
                                 const QByteArray& body) {
    return "HTTP/1.1 " + status + "\r\n" + headers +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}
