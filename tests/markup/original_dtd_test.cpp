#include "loopback_http_server.h"
#include "recording_log.h"

#include "markup/tree_access.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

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
        server.hold("/hang", QByteArray());
    }

    QByteArray deckWithDtd(const char* path) const {
        return "<?xml version=\"1.0\"?>\n<!DOCTYPE wml SYSTEM \"" + server.address(path).toUtf8() +
               "\">\n<wml><card>&copy; x</card></wml>\n";
    }

    LoopbackHttpServer server;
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
        {"<!DOCTYPE wml [<!ENTITY x SYSTEM \"" + server.address("/secret").toUtf8() +
             "\">]><wml><card>&x;</card></wml>",
         DtdUse::Original, "/secret", 0},
        {"<!DOCTYPE wml [<!ENTITY x SYSTEM \"" + server.address("/secret").toUtf8() +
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
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.requestsFor("/hang") > 0; }, 10000));
    EXPECT_EQ(server.requestsFor("/hang"), 1);

    pipeline.interruptParse();
    // Far less than the transfer's own time-out, so only the stop can end the worker.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !pipeline.hasWorkers(); }, 10000));
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(pipeline.document(), nullptr);
    EXPECT_TRUE(log.contains("Line 0: XML parsing is interrupted"));
}
