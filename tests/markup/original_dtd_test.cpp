#include "recording_log.h"

#include "markup/tree_access.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <map>

namespace {

// A tiny HTTP/1.0-style server on the loopback interface, answered from the test's event loop
// while the parse worker downloads. "/hang" is never answered.
class DtdServer : public QObject {
public:
    DtdServer() {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            }
        });
    }

    QByteArray address(const char* path) const {
        return "http://127.0.0.1:" + QByteArray::number(server_.serverPort()) + path;
    }
    void add(const QByteArray& path, const QByteArray& response) { responses_[path] = response; }
    int requestsFor(const QByteArray& path) const {
        const auto found = requests_.find(path);
        return found == requests_.end() ? 0 : found->second;
    }

private:
    void serve(QTcpSocket* socket) {
        QByteArray& request = pending_[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n")) {
            return;
        }
        const QByteArray path = request.split(' ').value(1);
        ++requests_[path];
        const auto found = responses_.find(path);
        if (path == "/hang") {
            return;
        }
        const QByteArray response = found != responses_.end()
                                        ? found->second
                                        : QByteArray("HTTP/1.1 404 Not Found\r\n\r\n");
        socket->write(response);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    std::map<QByteArray, QByteArray> responses_;
    std::map<QByteArray, int> requests_;
    std::map<QTcpSocket*, QByteArray> pending_;
};

QByteArray ok(const QByteArray& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: application/xml-dtd\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

class OriginalDtdTest : public ::testing::Test {
protected:
    OriginalDtdTest() {
        pipeline.initParser(QStringLiteral(ZEMBRA_DATA_DIR));
        server.add("/dtd/deck.dtd", ok("<!ENTITY % chars SYSTEM \"chars.ent\">\n%chars;\n"
                                       "<!ELEMENT wml (card)>\n<!ELEMENT card (#PCDATA)>\n"
                                       "<!ATTLIST card ordered (true|false) \"true\">\n"));
        server.add("/dtd/chars.ent", ok("<!ENTITY copy \"&#169;\">\n"));
        server.add("/moved.dtd",
                   "HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\n"
                   "Content-Length: 0\r\nConnection: close\r\n\r\n");
        server.add("/secret", ok("ZEMBRA-SECRET-MARKER"));
    }

    QByteArray deckWithDtd(const char* path) const {
        return "<?xml version=\"1.0\"?>\n<!DOCTYPE wml SYSTEM \"" + server.address(path) +
               "\">\n<wml><card>&copy; x</card></wml>\n";
    }

    DtdServer server;
    RecordingLog log;
    ParserPipeline pipeline;
};

}  // namespace

TEST_F(OriginalDtdTest, FetchesTheDtdAndItsModulesOverHttp) {
    ASSERT_TRUE(parseToEnd(pipeline, MarkupKind::Xml,
                           makeDocument(deckWithDtd("/dtd/deck.dtd"), "utf-8"),
                           settingsFor(DtdUse::Original)));
    EXPECT_TRUE(log.messages.empty()) << log.messages.front().text.toStdString();
    const xmlNode* card = findElement(xmlDocGetRootElement(pipeline.document()), "card");
    EXPECT_EQ(textContent(card), QStringLiteral("\u00A9 x"));
    EXPECT_EQ(getAttribute(card, "ordered"), "true");
    EXPECT_EQ(server.requestsFor("/dtd/chars.ent"), 1);
}

TEST_F(OriginalDtdTest, NeverLeavesHttpNorFetchesDocumentEntities) {
    const struct {
        QByteArray document;
        DtdUse use;
        const char* path;  // must be asked for this many times
        int requests;
        bool refused = true;  // a message says what was not loaded
    } cases[] = {
        // A redirection to a local file is not followed.
        {deckWithDtd("/moved.dtd"), DtdUse::Original, "/moved.dtd", 1},
        // An external entity used in the text is never fetched, whatever the mode.
        {"<!DOCTYPE wml [<!ENTITY x SYSTEM \"" + server.address("/secret") +
             "\">]><wml><card>&x;</card></wml>",
         DtdUse::Original, "/secret", 0},
        {"<!DOCTYPE wml [<!ENTITY x SYSTEM \"" + server.address("/secret") +
             "\">]><wml><card>&x;</card></wml>",
         DtdUse::Local, "/secret", 0},
        // Local DTDs: a DTD the folder does not hold is not downloaded.
        {deckWithDtd("/dtd/deck.dtd"), DtdUse::Local, "/dtd/deck.dtd", 0},
        // Without a DTD the external subset is not even asked for.
        {deckWithDtd("/dtd/deck.dtd"), DtdUse::None, "/dtd/deck.dtd", 0, false},
    };
    for (const auto& c : cases) {
        log.clearMessages();
        parseToEnd(pipeline, MarkupKind::Xml, makeDocument(c.document, "utf-8"),
                   settingsFor(c.use));
        EXPECT_EQ(server.requestsFor(c.path), c.requests) << c.document.constData();
        EXPECT_EQ(log.contains("is not loaded"), c.refused) << c.document.constData();
        EXPECT_FALSE(log.contains("root:"));
        if (pipeline.document()) {
            const QString text =
                textContent(xmlDocGetRootElement(pipeline.document()), kTextOfElements);
            EXPECT_FALSE(text.contains("ZEMBRA-SECRET-MARKER")) << c.document.constData();
            EXPECT_FALSE(text.contains("root:")) << c.document.constData();
        }
        pipeline.clearErrors();
    }
}

TEST_F(OriginalDtdTest, StopEndsAHangingDownload) {
    QSignalSpy finished(&pipeline, &ParserPipeline::parseFinished);
    EXPECT_FALSE(pipeline.parseXml(makeDocument(deckWithDtd("/hang"), "utf-8"),
                                   settingsFor(DtdUse::Original)));
    QElapsedTimer timer;
    timer.start();
    while (server.requestsFor("/hang") == 0 && timer.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_EQ(server.requestsFor("/hang"), 1);

    pipeline.interruptParse();
    timer.restart();
    while (pipeline.hasWorkers() && timer.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_FALSE(pipeline.hasWorkers());
    EXPECT_LT(timer.elapsed(), 5000);  // not the transfer's own time-out
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(pipeline.document(), nullptr);
    EXPECT_TRUE(log.contains("Line 0: XML parsing is interrupted"));
}
