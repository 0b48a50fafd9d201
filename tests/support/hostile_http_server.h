#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <map>

class QTcpSocket;

// An HTTP server on the loopback interface that plays the adversary of the browser: it serves
// what a test gives it (decks that point at local files, redirections to them), records every
// request exactly as it arrived, so a test can see which header lines reached it, and can send a
// body that never ends. Answered from the test's event loop while the client's worker
// downloads; the port is chosen by the system.
class HostileHttpServer : public QObject {
public:
    HostileHttpServer();

    QString address(const QByteArray& path) const;
    // The whole response for requests of path; unknown paths get 404.
    void serve(const QByteArray& path, const QByteArray& response);
    // Sends head, then body bytes for as long as the client reads them.
    void serveEndless(const QByteArray& path, const QByteArray& head);

    // The requests for path as received, head and body, oldest first.
    QList<QByteArray> requestsFor(const QByteArray& path) const;
    // Connections of endless bodies that the client has closed.
    int endlessClosed() const { return endlessClosed_; }
    // Bytes of endless bodies written so far.
    qint64 endlessBytes() const { return endlessBytes_; }

private:
    void read(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QByteArray& request);
    void feed(QTcpSocket* socket);

    QTcpServer server_;
    std::map<QByteArray, QByteArray> responses_;
    std::map<QByteArray, QByteArray> endless_;
    std::map<QByteArray, QList<QByteArray>> received_;
    std::map<QTcpSocket*, QByteArray> pending_;
    int endlessClosed_ = 0;
    qint64 endlessBytes_ = 0;
};
