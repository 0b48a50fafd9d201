#include "net/tls_verification.h"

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

#include <gtest/gtest.h>

#include <openssl/x509_vfy.h>

namespace {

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
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (auto* socket = static_cast<QSslSocket*>(server_.nextPendingConnection())) {
                connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
                    request_ += socket->readAll();
                    if (!request_.contains("\r\n\r\n"))
                        return;
                    request_.clear();
                    ++requests_;
                    socket->write(httpReply("200 OK", kWmlType, kDeck));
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

class HttpsTest : public HttpClientTest {
protected:
    void SetUp() override {
        HttpClientTest::SetUp();
        if (identity.certificate.isNull())
            GTEST_SKIP() << "the openssl command is missing (scripts/dependencies.sh installs it)";
        session.setCertificatePrompt([this](const CertificateQuestion& question) {
            questions.push_back(question);
            return trust;
        });
    }

    void loadSecure() {
        finished.clear();
        session.openAddress(https.address());
        ASSERT_TRUE(waitFor([this] { return !finished.empty(); }));
    }

    TestCertificate identity{"127.0.0.1"};
    LoopbackHttpsServer https{identity};
    std::vector<CertificateQuestion> questions;
    bool trust = false;
};

TEST_F(HttpsTest, UnknownIssuerIsExplainedAndRefusedUnlessTheUserTrustsIt) {
    loadSecure();
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_EQ(https.requests(), 0);
    const QString why =
        "127.0.0.1: The SSL certificate is invalid: the certificate is issued by "
        "an unknown authority";
    EXPECT_EQ(session.statusText(), why);
    EXPECT_TRUE(
        trafficText().contains("127.0.0.1: the certificate is issued by an unknown "
                               "authority"));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].host, "127.0.0.1");
    EXPECT_EQ(questions[0].port, https.port());
    EXPECT_EQ(questions[0].fingerprint, identity.fingerprint());

    // Trusted: the load is tried again at once, and the exception holds for the run.
    trust = true;
    loadSecure();
    ASSERT_TRUE(waitFor([this] { return finished.size() == 2; }));
    EXPECT_EQ(finished, (std::vector<bool>{false, true}));
    EXPECT_EQ(session.mainDocument().data, kDeck);
    EXPECT_TRUE(trafficText().contains(
        QStringLiteral("Certificate of 127.0.0.1:%1 accepted for this run (SHA-256 %2)")
            .arg(https.port())
            .arg(readableFingerprint(identity.fingerprint()))));
    loadSecure();
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_EQ(https.requests(), 2);
}

TEST_F(HttpsTest, ExtraAuthorityFileIsTrusted) {
    config.setString("http.ca_files", "/nonexistent.pem;" + identity.certificateFile());
    loadSecure();
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_TRUE(questions.empty());
}

TEST_F(HttpsTest, CertificateForAnotherNameIsExplained) {
    const TestCertificate other("other.example");
    ASSERT_FALSE(other.certificate.isNull());
    LoopbackHttpsServer elsewhere(other);
    config.setString("http.ca_files", other.certificateFile());
    session.openAddress(elsewhere.address());
    ASSERT_TRUE(waitFor([this] { return !finished.empty(); }));
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_TRUE(session.statusText().endsWith(": the certificate is for another host name"))
        << qPrintable(session.statusText());
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].fingerprint, other.fingerprint());
}

TEST(CertificateProblem, NamesTheCommonCauses) {
    const struct {
        int error;
        bool nameMismatch;
        const char* text;
    } cases[] = {
        {X509_V_ERR_CERT_HAS_EXPIRED, false, "the certificate has expired"},
        {X509_V_ERR_CERT_NOT_YET_VALID, false, "the certificate is not valid yet"},
        {X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT, false,
         "the certificate is issued by an unknown authority"},
        {X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY, false,
         "the certificate is issued by an unknown authority"},
        {0, true, "the certificate is for another host name"},
        {X509_V_ERR_CERT_REVOKED, false, "the certificate is not acceptable (certificate revoked)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(certificateProblem(c.error, c.nameMismatch), c.text) << c.error;
}

}  // namespace
