/*
 * Provides TLS helpers for the tests. TestCertificate runs the openssl command to make a one-day
 * self-signed certificate and key in a temporary directory and loads them, and it leaves
 * certificate null if that fails. LoopbackHttpsServer serves that identity on a loopback port. It
 * answers each complete request head with the deck and then disconnects. Tests read the server's
 * port, address and request count, and they point http.ca_files at certificateFile() to trust the
 * certificate.
 */
#pragma once

#include "http_session_fixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTemporaryDir>

// A self-signed certificate made for the test by the openssl command, for the name given.
struct TestCertificate {
    explicit TestCertificate(const QByteArray& name) {
        const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        if (openssl.isEmpty() || !directory.isValid())
            return;
        const bool address = name.front() >= '0' && name.front() <= '9';
        QProcess make;
        make.start(openssl, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                             "/CN=" + name, "-addext",
                             QString(address ? "subjectAltName=IP:" : "subjectAltName=DNS:") + name,
                             "-keyout", keyFile(), "-out", certificateFile()});
        // Waits up to 30 s; a timeout or a non-zero exit leaves certificate and key null.
        if (!make.waitForFinished(30000) || make.exitCode() != 0)
            return;
        QFile certificateText(certificateFile());
        QFile keyText(keyFile());
        if (certificateText.open(QIODevice::ReadOnly) && keyText.open(QIODevice::ReadOnly)) {
            certificate = QSslCertificate(&certificateText);
            key = QSslKey(&keyText, QSsl::Rsa);
        }
    }
    QString keyFile() const { return directory.filePath("key.pem"); }
    QString certificateFile() const { return directory.filePath("certificate.pem"); }
    QByteArray fingerprint() const {
        return certificate.digest(QCryptographicHash::Sha256).toHex();
    }

    // Owns the key and certificate files, which are removed with it, so the object must outlive
    // any use of certificateFile().
    QTemporaryDir directory;
    QSslCertificate certificate;
    QSslKey key;
};

// Answers every request on the loopback interface over TLS with the deck.
class LoopbackHttpsServer : public QObject {
public:
    explicit LoopbackHttpsServer(const TestCertificate& identity) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(identity.certificate);
        tls.setPrivateKey(identity.key);
        server_.setSslConfiguration(tls);
        // With no port given, the system picks a free one, which serverPort reads back.
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (auto* socket = static_cast<QSslSocket*>(server_.nextPendingConnection())) {
                // Bytes are collected until the blank line that ends the head; a request body is
                // not waited for.
                connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
                    request_ += socket->readAll();
                    if (!request_.contains("\r\n\r\n"))
                        return;
                    request_.clear();
                    ++requests_;
                    socket->write(httpReply("200 OK", kWmlType, kDeck));
                    // Disconnecting after every reply means each load opens a new connection;
                    // requests_ counts the complete heads answered.
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString address() const {
        return "https://127.0.0.1:" + QString::number(server_.serverPort()) + "/deck.wml";
    }
    int port() const { return server_.serverPort(); }
    int requests() const { return requests_; }

private:
    QSslServer server_;
    QByteArray request_;
    int requests_ = 0;
};
