/*
 * Tests the HTTP client through a session fixture that talks to a loopback server. A test starts a
 * load, waits until it finishes, then checks the request the server saw, the document the session
 * kept, the status bar, the traffic view and any notices. finished gains one verdict per completed
 * load, so a test clears it before a second load. Two parameterized suites cover the ways replies
 * end and the answers to a Basic authentication prompt. Other tests cover cookies, refused
 * connections, Stop, POST bodies, resources, proxy credentials and a load replaced by another.
 */
#include "net/http_client.h"
#include "app/session.h"
#include "config/config_store.h"
#include "core/notice.h"
#include "core/page_display.h"
#include "markup/tree_access.h"
#include "net/http_credentials.h"
#include "net/http_headers.h"

#include "http_session_fixture.h"
#include "loopback_http_server.h"
#include "refusing_port.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>

namespace {

// One finished verdict of true means the load completed and was shown. Exactly one deck reached
// the display.
TEST_F(HttpClientTest, DeckIsFetchedWithTheDevicesHeadersAndShown) {
    load("/deck.wml");
    ASSERT_EQ(finished, std::vector<bool>{true});
    ASSERT_EQ(display.decks.size(), 1u);
    EXPECT_TRUE(hasWmlRoot(display.lastTree));
    const LoadedDocument& document = session.mainDocument();
    EXPECT_EQ(document.status, 200);
    EXPECT_EQ(document.contentType, "text/vnd.wap.wml");
    EXPECT_EQ(document.data, kDeck);
    EXPECT_EQ(session.statusText(), "Done");

    const ConfigStore& device = session.phone().store();
    const QByteArray request = server.lastRequest();
    EXPECT_TRUE(request.startsWith("GET /deck.wml HTTP/1.1\r\n")) << request.constData();
    // Every header the device configuration lists, numbered from 0 up to the first empty name,
    // must appear as its own request line.
    for (int i = 0; !device.getStringAt("http.header.%d.attr", i).isEmpty(); ++i) {
        const QString line = device.getStringAt("http.header.%d.attr", i) + ": " +
                             device.getStringAt("http.header.%d.value", i);
        EXPECT_TRUE(request.contains(line.toUtf8() + "\r\n")) << line.toStdString();
    }
    EXPECT_TRUE(request.contains("User-Agent: "));

    // The traffic view shows the absolute address, the status line, header lines separated by
    // newlines and the body size.
    const QString traffic = trafficText();
    EXPECT_TRUE(traffic.contains("GET " + server.address("/deck.wml") + '\n'));
    EXPECT_TRUE(traffic.contains("HTTP/1.1 200 OK\n"));
    EXPECT_TRUE(traffic.contains("\nContent-Length: " + QString::number(kDeck.size()) + "\n"));
    EXPECT_TRUE(traffic.contains("\nUser-Agent: "));
    EXPECT_TRUE(traffic.contains(QStringLiteral("Reply body: %1 bytes").arg(kDeck.size())));
}

// The type and charset come back in lower case with quotes removed. The charset is found among
// other parameters and is empty when absent, and an empty value gives two empty parts.
TEST_F(HttpClientTest, ContentTypeValueGivesTypeAndCharset) {
    const struct {
        QByteArray value, type, charset;
    } cases[] = {
        {"Text/VND.WAP.WML; Charset=\"UTF-8\"", "text/vnd.wap.wml", "utf-8"},
        {"image/png", "image/png", ""},
        {"text/html; level=1; charset=iso-8859-1; x=y", "text/html", "iso-8859-1"},
        {"text/plain; format=flowed", "text/plain", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const auto [type, charset] = contentTypeAndCharset(c.value);
        EXPECT_EQ(type, c.type) << c.value.constData();
        EXPECT_EQ(charset, c.charset) << c.value.constData();
    }
}

// How a load ends for each kind of reply: shown as a document or failed with a status text.
struct ReplyCase {
    const char* name;
    const char* path;
    QByteArray response;
    bool shown;             // the load's verdict; a shown reply is one deck, a failed one none
    const char* finalPath;  // where the document comes from after redirections
    int requests;           // how often the final path is asked for
    // Checked only when set. Failed loads leave it unset.
    std::optional<int> status;
    QString statusText;    // how the status bar ends
    QString traffic = {};  // a fragment the traffic view shows
    QString notice = {};   // the one notice raised, if any
};

// Lets the test framework print a case by its name rather than as raw bytes.
void PrintTo(const ReplyCase& c, std::ostream* out) {
    *out << c.name;
}

// "../deck.wml" seen from "/old/start" resolves to "/deck.wml". A self-redirection is requested 11
// times before the client gives up. A file: target is refused without being fetched. A 404 with a
// body is still shown. A body one byte over kMaxReplyBody aborts the load.
const ReplyCase kReplyCases[] = {
    {"RelativeRedirection", "/old/start", httpReply("302 Found", "Location: ../deck.wml\r\n", ""),
     true, "/deck.wml", 1, 200, "Done"},
    {"EndlessRedirection",
     "/loop",
     httpReply("301 Moved Permanently", "Location: /loop\r\n", ""),
     false,
     "/loop",
     11,
     {},
     "127.0.0.1: Too many redirections"},
    {"RedirectionToALocalFile",
     "/file",
     httpReply("302 Found", "Location: file:///etc/passwd\r\n", ""),
     false,
     "/file",
     1,
     {},
     "Web pages cannot open local files: file:///etc/passwd"},
    {"ErrorPage", "/missing", httpReply("404 Not Found", kWmlType, kDeck), true, "/missing", 1, 404,
     "Done"},
    // A challenge of a scheme other than Basic: the error page, said to be shown with a notice.
    {"ChallengeOfAnotherScheme", "/digest",
     httpReply("401 Unauthorized", kWmlType + "WWW-Authenticate: Digest realm=\"z\"\r\n", kDeck),
     true, "/digest", 1, 200, "Done", "", "Authentication scheme is not supported"},
    {"OversizedBody",
     "/huge",
     httpReply("200 OK", kWmlType, QByteArray(kMaxReplyBody + 1, 'x')),
     false,
     "/huge",
     1,
     {},
     "127.0.0.1: Connection aborted",
     QStringLiteral("Reply body larger than %1 bytes").arg(kMaxReplyBody)},
};

class HttpReplyTest : public HttpClientTest, public testing::WithParamInterface<ReplyCase> {};

TEST_P(HttpReplyTest, LoadEndsAsTheReplySays) {
    const ReplyCase& c = GetParam();
    // The server answers this path with the case's reply.
    server.add(c.path, c.response);
    load(c.path);
    EXPECT_EQ(finished, std::vector<bool>{c.shown});
    EXPECT_EQ(display.decks.size(), c.shown ? 1u : 0u);
    EXPECT_EQ(server.requestsFor(c.finalPath), c.requests);
    const LoadedDocument& document = session.mainDocument();
    if (c.shown) {
        // A shown document records the final address after redirections, and requestedAddress
        // keeps the first one.
        EXPECT_EQ(document.address.text, server.address(c.finalPath));
        EXPECT_EQ(document.requestedAddress.text, server.address(c.path));
    } else {
        EXPECT_EQ(document.state, LoadedDocument::Failed);
        EXPECT_TRUE(document.data.isEmpty());
    }
    if (c.status) {
        EXPECT_EQ(document.status, *c.status);
    }
    EXPECT_EQ(session.statusIsError(), !c.shown);
    // Only the end is compared, because the status may be prefixed, for example by the host.
    EXPECT_TRUE(session.statusText().endsWith(c.statusText)) << session.statusText().toStdString();
    // An empty fragment always matches, so cases without one check nothing here.
    EXPECT_TRUE(trafficText().contains(c.traffic));
    if (c.notice.isEmpty()) {
        EXPECT_TRUE(notices.notices.empty());
    } else {
        ASSERT_EQ(notices.notices.size(), 1u);
        EXPECT_EQ(notices.notices[0].caption, "Attention");
        EXPECT_EQ(notices.notices[0].text, c.notice);
    }
}

// Test names come from the case names, for example Replies/HttpReplyTest.EndlessRedirection.
INSTANTIATE_TEST_SUITE_P(Replies, HttpReplyTest, testing::ValuesIn(kReplyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What the user answers when a server asks for a password (Basic authentication).
struct AuthenticationCase {
    const char* name;
    std::optional<std::pair<QString, QString>> answer;  // nothing: the prompt is cancelled
    int requests;     // for the protected deck: the challenge, then once more with credentials
    int status;       // of the document shown: the error page of a refusal is shown as a page
    bool remembered;  // the credentials are offered again in the same directory
};

void PrintTo(const AuthenticationCase& c, std::ostream* out) {
    *out << c.name;
}

// A cancelled prompt sends no retry, so the single 401 reply is the document shown.
const AuthenticationCase kAuthenticationCases[] = {
    {"ConfirmedCredentials", std::make_pair(QString("ann"), QString("s3cret")), 2, 200, true},
    {"RefusedCredentials", std::make_pair(QString("ann"), QString("wrong")), 2, 200, false},
    {"CancelledPrompt", std::nullopt, 1, 401, false},
};

class BasicAuthenticationTest : public HttpClientTest,
                                public testing::WithParamInterface<AuthenticationCase> {
protected:
    // Both private paths answer 401 with a Basic challenge for realm "z". Only a request carrying
    // the good Authorization line gets the 200 deck.
    void SetUp() override {
        HttpClientTest::SetUp();
        const QByteArray challenge = "WWW-Authenticate: Basic realm=\"z\"\r\n";
        const QByteArray good = "Authorization: " + basicAuthorization("ann", "s3cret");
        for (const QByteArray path : {"/private/deck.wml", "/private/other.wml"}) {
            server.add(path, httpReply("401 Unauthorized", kWmlType + challenge, kDeck));
            server.guard(path, good, httpReply("200 OK", kWmlType, kDeck));
        }
        // The prompt records the server, the realm and whether the password would travel as plain
        // text, then returns the case's answer.
        session.setCredentialPrompt([this](const CredentialQuestion& question)
                                        -> std::optional<std::pair<QString, QString>> {
            prompts << question.server + ' ' + question.realm + ' ' +
                           (question.plainText ? "plain" : "encrypted");
            return GetParam().answer;
        });
    }

    QStringList prompts;
};

TEST_P(BasicAuthenticationTest, AnswerDecidesWhatIsShownAndIsAskedForOnce) {
    const AuthenticationCase& c = GetParam();
    load("/private/deck.wml");
    EXPECT_EQ(finished, std::vector<bool>{true});
    // Exactly one prompt is raised: the loopback host and port, realm "z", and "plain" because the
    // address is plain http.
    EXPECT_EQ(prompts, QStringList{"127.0.0.1:" + QString::number(server.port()) + " z plain"});
    EXPECT_EQ(server.requestsFor("/private/deck.wml"), c.requests);
    EXPECT_EQ(session.mainDocument().status, c.status);
    EXPECT_EQ(display.decks.size(), 1u);
    // Whatever the answer, the password must never reach the traffic view.
    if (c.answer) {
        EXPECT_FALSE(trafficText().contains(c.answer->second));
    }

    // The remembered credentials are sent on the first request to another path in the same
    // directory, so that path is asked for once and no new prompt is raised.
    if (c.remembered) {
        finished.clear();
        load("/private/other.wml");
        EXPECT_EQ(session.mainDocument().status, 200);
        EXPECT_EQ(server.requestsFor("/private/other.wml"), 1);
        EXPECT_EQ(prompts.size(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, BasicAuthenticationTest, testing::ValuesIn(kAuthenticationCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The first request carries no Cookie. The cookie it sets has Path=/, so the next request, to
// another path, must send sid=42 back.
TEST_F(HttpClientTest, CookiesSetByTheServerAreSentBack) {
    server.add("/login", httpReply("200 OK", kWmlType + "Set-Cookie: sid=42; Path=/\r\n", kDeck));
    load("/login");
    EXPECT_FALSE(server.lastRequest().contains("Cookie:"));
    finished.clear();
    load("/deck.wml");
    EXPECT_TRUE(server.lastRequest().contains("\r\nCookie: sid=42\r\n"));
}

TEST_F(HttpClientTest, RefusedConnectionShowsTheErrorText) {
    const RefusingLoopbackPort closed;
    ASSERT_TRUE(closed.isBound());
    // openAddress is used directly, and the wait ends once the single verdict arrives.
    session.openAddress(closed.address("/deck.wml"));
    ASSERT_TRUE(waitFor([this] { return !finished.empty(); }));
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_TRUE(session.statusIsError());
    EXPECT_EQ(session.statusText(), "127.0.0.1: Connection refused");
    EXPECT_TRUE(trafficText().endsWith("127.0.0.1: Connection refused"));
    // Once the load has failed there is nothing left to stop.
    EXPECT_FALSE(session.isCommandEnabled(40034));  // Stop
}

TEST_F(HttpClientTest, StopCancelsTheDownloadAndClearsTheStatus) {
    // Waiting for "bytes read" ensures the download is underway when Stop is pressed.
    server.hold("/slow", httpReply("200 OK", kWmlType, QByteArray(4000, 'x')));
    session.openAddress(server.address("/slow"));
    ASSERT_TRUE(waitFor([this] { return session.statusText().endsWith(" bytes read"); }));
    EXPECT_TRUE(session.statusText().startsWith("127.0.0.1: "));
    EXPECT_TRUE(session.isCommandEnabled(40034));  // Stop
    session.stop();
    EXPECT_TRUE(trafficText().endsWith("127.0.0.1: Download cancelled"));
    // Stopping leaves an empty status that is not marked as an error. Only the traffic view
    // records the cancellation, and the document still ends Failed.
    EXPECT_EQ(session.statusText(), "");
    EXPECT_FALSE(session.statusIsError());
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_EQ(session.mainDocument().state, LoadedDocument::Failed);
}

TEST_F(HttpClientTest, PostSendsTheFormBody) {
    server.add("/form", httpReply("200 OK", kWmlType, kDeck));
    NavigationRequest request;
    request.method = 5;
    request.address = Url::parse(server.address("/form"));
    // The three-byte body must give Content-Length 3, and the client adds the form content type
    // itself.
    request.body = "a=1";
    request.headerNames << "X-Extra";
    request.headerValues << "yes";
    session.navigate(request);
    ASSERT_TRUE(waitFor([this] { return !finished.empty(); }));
    const QByteArray sent = server.lastRequest();
    EXPECT_TRUE(sent.startsWith("POST /form HTTP/1.1\r\n"));
    EXPECT_TRUE(sent.contains("\r\nX-Extra: yes\r\n"));
    EXPECT_TRUE(sent.contains("\r\nContent-Type: application/x-www-form-urlencoded\r\n"));
    EXPECT_TRUE(sent.contains("\r\nContent-Length: 3\r\n"));
    EXPECT_TRUE(sent.endsWith("\r\n\r\na=1"));
    const QString traffic = trafficText();
    EXPECT_TRUE(traffic.contains("Request body: 3 bytes\na=1"));
    // Device headers come before the request's own.
    EXPECT_LT(sent.indexOf("User-Agent:"), sent.indexOf("X-Extra:"));
}

TEST_F(HttpClientTest, ResourceIsFetchedAndAnnounced) {
    const QByteArray png = "\x89PNG\r\n\x1a\nnot really";
    server.add("/logo.png", httpReply("200 OK", "Content-Type: image/png\r\n", png));
    load("/deck.wml");
    // The resource is not there as soon as the deck is, because it arrives later and is announced
    // through resourcesLoaded. It is looked up by an address relative to the deck.
    EXPECT_EQ(session.getResource("logo.png"), nullptr);
    ASSERT_TRUE(waitFor([this] { return display.resourcesLoaded > 0; }));
    const LoadedDocument* resource = session.getResource("logo.png");
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->data, png);
    EXPECT_EQ(resource->contentType, "image/png");
    EXPECT_EQ(server.requestsFor("/logo.png"), 1);
    EXPECT_EQ(session.statusText(), "Done");
}

TEST_F(HttpClientTest, ProxyGetsBasicCredentialsThatTheTrafficViewHides) {
    // The .invalid host cannot resolve, so the load can succeed only through the proxy, which is
    // the loopback server. That server is keyed by the full address because a proxy receives
    // absolute addresses.
    const QString address = "http://zembra.invalid/deck.wml";
    server.add(address.toUtf8(), httpReply("200 OK", kWmlType, kDeck));
    config.setInt("http.proxy.use", 1);
    config.setString("http.proxy.host", "127.0.0.1");
    config.setInt("http.proxy.port", QUrl(server.address("/")).port());
    config.setInt("http.proxy.auth", 1);
    config.setString("http.proxy.user", "ann");
    // The proxy password is kept in the session's secrets, not in the configuration.
    session.secrets().setValue("http.proxy.password", "s3cret");
    session.openAddress(address);
    ASSERT_TRUE(waitFor([this] { return !finished.empty(); }));
    EXPECT_EQ(finished, std::vector<bool>{true});
    const QByteArray credentials =
        "Proxy-Authorization: Basic " + QByteArray("ann:s3cret").toBase64();
    EXPECT_TRUE(server.lastRequest().contains(credentials + "\r\n"));
    const QString traffic = trafficText();
    // The traffic view masks the header value with asterisks, and neither the base64 form nor the
    // plain password may appear in it.
    EXPECT_TRUE(traffic.contains("\nProxy-Authorization: ********\n")) << traffic.toStdString();
    EXPECT_FALSE(traffic.contains(QByteArray("ann:s3cret").toBase64()));
    EXPECT_FALSE(traffic.contains("s3cret"));
}

TEST_F(HttpClientTest, AnotherAddressCancelsTheUnfinishedLoad) {
    server.hold("/slow", httpReply("200 OK", kWmlType, QByteArray(4000, 'x')));
    session.openAddress(server.address("/slow"));
    ASSERT_TRUE(waitFor([this] { return session.statusText().endsWith(" bytes read"); }));
    // The held reply never ends: the new load must not wait for it.
    session.openAddress(server.address("/deck.wml"));
    // The held load ends first, as a failure, and the new load then completes, giving two
    // verdicts.
    ASSERT_TRUE(waitFor([this] { return finished.size() == 2; }));
    EXPECT_EQ(finished, (std::vector<bool>{false, true}));
    EXPECT_EQ(display.decks.size(), 1u);
    EXPECT_EQ(session.mainDocument().data, kDeck);
}

}  // namespace
