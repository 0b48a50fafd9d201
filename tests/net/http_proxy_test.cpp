/*
 * Sends loads through a local tinyproxy configured as the session's HTTP proxy and checks proxy
 * authentication: configured credentials, a 407 challenge answered through the credential prompt,
 * a cancelled prompt, and a challenge on an HTTPS tunnel. The prompt set up in SetUp records each
 * question as one line naming the server, realm, proxy or server, and plain, then returns answer.
 * answer is empty unless a test fills it. Every test is skipped when the proxy is not running.
 */
#include "http_session_fixture.h"
#include "loopback_http_server.h"
#include "loopback_https_server.h"
#include "tiny_proxy.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class ProxyTest : public HttpClientTest {
protected:
    void SetUp() override {
        HttpClientTest::SetUp();
        if (!proxy.isRunning())
            GTEST_SKIP() << "tinyproxy is not installed (scripts/dependencies.sh installs it)";
        config.setInt("http.proxy.use", 1);
        config.setString("http.proxy.host", "127.0.0.1");
        config.setInt("http.proxy.port", proxy.port());
        // Records each question, e.g. "<host:port> Tinyproxy proxy plain" for tinyproxy's
        // challenge.
        session.setCredentialPrompt([this](const CredentialQuestion& question) {
            questions << question.server + ' ' + question.realm + ' ' +
                             (question.proxy ? "proxy" : "server") +
                             (question.plainText ? " plain" : "");
            return answer;
        });
    }

    TinyProxy proxy;
    QStringList questions;
    // An empty answer makes the prompt act as cancelled.
    std::optional<std::pair<QString, QString>> answer;
};

TEST_F(ProxyTest, ConfiguredCredentialsCarryTheRequest) {
    config.setInt("http.proxy.auth", 1);
    config.setString("http.proxy.user", "ann");
    // The password goes into the secrets store rather than the config; the last check shows it
    // never reaches the traffic log.
    session.secrets().setValue("http.proxy.password", "s3cret");
    load("/deck.wml");
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_EQ(session.mainDocument().data, kDeck);
    EXPECT_EQ(server.requestsFor("/deck.wml"), 1);
    // No question was asked: the configured credentials went out before any challenge.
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
    // events.value(2) is the 407's body line, whose size depends on tinyproxy, so only its prefix
    // is checked below.
    EXPECT_EQ(events, QStringList({"GET " + address, "HTTP/1.0 407 Proxy Authentication Required",
                                   events.value(2), "GET " + address, "HTTP/1.1 200 OK",
                                   QStringLiteral("Reply body: %1 bytes").arg(kDeck.size())}));
    EXPECT_TRUE(events.value(2).startsWith("Reply body: "));

    // Asked once for the run: the next load goes through at once.
    finished.clear();
    load("/deck.wml");
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_EQ(questions.size(), 1);
    // Two requests in all: the challenged first attempt never reached the server.
    EXPECT_EQ(server.requestsFor("/deck.wml"), 2);
}

TEST_F(ProxyTest, CancelledQuestionShowsTheProxysPage) {
    // With no answer set, the question is cancelled and the 407 reply itself is loaded; the
    // request never reaches the server.
    load("/deck.wml");
    // The proxy's page is HTML, which this test's display does not show.
    EXPECT_EQ(session.mainDocument().state, LoadedDocument::Loaded);
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(session.mainDocument().status, 407);
    EXPECT_EQ(server.requestsFor("/deck.wml"), 0);
}

TEST_F(ProxyTest, TunnelChallengeIsAskedAndRetriedWithTheAnswer) {
    const TestCertificate identity{"127.0.0.1"};
    if (identity.certificate.isNull())
        GTEST_SKIP() << "the openssl command is missing (scripts/dependencies.sh installs it)";
    LoopbackHttpsServer https{identity};
    // Trusting the test certificate keeps a certificate question from interfering with the
    // tunnel's challenge.
    config.setString("http.ca_files", identity.certificateFile());
    answer = std::make_pair(QString("ann"), QString("s3cret"));
    session.openAddress(https.address());
    ASSERT_TRUE(waitFor([this] { return !finished.empty(); }));
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_EQ(session.mainDocument().data, kDeck);
    EXPECT_EQ(questions,
              QStringList{"127.0.0.1:" + QString::number(proxy.port()) + " Tinyproxy proxy plain"});
    EXPECT_EQ(https.requests(), 1);
}

}  // namespace
