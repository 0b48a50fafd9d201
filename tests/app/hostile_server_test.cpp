// A web page served by an adversary: it must not reach local files, must not smuggle header
// lines into requests, and a body that never ends must end in bounded time.
#include "app/session.h"
#include "config/config_store.h"
#include "core/notice.h"
#include "net/http_transfer.h"
#include "phone/phone_display.h"
#include "phone/zm_phone.h"

#include "hostile_http_server.h"
#include "loopback_http_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One complete header line, including its CRLF, placed into the header block of httpReply.
const QByteArray kWmlType = "Content-Type: text/vnd.wap.wml\r\n";

// Builds a one-card deck. cardAttributes goes inside the card start tag, and content comes before
// the closing "Web deck" paragraph, so the card always shows "Web deck". For example, deck("
// ontimer=\"x\"", "<timer value=\"1\"/>") gives a card that fires its timer.
QByteArray deck(const QByteArray& cardAttributes, const QByteArray& content) {
    return "<?xml version=\"1.0\"?>\n<wml><card id=\"web\"" + cardAttributes + ">" + content +
           "<p>Web deck</p></card></wml>\n";
}

// Every test gets a fresh config, session, phone, display and server. Members are built in
// declaration order, so config exists before session, and session before display.
class HostileServerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(config.loadFile(QStringLiteral(ZEMBRA_DATA_DIR "/zembra.cfg")));
        config.setInt("xmlparser.use_dtd", 0);
        ASSERT_TRUE(session.start());
        phone = std::make_unique<ZmPhone>(session);
        phone->resize(phone->sizeHint());
        display.attach(*phone);
        session.setPageDisplay(&display);
        // Each loadFinished appends whether the page was shown, so tests can check both how many
        // loads ended and how.
        QObject::connect(&session, &Session::loadFinished,
                         [this](bool shown) { finished.push_back(shown); });
        secretDeck = writeLocal("secret.wml", deck("", "<p>SECRET</p>"));
        secretPicture = writeLocal("secret.wbmp", QByteArray("\0\0\1\1\0", 5));
    }
    // Members are destroyed in reverse order, so display goes before session; the session must
    // stop pointing at the display first.
    void TearDown() override { session.setPageDisplay(nullptr); }

    QString writeLocal(const QString& name, const QByteArray& bytes) {
        QFile file(local.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return "file://" + file.fileName();
    }

    // Runs the event loop, and the phone's 100 ms tick, until the condition holds.
    bool waitFor(const std::function<bool()>& condition, int milliseconds = 5000) {
        QElapsedTimer timer;
        timer.start();
        QElapsedTimer tick;
        tick.start();
        // Events are processed in slices of at most 10 ms. The phone's tick is called by hand
        // about every 100 ms, so that timers on a card, as in the ontimer case, can fire.
        while (!condition() && timer.elapsed() < milliseconds) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (tick.elapsed() >= 100) {
                phone->tick();
                tick.restart();
            }
        }
        // The condition is checked once more after the loop, so one that became true on the last
        // pass still counts.
        return condition();
    }

    void load(const QByteArray& path) {
        session.openAddress(server.address(path));
        // This waits for the first loadFinished, so callers clear finished before each load.
        ASSERT_TRUE(waitFor([this] { return !finished.empty(); }, 10000));
    }

    QString trafficText() {
        QStringList lines;
        for (int i = 0; i < session.traffic().lineCount(); ++i)
            lines << session.traffic().line(i).section(' ', 1);
        // Lines are joined with '\n', so a raw line break inside one entry would look like a new
        // line here.
        return lines.join('\n');
    }

    // Declared first, so it is destroyed last and removes the secret files after everything else
    // has gone.
    QTemporaryDir local;
    QString secretDeck;
    QString secretPicture;
    ConfigStore config;
    RecordingNotifier notices;
    ScopedNotifier scope{&notices};
    Session session{config, QStringLiteral(ZEMBRA_DATA_DIR)};
    PhoneDisplay display{session};
    std::unique_ptr<ZmPhone> phone;
    HostileHttpServer server;
    std::vector<bool> finished;
};

TEST_F(HostileServerTest, WebPageNeverReachesLocalFiles) {
    const struct {
        const char* name;
        QByteArray path;
        std::function<QByteArray(const QString& deck, const QString& picture)> response;
        std::vector<int> keys;
        // True only when the main document itself points at the local file. The load then fails,
        // rather than the web deck staying shown with just a sub-request refused.
        bool mainDocumentRefused;  // else the web deck stays shown
    } cases[] = {
        {"onenterforward",
         "/enter.wml",
         [](const QString& target, const QString&) {
             return httpReply("200 OK", kWmlType,
                              deck(" onenterforward=\"" + target.toUtf8() + "\"", ""));
         },
         {},
         false},
        {"timer",
         "/timer.wml",
         [](const QString& target, const QString&) {
             return httpReply("200 OK", kWmlType,
                              deck(" ontimer=\"" + target.toUtf8() + "\"", "<timer value=\"1\"/>"));
         },
         {},
         false},
        {"link",
         "/link.wml",
         [](const QString& target, const QString&) {
             // The single key press listed for this case is what follows the link.
             return httpReply("200 OK", kWmlType,
                              deck("", "<p><a href=\"" + target.toUtf8() + "\">Go</a></p>"));
         },
         {5},
         false},
        {"image",
         "/image.wml",
         [](const QString&, const QString& picture) {
             return httpReply(
                 "200 OK", kWmlType,
                 deck("", "<p><img src=\"" + picture.toUtf8() + "\" alt=\"pic\"/></p>"));
         },
         {},
         false},
        {"redirection",
         "/moved.wml",
         [](const QString& target, const QString&) {
             // The redirection itself is the main document, with an empty body.
             return httpReply("302 Found", "Location: " + target.toUtf8() + "\r\n", "");
         },
         {},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        finished.clear();
        // Each case serves its own path, so replies from earlier cases do not interfere.
        server.serve(c.path, c.response(secretDeck, secretPicture));
        load(c.path);
        for (int key : c.keys)
            phone->pressKey(key, true);
        // Only the image case refers to the picture; every other case targets the secret deck.
        const QString refused = c.name == QByteArray("image") ? secretPicture : secretDeck;
        const QString message = "Web pages cannot open local files: " + refused;
        EXPECT_TRUE(waitFor([&] { return trafficText().contains(message); }))
            << trafficText().toStdString();
        // Time for whatever else the page would have set off.
        waitFor([] { return false; }, 300);
        // No case may load the local file, whether by the page itself or by a follow-up action
        // within the grace period.
        EXPECT_FALSE(trafficText().contains("Local file loaded")) << trafficText().toStdString();
        // The main document keeps its http address in every case.
        EXPECT_EQ(session.mainDocument().address.scheme, Url::Http);
        if (c.mainDocumentRefused) {
            EXPECT_EQ(finished.back(), false);
            EXPECT_EQ(session.statusText(), message);
        } else {
            EXPECT_TRUE(display.browser().cardAsText().contains("Web deck"));
            EXPECT_FALSE(display.browser().cardAsText().contains("SECRET"));
        }
        // Every refusal, including those of sub-requests, leaves the status marked as an error.
        EXPECT_TRUE(session.statusIsError());
    }
}

// The CR/LF character references in the go attributes decode to line breaks inside header values.
// Each such header must be dropped entirely, not trimmed, while the rest of the request still goes
// out.
TEST_F(HostileServerTest, LineBreaksInHeaderValuesNeverReachTheServer) {
    server.serve("/inject.wml",
                 httpReply("200 OK", kWmlType,
                           deck("",
                                "<onevent type=\"onenterforward\"><go href=\"/next.wml\" "
                                "cache-control=\"no-cache&#13;&#10;Cookie: forged=1\" "
                                "accept-charset=\"utf-8&#10;Authorization: Basic Zm9yZ2Vk\"/>"
                                "</onevent>")));
    server.serve("/next.wml", httpReply("200 OK", kWmlType, deck("", "<p>Next</p>")));
    load("/inject.wml");
    // onenterforward fires when the first deck is entered, so this waits until the server has
    // recorded the follow-up request.
    ASSERT_TRUE(waitFor([this] { return !server.requestsFor("/next.wml").isEmpty(); }));
    const QByteArray request = server.requestsFor("/next.wml").constFirst();
    EXPECT_FALSE(request.contains("forged")) << request.constData();
    EXPECT_FALSE(request.contains("Authorization:")) << request.constData();
    EXPECT_FALSE(request.contains("Cache-Control:")) << request.constData();
    // Exactly one header, so the attribute's value added no second copy.
    EXPECT_EQ(request.count("Accept-Charset:"), 1) << request.constData();  // the device's
    EXPECT_TRUE(request.contains("\r\nUser-Agent: "));  // the rest of the request went out
    const QString traffic = trafficText();
    EXPECT_TRUE(traffic.contains("Header dropped, it holds a line break or NUL: Cache-Control"));
    EXPECT_TRUE(traffic.contains("Header dropped, it holds a line break or NUL: Accept-Charset"));
}

TEST_F(HostileServerTest, EndlessBodyEndsAtTheReplyLimit) {
    // The server sends these headers and then body bytes without end, with no Content-Length.
    server.serveEndless("/endless.wml", "HTTP/1.1 200 OK\r\n" + kWmlType + "\r\n");
    QElapsedTimer clock;
    clock.start();
    load("/endless.wml");
    // The load must end on its own, as a failure, with nothing shown.
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_TRUE(trafficText().contains(
        QStringLiteral("Reply body larger than %1 bytes").arg(kMaxReplyBody)));
    // Nothing of the partial body is kept as the document.
    EXPECT_TRUE(session.mainDocument().data.isEmpty());
    EXPECT_TRUE(waitFor([this] { return server.endlessClosed() == 1; }));
    // The client stopped reading at the limit; what the socket buffers held is all that follows.
    EXPECT_LT(server.endlessBytes(), 2 * kMaxReplyBody);
}

TEST_F(HostileServerTest, StopEndsAnEndlessBody) {
    server.serveEndless("/endless.wml", "HTTP/1.1 200 OK\r\n" + kWmlType + "\r\n");
    session.openAddress(server.address("/endless.wml"));
    // Waits for the progress status, so that stop comes while the body is still arriving.
    ASSERT_TRUE(waitFor([this] { return session.statusText().endsWith(" bytes read"); }));
    session.stop();
    // This is checked right after stop, without waiting, so loadFinished(false) must already have
    // been emitted.
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_EQ(session.mainDocument().state, LoadedDocument::Failed);
    EXPECT_TRUE(trafficText().endsWith("127.0.0.1: Download cancelled"));
    // The worker notices within one of its callbacks and drops the connection.
    EXPECT_TRUE(waitFor([this] { return server.endlessClosed() == 1; }, 2000));
    // The byte count must not grow after the close has been seen, which shows nothing more was
    // read.
    const qint64 sent = server.endlessBytes();
    waitFor([] { return false; }, 300);
    EXPECT_EQ(server.endlessBytes(), sent);
}

// Replies no real server sends end the load with a message that says what was wrong.
TEST_F(HostileServerTest, BrokenRepliesAreNamed) {
    const struct {
        const char* name;
        QByteArray response;
        const char* message;
    } cases[] = {
        {"header line of a megabyte",
         "HTTP/1.1 200 OK\r\nX-Big: " + QByteArray(1 << 20, 'a') + "\r\n" + kWmlType +
             "Content-Length: 2\r\n\r\nok",
         "Header line too long"},
        {"negative length", "HTTP/1.1 200 OK\r\n" + kWmlType + "Content-Length: -1\r\n\r\nhi",
         "Bad Content-Length"},
        {"no status line", "garbage reply\r\n\r\n", "The server's reply is not HTTP"},
        {"unasked 304", "HTTP/1.1 304 Not Modified\r\n\r\n",
         "The server answered 304 Not Modified, but no copy is cached"},
        {"script redirection", "HTTP/1.1 302 Found\r\nLocation: javascript:alert(1)\r\n\r\n",
         "Redirection to an address other than http or https refused"},
        {"data redirection", "HTTP/1.1 301 Moved\r\nLocation: data:text/vnd.wap.wml,<wml/>\r\n\r\n",
         "Redirection to an address other than http or https refused"},
    };
    // Numbered paths, /broken1 to /broken6, give each case its own served reply.
    int count = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        finished.clear();
        const QByteArray path = "/broken" + QByteArray::number(++count);
        server.serve(path, c.response);
        load(path);
        EXPECT_EQ(finished, std::vector<bool>{false});
        EXPECT_TRUE(session.statusText().contains(c.message)) << session.statusText().toStdString();
        EXPECT_TRUE(trafficText().contains(c.message)) << trafficText().toStdString();
    }
    // The script address must not have been requested from the server as a relative path.
    EXPECT_EQ(server.requestsFor("/javascript:alert(1)").size(), 0);
}

// A variable can put a line break into an address; the traffic view shows it, not a new line.
TEST_F(HostileServerTest, LineBreakInAnAddressStaysOnItsTrafficLine) {
    server.serve("/a", httpReply("200 OK", kWmlType, deck("", "<p>A</p>")));
    // The CR LF follows the query, inside the address itself.
    session.openAddress(server.address("/a") + "?x=1\r\nHTTP/1.1 200 Forged");
    ASSERT_TRUE(waitFor([this] { return !finished.empty(); }, 10000));
    EXPECT_FALSE(trafficText().contains("\nHTTP/1.1 200 Forged"));
    // The C++ literal "\\r\\n" is a backslash followed by r, then a backslash followed by n, so
    // the line break must appear escaped.
    EXPECT_TRUE(trafficText().contains("?x=1\\r\\nHTTP/1.1 200 Forged"));
}

}  // namespace
