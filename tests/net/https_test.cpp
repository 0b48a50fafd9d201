/*
 * Checks how the session treats TLS certificates served by LoopbackHttpsServer. An unknown issuer
 * brings a certificate question and a refusal unless the user trusts it, an extra CA file makes
 * the certificate trusted, and a certificate for another name is explained. certificateProblem's
 * texts for common verification errors are also checked. The fixture's prompt records each
 * CertificateQuestion and answers with trust, which is false unless a test sets it. Tests skip
 * when openssl could not make the certificate.
 */
#include "net/tls_verification.h"

#include "http_session_fixture.h"
#include "loopback_https_server.h"

#include <gtest/gtest.h>

#include <openssl/x509_vfy.h>

namespace {

class HttpsTest : public HttpClientTest {
protected:
    void SetUp() override {
        HttpClientTest::SetUp();
        // A null certificate means the openssl command was missing or failed.
        if (identity.certificate.isNull())
            GTEST_SKIP() << "the openssl command is missing (scripts/dependencies.sh installs it)";
        session.setCertificatePrompt([this](const CertificateQuestion& question) {
            questions.push_back(question);
            return trust;
        });
    }

    // Clears finished so that the wait covers only this load.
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
    // Zero requests: the handshake is refused before any HTTP is sent.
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
    // The fingerprint is the hex SHA-256 digest that TestCertificate::fingerprint computes.
    EXPECT_EQ(questions[0].fingerprint, identity.fingerprint());

    // Trusted: the load is tried again at once, and the exception holds for the run.
    trust = true;
    // Trusting retries the load, so this one load yields false and then true.
    loadSecure();
    ASSERT_TRUE(waitFor([this] { return finished.size() == 2; }));
    EXPECT_EQ(finished, (std::vector<bool>{false, true}));
    EXPECT_EQ(session.mainDocument().data, kDeck);
    EXPECT_TRUE(trafficText().contains(
        QStringLiteral("Certificate of 127.0.0.1:%1 accepted for this run (SHA-256 %2)")
            .arg(https.port())
            .arg(readableFingerprint(identity.fingerprint()))));
    // A third load asks no new question and is not refused, and the server has now answered both
    // trusted loads.
    loadSecure();
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_EQ(https.requests(), 2);
}

TEST_F(HttpsTest, ExtraAuthorityFileIsTrusted) {
    // A missing file in the semicolon-separated list does not stop the following file from being
    // read.
    config.setString("http.ca_files", "/nonexistent.pem;" + identity.certificateFile());
    loadSecure();
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_TRUE(questions.empty());
}

TEST_F(HttpsTest, CertificateForAnotherNameIsExplained) {
    const TestCertificate other("other.example");
    ASSERT_FALSE(other.certificate.isNull());
    LoopbackHttpsServer elsewhere(other);
    // The issuer is trusted through the CA file, so the only problem left is the name:
    // other.example served at 127.0.0.1.
    config.setString("http.ca_files", other.certificateFile());
    session.openAddress(elsewhere.address());
    ASSERT_TRUE(waitFor([this] { return !finished.empty(); }));
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_TRUE(session.statusText().endsWith(": the certificate is for another host name"))
        << qPrintable(session.statusText());
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].fingerprint, other.fingerprint());
}

// Error 0 with the name flag gives the host-name sentence. A code without its own sentence, such
// as a revoked certificate, gets the generic "not acceptable" text with the cause in parentheses.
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
