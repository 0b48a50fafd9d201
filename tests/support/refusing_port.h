#pragma once

#include <QHostAddress>
#include <QString>
#include <QTcpSocket>

// A loopback port where nothing listens. The port stays bound (without listening and without
// sharing) for the object's lifetime, so connections to it are refused and no other process
// can start listening there in the meantime.
class RefusingLoopbackPort {
public:
    RefusingLoopbackPort() {
        bound_ = socket_.bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress);
    }

    bool isBound() const { return bound_; }
    QString address(const QString& path) const {
        return "http://127.0.0.1:" + QString::number(socket_.localPort()) + path;
    }

private:
    QTcpSocket socket_;
    bool bound_ = false;
};
