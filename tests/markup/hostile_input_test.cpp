#include "loopback_http_server.h"
#include "recording_log.h"

#include "markup/tree_access.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <random>

namespace {

class HostileInputTest : public ::testing::Test {
protected:
    HostileInputTest() {
        pipeline.initParser(QStringLiteral(ZEMBRA_DATA_DIR));
        // "Use original DTD" fetches what the document names; the tests name this server.
        for (const char* name : {"wml13.dtd", "wml-core.mod"}) {
            server.add(QByteArray("/DTD/") + name,
                       httpReply("200 OK", "Content-Type: application/xml-dtd\r\n",
                                 dataFile(QStringLiteral("DTD/") + name)));
        }
    }

    static QByteArray dataFile(const QString& name) {
        QFile file(QStringLiteral(ZEMBRA_DATA_DIR "/") + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Parses with every parser and DTD setting; returns the deep text of each tree made.
    QStringList parseEverywhere(const QByteArray& data) {
        QStringList texts;
        const MarkupKind kinds[] = {MarkupKind::Xml, MarkupKind::Html};
        for (MarkupKind kind : kinds) {
            for (DtdUse use : {DtdUse::None, DtdUse::Local, DtdUse::Original}) {
                if (kind == MarkupKind::Html && use != DtdUse::None) {
                    continue;
                }
                for (bool tolerant : {true, false}) {
                    parseToEnd(pipeline, kind, makeDocument(data, "utf-8"),
                               settingsFor(use, tolerant));
                    if (pipeline.document()) {
                        texts << textContent(reinterpret_cast<const xmlNode*>(pipeline.document()),
                                             kTextOfElements | kTextOfComments);
                    }
                    pipeline.clearErrors();
                }
            }
        }
        return texts;
    }

    LoopbackHttpServer server;
    RecordingLog log;
    ParserPipeline pipeline;
};

}  // namespace

TEST_F(HostileInputTest, TruncatedDocuments) {
    const QByteArray deck =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.3//EN\" \"" +
        server.address("/DTD/wml13.dtd").toUtf8() +
        "\">\n"
        "<wml><card id=\"a\" title=\"T&amp;x\"><p>Caf\xC3\xA9 &#233; <![CDATA[x]]><!--c-->"
        "<a href=\"#b\">go</a></p></card></wml>";
    for (qsizetype cut = 0; cut < deck.size(); cut += 5) {
        parseEverywhere(deck.first(cut));
    }
    EXPECT_TRUE(log.contains("Line "));
    EXPECT_GT(server.requestsFor("/DTD/wml-core.mod"), 0);  // the original DTD was read whole
}

TEST_F(HostileInputTest, BinaryGarbage) {
    std::mt19937 random(1234);
    QByteArray garbage(64 * 1024, Qt::Uninitialized);
    for (char& c : garbage) {
        c = char(random());
    }
    parseEverywhere(garbage);
    parseEverywhere("<wml>" + garbage + "</wml>");
    EXPECT_TRUE(log.contains("Line "));
    // A tolerant parser reports nearly every byte; the list is capped.
    EXPECT_LE(log.messages.size(), 20 * ErrorCollector::kMaxRecords);
}

TEST_F(HostileInputTest, DeepNesting) {
    const int depth = 100000;
    QByteArray xml = "<wml>";
    QByteArray html = "<html><body>";
    for (int i = 0; i < depth; ++i) {
        xml += "<b>";
        html += "<div>";
    }
    xml += "deep";
    html += "deep";
    parseEverywhere(xml);
    parseEverywhere(html);
    EXPECT_TRUE(log.contains("Excessive depth"));

    // An XHTML page the XML parser gives up on meets the same limit in the HTML parser that
    // reads it then: the tree stops at the limit.
    ParserSettings lenient = settingsFor(DtdUse::None);
    lenient.lenientMarkup = true;
    ASSERT_TRUE(parseToEnd(pipeline, MarkupKind::Xml, makeDocument(html, "utf-8"), lenient));
    EXPECT_EQ(pipeline.doneStatus(), "Done: the page is not well-formed XML and was read as HTML");
    EXPECT_EQ(textContent(reinterpret_cast<const xmlNode*>(pipeline.document()), kTextOfElements),
              "");
}

// The parsers stop at their depth limit, but the tree helpers must not depend on it: they walk
// any depth without recursion.
TEST(TreeWalk, HundredThousandLevels) {
    XmlDocument doc(xmlNewDoc(BAD_CAST "1.0"));
    xmlNodePtr node = xmlNewNode(nullptr, BAD_CAST "wml");
    xmlDocSetRootElement(doc.get(), node);
    for (int i = 0; i < 100000; ++i) {
        node = xmlNewChild(node, nullptr, BAD_CAST "b", nullptr);
    }
    xmlNodeAddContent(node, BAD_CAST "deep");
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    EXPECT_EQ(findElement(root, "nothing", Search::Deep), nullptr);
    EXPECT_EQ(textContent(root, kTextOfElements), "deep");
    EXPECT_EQ(textContent(root), "");
}

TEST_F(HostileInputTest, EntityExpansionBomb) {
    QByteArray bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE wml [\n<!ENTITY a0 \"lollollollol\">\n";
    for (int i = 1; i <= 12; ++i) {
        bomb += QStringLiteral("<!ENTITY a%1 \"").arg(i).toLatin1();
        for (int j = 0; j < 10; ++j) {
            bomb += QStringLiteral("&a%1;").arg(i - 1).toLatin1();
        }
        bomb += "\">\n";
    }
    bomb += "]>\n<wml><card><p>&a12;</p></card></wml>";
    const QStringList texts = parseEverywhere(bomb);
    for (const QString& text : texts) {
        EXPECT_LT(text.size(), 10 * 1024 * 1024);
    }
    EXPECT_TRUE(log.contains("Line "));
}

// A document must never pull a local file into the page: external entities, parameter
// entities and external subsets naming files outside the DTD folder are refused in every mode.
TEST_F(HostileInputTest, ExternalEntitiesOutsideTheDtdFolderAreRefused) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString secretPath = dir.path() + QStringLiteral("/secret.txt");
    QFile secret(secretPath);
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("ZEMBRA-SECRET-MARKER");
    secret.close();
    const QByteArray secretUrl = QUrl::fromLocalFile(secretPath).toEncoded();
    const QByteArray escape =
        QUrl::fromLocalFile(QStringLiteral(ZEMBRA_DATA_DIR "/DTD/../zembra.cfg")).toEncoded();

    const QByteArray documents[] = {
        "<!DOCTYPE wml [<!ENTITY x SYSTEM \"" + secretUrl + "\">]><wml><p>&x;</p></wml>",
        "<!DOCTYPE wml [<!ENTITY x SYSTEM \"" + secretPath.toUtf8() + "\">]><wml><p>&x;</p></wml>",
        "<!DOCTYPE wml [<!ENTITY x SYSTEM \"/etc/passwd\">]><wml><p>&x;</p></wml>",
        "<!DOCTYPE wml [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><wml><p>&x;</p></wml>",
        "<!DOCTYPE wml [<!ENTITY x SYSTEM \"" + escape + "\">]><wml><p>&x;</p></wml>",
        "<!DOCTYPE wml [<!ENTITY % p SYSTEM \"" + secretUrl + "\"> %p;]><wml/>",
        "<!DOCTYPE wml SYSTEM \"" + secretUrl + "\"><wml/>",
        "<!DOCTYPE wml SYSTEM \"" + server.address("/DTD/wml13x.dtd").toUtf8() + "\"><wml/>",
    };
    for (const QByteArray& document : documents) {
        log.clearMessages();
        const QStringList texts = parseEverywhere(document);
        for (const QString& text : texts) {
            EXPECT_FALSE(text.contains("ZEMBRA-SECRET-MARKER")) << document.constData();
            EXPECT_FALSE(text.contains("root:")) << document.constData();
            EXPECT_FALSE(text.contains("device.0")) << document.constData();
        }
        EXPECT_FALSE(log.contains("ZEMBRA-SECRET-MARKER"));
        EXPECT_TRUE(log.contains("is not loaded")) << document.constData();
    }
}
