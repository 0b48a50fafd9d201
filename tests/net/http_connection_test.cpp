/*
 * Drives a Session against the loopback test server and checks what it loads, reports and logs:
 * connection reuse, caching by reply headers and per device, offline mode, header logging,
 * timeouts for stalled or unread transfers, redirects of a POST and the environment's proxy. Tests
 * queue replies with add, hold, trickle or guard, start a load with openAddress, navigate or
 * reload, and then pump the event loop with waitFor until the finished list has entries; the
 * loadFinished signal fills that list. The traffic view's text, cut down to events by
 * HttpEventsTest, is compared line by line. The server's request counts show whether a load went
 * to the network or came from the cache.
 */
#include "net/http_transfer.h"

#include "http_session_fixture.h"
#include "loopback_http_server.h"
#include "refusing_port.h"

#include <QElapsedTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// The traffic view's event lines (level 1 and above, headers left out) for the tests that
// compare them as text.
class HttpEventsTest : public HttpClientTest {
protected:
    // The fixture sets logviewer.level 0, which logs raw headers and bodies; raising the level to
    // 1 here leaves only the event lines that events() compares.
    void SetUp() override {
        HttpClientTest::SetUp();
        session.traffic().setLevel(1);
    }

    QString events() { return trafficText(Lines::Events); }

    QString at(const QByteArray& path) const { return server.address(path); }
    // Clears finished first because load() waits only until finished is non-empty, so the previous
    // load's entry would end the wait at once.
    void loadAgain(const QByteArray& path) {
        finished.clear();
        load(path);
    }
};

// /a keeps the connection alive and /b does not, so /b goes over the same socket, which gives one
// connection on the server and a reuse line. The server then closes the socket after /b, and that
// is logged last.
TEST_F(HttpEventsTest, KeptConnectionIsReusedAndItsClosingLogged) {
    server.add("/a", keptAliveReply("200 OK", kWmlType, kDeck));
    server.add("/b", httpReply("200 OK", kWmlType, kDeck));
    load("/a");
    loadAgain("/b");
    // load() returns once /b has finished; this keeps pumping events until the closing line has
    // been written as well.
    ASSERT_TRUE(waitFor([this] { return events().endsWith("Connection closed"); }));
    const QString body = QStringLiteral("Reply body: %1 bytes").arg(kDeck.size());
    EXPECT_EQ(events(),
              QStringList({"GET " + at("/a"), "HTTP/1.1 200 OK", body, "GET " + at("/b"),
                           "Connection reused", "HTTP/1.1 200 OK", body, "Connection closed"})
                  .join('\n'));
    EXPECT_EQ(server.connections(), 1);
    EXPECT_EQ(display.decks.size(), 2u);
}

// A second load of the same address, by typing it again or by Reload.
struct CacheCase {
    const char* name;
    QByteArray headers;        // of the first reply
    QByteArray validator;      // the conditional header the server answers with 304
    bool noCache;              // http.no_cache
    bool reload;               // the second load is a Reload
    int requests;              // the server saw in all
    QStringList secondEvents;  // the traffic view's events of the second load
};

// Prints only the name, so gtest's failure messages show the case instead of a byte dump of the
// struct.
void PrintTo(const CacheCase& c, std::ostream* out) {
    *out << c.name;
}

// The body line the traffic view writes for a kDeck reply; a reply served from the cache carries
// the suffix added in kCachedBody.
const QString kBody = QStringLiteral("Reply body: %1 bytes").arg(kDeck.size());
const QString kCachedBody = kBody + " (from cache)";

// Cases with a validator get a guarded 304, so the server sees 2 requests and the second load logs
// the 304 but takes the body from the cache. Cases whose reply may not be reused, or that bypass
// the cache, also count 2 requests but log a plain 200 and body.
const CacheCase kCacheCases[] = {
    {"FreshReplyComesFromTheCache",
     "Cache-Control: max-age=60\r\n",
     "",
     false,
     false,
     1,
     {"From cache: HTTP/1.1 200 OK", kCachedBody}},
    {"ExpiresInTheFutureIsFresh",
     "Date: Sun, 13 Dec 2026 10:00:00 GMT\r\nExpires: Sun, 13 Dec 2026 11:00:00 GMT\r\n",
     "",
     false,
     false,
     1,
     {"From cache: HTTP/1.1 200 OK", kCachedBody}},
    {"StaleReplyIsRevalidated",
     "ETag: \"v1\"\r\nCache-Control: no-cache\r\n",
     "If-None-Match: \"v1\"",
     false,
     false,
     2,
     {"HTTP/1.1 304 Not Modified", kCachedBody}},
    {"LastModifiedRevalidates",
     "Last-Modified: Sat, 12 Dec 2026 10:00:00 GMT\r\n",
     "If-Modified-Since: Sat, 12 Dec 2026 10:00:00 GMT",
     false,
     false,
     2,
     {"HTTP/1.1 304 Not Modified", kCachedBody}},
    // A lifetime past the end of time is kept as a long one, without overflowing.
    {"HugeMaxAgeIsFresh",
     "Cache-Control: max-age=9223372036854775807\r\n",
     "",
     false,
     false,
     1,
     {"From cache: HTTP/1.1 200 OK", kCachedBody}},
    // The same device sends the same User-Agent: the reply chosen by it serves again.
    {"VaryOnTheDevicesHeaderIsKept",
     "Cache-Control: max-age=60\r\nVary: User-Agent, Accept\r\n",
     "",
     false,
     false,
     1,
     {"From cache: HTTP/1.1 200 OK", kCachedBody}},
    {"VaryOnAnythingIsNotKept",
     "Cache-Control: max-age=60\r\nVary: *\r\n",
     "",
     false,
     false,
     2,
     {"HTTP/1.1 200 OK", kBody}},
    {"NoStoreIsNotKept",
     "Cache-Control: no-store, max-age=60\r\n",
     "",
     false,
     false,
     2,
     {"HTTP/1.1 200 OK", kBody}},
    {"ReloadGoesToTheServer",
     "Cache-Control: max-age=60\r\n",
     "",
     false,
     true,
     2,
     {"HTTP/1.1 200 OK", kBody}},
    {"CacheSwitchedOff",
     "Cache-Control: max-age=60\r\n",
     "",
     true,
     false,
     2,
     {"HTTP/1.1 200 OK", kBody}},
};

// Runs the HttpEventsTest fixture once for each entry of kCacheCases.
class HttpCacheTest : public HttpEventsTest, public testing::WithParamInterface<CacheCase> {};

TEST_P(HttpCacheTest, SecondLoadUsesTheCacheAsTheHeadersSay) {
    const CacheCase& c = GetParam();
    // Set before either load, so both loads see the same cache setting.
    config.setInt("http.no_cache", c.noCache ? 1 : 0);
    // The case's headers follow the content type line of the first reply; the connection stays
    // open as in the reuse test.
    server.add("/page", keptAliveReply("200 OK", kWmlType + c.headers, kDeck));
    // Only a request that carries the validator header gets the 304, which repeats the first
    // reply's headers with an empty body.
    if (!c.validator.isEmpty())
        server.guard("/page", c.validator, keptAliveReply("304 Not Modified", c.headers, ""));
    load("/page");
    // Counts the first load's lines so that mid() below keeps only the second load's events.
    const qsizetype eventsBefore = events().split('\n').size();
    finished.clear();
    if (c.reload)
        session.reload();
    else
        session.openAddress(at("/page"));
    // Waits on finished directly instead of calling load(), because a Reload must go through
    // session.reload rather than openAddress.
    ASSERT_TRUE(waitFor([this] { return !finished.empty(); }));
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_EQ(server.requestsFor("/page"), c.requests);
    // Whether served from the cache, revalidated or fetched again, the document must be the same
    // deck with status 200. Its content type must be lowercased and stripped of the Charset
    // parameter that kWmlType carries.
    EXPECT_EQ(session.mainDocument().data, kDeck);
    EXPECT_EQ(session.mainDocument().status, 200);
    EXPECT_EQ(session.mainDocument().contentType, "text/vnd.wap.wml");
    QStringList second = events().split('\n').mid(eventsBefore);
    // Drops request lines and the reuse note, which depend on whether the second load went out, so
    // only reply and body lines are compared.
    second.removeIf(
        [](const QString& line) { return line.startsWith("GET ") || line == "Connection reused"; });
    EXPECT_EQ(second, c.secondEvents);
}

// The name lambda makes each case's name the test suffix, e.g.
// Replies/HttpCacheTest.SecondLoadUsesTheCacheAsTheHeadersSay/NoStoreIsNotKept.
INSTANTIATE_TEST_SUITE_P(Replies, HttpCacheTest, testing::ValuesIn(kCacheCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A server may choose the reply by the device's headers without saying so: what one phone was
// sent is never shown on another, and each phone's copy stays for it.
TEST_F(HttpEventsTest, EachDeviceHasItsOwnCopies) {
    server.add("/page",
               keptAliveReply("200 OK", kWmlType + "Cache-Control: max-age=60\r\n", kDeck));
    load("/page");
    ASSERT_TRUE(session.switchDevice(0));
    // Device 0 has no copy of its own, so this load goes to the server, which now counts 2
    // requests.
    loadAgain("/page");
    EXPECT_EQ(server.requestsFor("/page"), 2);
    ASSERT_TRUE(session.switchDevice(1));
    // No third request and a cached body: the copy made for device 1 outlived device 0's load and
    // serves it again.
    loadAgain("/page");
    EXPECT_EQ(server.requestsFor("/page"), 2);
    EXPECT_TRUE(events().endsWith(kCachedBody));
}

TEST_F(HttpEventsTest, OfflineAnswersFromTheCacheAndOffersToGoOnline) {
    server.add("/page", keptAliveReply("200 OK", kWmlType + "ETag: \"v1\"\r\n", kDeck));
    load("/page");
    // Offline mode is switched on only after the first load, so the deck is already cached.
    config.setInt("http.offline", 1);
    // Stale, yet shown without asking the server.
    loadAgain("/page");
    // The ETag-only reply has no lifetime of its own, yet offline mode neither revalidates it nor
    // asks a question.
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_EQ(server.requestsFor("/page"), 1);
    EXPECT_TRUE(notices.questions.empty());

    const QString offline =
        "You are currently working offline and the URL is not found in the cache.\nDo you wish "
        "to work online?";
    notices.answers = {Answer{1}};  // Cancel
    // /deck.wml was never loaded, so it is not in the cache and the offline question is asked.
    loadAgain("/deck.wml");
    // The cancelled load ends unshown, with the offline status and no request reaching the server.
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_EQ(session.statusText(),
              "127.0.0.1: Working offline, and the address is not in the cache");
    ASSERT_EQ(notices.questions.size(), 1u);
    EXPECT_EQ(notices.questions[0].notice.text, offline);
    EXPECT_EQ(server.requestsFor("/deck.wml"), 0);

    notices.answers.push_back(Answer{0});  // OK
    // Answering OK ends the offline attempt unshown and retries it online. finished therefore gets
    // false first and true later, and load() returned after the false, hence the wait below.
    loadAgain("/deck.wml");
    ASSERT_TRUE(waitFor([this] { return finished.size() == 2; }));
    EXPECT_EQ(finished, (std::vector<bool>{false, true}));
    EXPECT_EQ(server.requestsFor("/deck.wml"), 1);
    // Going online through the question also writes http.offline back to 0.
    EXPECT_EQ(config.getInt("http.offline"), 0);
}

TEST_F(HttpClientTest, RequestAndReplyHeadersAreLoggedAtTheDefaultLevelBeforeTheBodyEnds) {
    ConfigStore shipped;
    // Reads the shipped configuration again because the fixture's copy has logviewer.level lowered
    // to 0; applying it restores the shipped traffic level.
    ASSERT_TRUE(shipped.loadFile(QString(ZEMBRA_DATA_DIR) + "/zembra.cfg"));
    session.traffic().applyLogSettings(shipped);
    ASSERT_EQ(session.traffic().level(), 1);  // "Events"
    // hold sends part of the reply and then nothing, so the body never ends and the checks run
    // while the load is still open.
    server.hold("/slow", httpReply("200 OK", kWmlType, QByteArray(4000, 'x')));
    session.openAddress(server.address("/slow"));
    ASSERT_TRUE(waitFor([this] { return trafficText().contains("HTTP/1.1 200 OK"); }));
    const QString traffic = trafficText();
    EXPECT_TRUE(traffic.contains("GET /slow HTTP/1.1\nHost: 127.0.0.1:")) << qPrintable(traffic);
    EXPECT_TRUE(traffic.contains("\nUser-Agent: "));
    EXPECT_TRUE(traffic.contains("HTTP/1.1 200 OK\nContent-Type: ")) << qPrintable(traffic);
    // No body line and no finished load: both header blocks were logged before the body ended.
    EXPECT_FALSE(traffic.contains("Reply body"));
    EXPECT_TRUE(finished.empty());
    // Stops the held load so it does not run past the test.
    session.stop();
}

// Servers that never finish: each limit ends the load with "Timeout" soon after it is due.
struct StallCase {
    const char* name;
    const char* key;
    int value;
    const char* second;  // a companion setting, if any
    int secondValue;
    bool trickle;  // a byte every 100 ms, rather than half a reply and then nothing
};

void PrintTo(const StallCase& c, std::ostream* out) {
    *out << c.name;
}

// A byte every 100 ms is about 10 bytes a second, far below 1000 bytes in 1000 ms. The total
// deadline is 1500 ms, and the silent case has a 1000 ms receive limit. Each limit falls well
// inside the 5000 ms the test allows.
const StallCase kStallCases[] = {
    {"TrickleBelowTheLowSpeedLimit", "http.low_speed.bytes", 1000, "http.low_speed.time", 1000,
     true},
    {"TrickleBeyondTheDeadline", "http.timeout.total", 1500, nullptr, 0, true},
    {"SilenceBeyondTheReceiveTimeOut", "http.timeout.recv", 1000, nullptr, 0, false},
};

class HttpStallTest : public HttpClientTest, public testing::WithParamInterface<StallCase> {};

TEST_P(HttpStallTest, EndsWithTimeout) {
    const StallCase& c = GetParam();
    config.setInt(c.key, c.value);
    if (c.second)
        config.setInt(c.second, c.secondValue);
    // A 2000-byte body trickled at a byte per 100 ms would take over 200 s, so only a limit can
    // end the load.
    const QByteArray reply = httpReply("200 OK", kWmlType, QByteArray(2000, 'x'));
    if (c.trickle)
        server.trickle("/stall", reply);
    else
        server.hold("/stall", reply);
    QElapsedTimer clock;
    clock.start();
    session.openAddress(server.address("/stall"));
    // Allows up to 8000 ms, so a load that ends late but inside that window fails the elapsed
    // check rather than the wait.
    ASSERT_TRUE(waitFor([this] { return !finished.empty(); }, 8000));
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_EQ(session.statusText(), "127.0.0.1: Timeout");
    // The timeout is also written to the traffic log as a line of its own.
    EXPECT_TRUE(trafficText().contains("\n127.0.0.1: Timeout"));
}

INSTANTIATE_TEST_SUITE_P(Servers, HttpStallTest, testing::ValuesIn(kStallCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpClientTest, BodyTheServerNeverReadsEndsWithTimeout) {
    // The system completes the connection on its own; nothing ever accepts it or reads.
    const int deaf = socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 from the zeroed address lets the system pick a free port, which getsockname reads
    // back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(deaf, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // listen puts completed connections in a backlog of 4; accept is never called, so nothing is
    // read.
    ASSERT_EQ(listen(deaf, 4), 0);
    getsockname(deaf, reinterpret_cast<sockaddr*>(&address), &length);
    // Only the send limit is lowered, to 1000 ms, so it is the one that must end the blocked
    // upload.
    config.setInt("http.timeout.send", 1000);
    session.traffic().setLevel(1);
    NavigationRequest request;
    request.method = kPostMethod;
    request.address =
        Url::parse("http://127.0.0.1:" + QString::number(ntohs(address.sin_port)) + "/");
    // More than the system's socket buffers hold.
    request.body = QByteArray(16 * 1024 * 1024, 'a');
    QElapsedTimer clock;
    clock.start();
    session.navigate(request);
    // Waits up to 10000 ms, while the elapsed check below requires the end within 5000 ms.
    ASSERT_TRUE(waitFor([this] { return !finished.empty(); }, 10000));
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(session.statusText(), "127.0.0.1: Timeout");
    close(deaf);
}

TEST_F(HttpClientTest, RedirectionKeepsOrDropsThePostAsHttpSays) {
    const struct {
        QByteArray status;
        QByteArray method;  // of the request that follows
        QByteArray body;
    } cases[] = {
        {"301 Moved Permanently", "GET", ""},
        {"302 Found", "GET", ""},
        {"303 See Other", "GET", ""},
        {"307 Temporary Redirect", "POST", "a=1"},
        {"308 Permanent Redirect", "POST", "a=1"},
    };
    server.add("/target", httpReply("200 OK", kWmlType, kDeck));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status.constData());
        // One path for each status, e.g. /from301 or /from307, built from the first three
        // characters.
        const QByteArray path = "/from" + c.status.left(3);
        // The redirect reply carries only a Location pointing at /target, which answers 200.
        server.add(path, httpReply(c.status, "Location: /target\r\n", ""));
        NavigationRequest request;
        request.method = kPostMethod;
        request.address = Url::parse(server.address(path));
        request.body = "a=1";
        // An extra request header that must survive every redirect, whether or not the method
        // changes.
        request.headerNames << "X-Form";
        request.headerValues << "yes";
        finished.clear();
        session.navigate(request);
        ASSERT_TRUE(waitFor([this] { return !finished.empty(); }));
        EXPECT_EQ(finished, std::vector<bool>{true});
        // The last request for /target is the one that followed this case's redirect.
        const QByteArray sent = server.lastRequestFor("/target");
        EXPECT_TRUE(sent.startsWith(c.method + " /target HTTP/1.1\r\n")) << sent.constData();
        // A GET ends at the blank line; a 307 or 308 must repeat the body a=1 after it.
        EXPECT_TRUE(sent.endsWith("\r\n\r\n" + c.body)) << sent.constData();
        EXPECT_TRUE(sent.contains("\r\nX-Form: yes\r\n"));
    }
}

TEST_F(HttpClientTest, EmptyProxySettingIgnoresTheEnvironmentsProxyUnlessAsked) {
    // A loopback port that refuses connections; used as the environment's proxy, any use of it
    // makes the load fail.
    const RefusingLoopbackPort closed;
    ASSERT_TRUE(closed.isBound());
    const QByteArray proxy = closed.address("").toUtf8();
    // Saved so the variable can be restored; isNull tells an unset variable from an empty one.
    const QByteArray saved = qgetenv("http_proxy");
    qputenv("http_proxy", proxy);
    // With default settings the environment's proxy is ignored and the load succeeds directly.
    load("/deck.wml");
    EXPECT_EQ(finished, std::vector<bool>{true});

    // Once told to use the environment, the session sends the load to the refusing port, and it
    // fails with the refusal.
    config.setInt("http.proxy.environment", 1);
    finished.clear();
    load("/deck.wml");
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_EQ(session.statusText(), "127.0.0.1: Connection refused");
    if (saved.isNull())
        qunsetenv("http_proxy");
    else
        qputenv("http_proxy", saved);
}

}  // namespace
