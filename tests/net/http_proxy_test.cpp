#include "http_session_fixture.h"
#include "loopback_http_server.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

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

class ProxyTest : public HttpClientTest {
protected:
    void SetUp() override {
        HttpClientTest::SetUp();
        if (!proxy.isRunning())
            GTEST_SKIP() << "tinyproxy is not installed (scripts/dependencies.sh installs it)";
        config.setInt("http.proxy.use", 1);
        config.setString("http.proxy.host", "127.0.0.1");
        config.setInt("http.proxy.port", proxy.port());
        session.setCredentialPrompt([this](const CredentialQuestion& question) {
            questions << question.server + ' ' + question.realm + ' ' +
                             (question.proxy ? "proxy" : "server") +
                             (question.plainText ? " plain" : "");
            return answer;
        });
    }

    TinyProxy proxy;
    QStringList questions;
    std::optional<std::pair<QString, QString>> answer;
};

TEST_F(ProxyTest, ConfiguredCredentialsCarryTheRequest) {
    config.setInt("http.proxy.auth", 1);
    config.setString("http.proxy.user", "ann");
    session.secrets().setValue("http.proxy.password", "s3cret");
    load("/deck.wml");
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_EQ(session.mainDocument().data, kDeck);
    EXPECT_EQ(server.requestsFor("/deck.wml"), 1);
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_FALSE(trafficText().contains("s3cret"));
}

TEST_F(ProxyTest, ChallengeIsAskedAndRetriedWithTheAnswer) {
    session.traffic().setLevel(1);
    answer = std::make_pair(QString("ann"), QString("s3cret"));
    load("/deck.wml");
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_EQ(session.mainDocument().data, kDeck);
    const QString proxyAddress = "127.0.0.1:" + QString::number(proxy.port());
    EXPECT_EQ(questions, QStringList{proxyAddress + " Tinyproxy proxy plain"});
    const QString address = server.address("/deck.wml");
    QStringList events = trafficText(Lines::Events).split('\n');
    events.removeAll("Connection closed");  // tinyproxy closes after its 407
    EXPECT_EQ(events, QStringList({"GET " + address, "HTTP/1.0 407 Proxy Authentication Required",
                                   events.value(2), "GET " + address, "HTTP/1.1 200 OK",
                                   QStringLiteral("Reply body: %1 bytes").arg(kDeck.size())}));
    EXPECT_TRUE(events.value(2).startsWith("Reply body: "));

    // Asked once for the run: the next load goes through at once.
    finished.clear();
    load("/deck.wml");
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(server.requestsFor("/deck.wml"), 2);
}

TEST_F(ProxyTest, CancelledQuestionShowsTheProxysPage) {
    load("/deck.wml");
    // The proxy's page is HTML, which this test's display does not show.
    EXPECT_EQ(session.mainDocument().state, LoadedDocument::Loaded);
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(session.mainDocument().status, 407);
    EXPECT_EQ(server.requestsFor("/deck.wml"), 0);
}

}  // namespace
