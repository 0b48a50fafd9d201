#pragma once

#include <QByteArray>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

// A real proxy, tinyproxy, on a free loopback port, asking for Basic credentials ann:s3cret.
class TinyProxy {
public:
    TinyProxy() {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("tinyproxy"));
        if (program.isEmpty() || !directory_.isValid())
            return;
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        port_ = probe.serverPort();
        probe.close();
        QFile config(directory_.filePath(QStringLiteral("tinyproxy.conf")));
        config.open(QIODevice::WriteOnly);
        config.write("Port " + QByteArray::number(port_) +
                     "\nListen 127.0.0.1\nTimeout 30\nMaxClients 10\nAllow 127.0.0.1\n"
                     "BasicAuth ann s3cret\nDisableViaHeader Yes\nLogLevel Error\n");
        config.close();
        process_.start(program, {QStringLiteral("-d"), QStringLiteral("-c"), config.fileName()});
        for (int attempt = 0; attempt < 100 && !running_; ++attempt) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, quint16(port_));
            running_ = socket.waitForConnected(50);
            if (!running_)
                process_.waitForFinished(20);
        }
    }
    ~TinyProxy() {
        process_.terminate();
        process_.waitForFinished(2000);
    }

    bool isRunning() const { return running_; }
    int port() const { return port_; }

private:
    QTemporaryDir directory_;
    QProcess process_;
    int port_ = 0;
    bool running_ = false;
};
