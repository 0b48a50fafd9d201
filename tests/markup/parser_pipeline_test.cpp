#include "recording_log.h"

#include "config/config_store.h"
#include "markup/tree_access.h"
#include "net/encodings.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

const QString kDataDir = QStringLiteral(ZEMBRA_DATA_DIR);

class ParserPipelineTest : public ::testing::Test {
protected:
    ParserPipelineTest() { pipeline.initParser(kDataDir); }

    const xmlNode* root() const { return xmlDocGetRootElement(pipeline.document()); }
    int errorCount() const {
        int count = 0;
        for (const auto& entry : log.messages) {
            count += entry.level == 3;
        }
        return count;
    }

    RecordingLog log;
    ParserPipeline pipeline;
};

QByteArray encoded(const QString& text, int codePage) {
    return fromUnicode(text, codePage).value_or(QByteArray());
}

}  // namespace

TEST_F(ParserPipelineTest, ListsAnErrorWithItsLineAtLevel3) {
    QByteArray deck = "<?xml version=\"1.0\"?>\n<wml>\n<card>\n";
    for (int line = 4; line < 12; ++line) {
        deck += "<p>line</p>\n";
    }
    deck += "<p><b>broken</p>\n</card></wml>\n";  // line 12
    const LoadedDocument document =
        makeDocument(deck, "utf-8", QStringLiteral("http://example.org:8080/deck.wml"));

    EXPECT_TRUE(pipeline.parseXml(document, settingsFor(DtdUse::None)));
    QSignalSpy status(&pipeline, &ParserPipeline::statusChanged);
    EXPECT_TRUE(pipeline.finishParse());
    ASSERT_FALSE(log.messages.empty());
    EXPECT_TRUE(log.messages.front().text.startsWith("Line 12: "))
        << log.messages.front().text.toStdString();
    EXPECT_EQ(log.messages.front().level, 3);
    EXPECT_EQ(log.messages.front().sourceLine, 12);
    EXPECT_EQ(pipeline.errors().front().source, "http://example.org:8080/deck.wml");
    ASSERT_EQ(status.count(), 1);
    EXPECT_EQ(status.front().at(0).toString(), "Done");

    // Without recovery the same document gives no tree.
    log.clearMessages();
    pipeline.clearErrors();
    EXPECT_TRUE(pipeline.parseXml(document, settingsFor(DtdUse::None, false)));
    EXPECT_FALSE(pipeline.finishParse());
    EXPECT_EQ(pipeline.document(), nullptr);
    EXPECT_EQ(status.back().at(0).toString(), "Document is not parsed due to XML errors");
    EXPECT_TRUE(status.back().at(1).toBool());
    EXPECT_TRUE(log.messages.front().text.startsWith("Line 12: "));
}

// Text reaches the tree helpers decoded whatever the encoding, declared or only known from the
// character set, for both parsers. Bare ampersands are repaired, with a warning, in every
// encoding.
TEST_F(ParserPipelineTest, TextIsDecodedWithTheDocumentsCodePage) {
    const struct {
        const char* charset;
        int codePage;
        QString text;
    } encodings[] = {
        {"utf-8", 65001, QStringLiteral("Grüße €5 日本")},
        {"windows-1251", 1251, QStringLiteral("Привет, мир")},
        {"Shift_JIS", 932, QStringLiteral("日本語のテキスト")},
        {"windows-1252", 1252, QStringLiteral("café œuvre")},
        {"utf-16", 1200, QStringLiteral("Grüße 日本 Привет")},
    };
    for (const auto& e : encodings) {
        for (bool declared : {true, false}) {
            for (MarkupKind kind : {MarkupKind::Xml, MarkupKind::Html}) {
                const QString charset = QString::fromLatin1(e.charset);
                const QString declaration =
                    declared && kind == MarkupKind::Xml
                        ? "<?xml version=\"1.0\" encoding=\"" + charset + "\"?>\n"
                        : QString();
                const QString meta = declared && kind == MarkupKind::Html
                                         ? "<meta http-equiv=\"Content-Type\" "
                                           "content=\"text/html; charset=" +
                                               charset + "\">"
                                         : QString();
                const QString page = declaration + "<html><head>" + meta +
                                     "</head><body><p title=\"" + e.text + "\">" + e.text +
                                     " &amp; &</p></body></html>";
                const LoadedDocument document = makeDocument(encoded(page, e.codePage), e.charset);
                log.clearMessages();
                pipeline.clearErrors();
                const std::string where = std::string(e.charset) + (declared ? " declared" : "") +
                                          (kind == MarkupKind::Xml ? " xml" : " html");
                ASSERT_TRUE(parseToEnd(pipeline, kind, document, settingsFor(DtdUse::None, false)))
                    << where;
                const xmlNode* p = findElement(root(), "p", Search::Deep);
                ASSERT_TRUE(p) << where;
                EXPECT_EQ(textContent(p), e.text + " & &") << where;
                EXPECT_EQ(getAttribute(p, "title"), e.text) << where;
                ASSERT_EQ(log.messages.size(), 1u) << where;
                EXPECT_EQ(log.messages.front().text,
                          QStringLiteral("Line %1: Unescaped '&' read as '&amp;'")
                              .arg(declaration.isEmpty() ? 1 : 2))
                    << where;
            }
        }
    }
}

// Without a character set the byte order mark or the declaration tells the code page; XML
// without either is UTF-8, so references are left for the parser rather than guessed at.
TEST_F(ParserPipelineTest, CodePageWithoutACharacterSet) {
    const QString text = QStringLiteral("Привет");
    const QString deck = QStringLiteral("<wml><card><p>") + text + "&#233; &</p></card></wml>";
    const struct {
        QByteArray data;
        const char* what;
    } documents[] = {
        {"<?xml version=\"1.0\" encoding=\"windows-1251\"?>" + encoded(deck, 1251), "declared"},
        {"\xFF\xFE" + encoded(deck, 1200), "UTF-16 mark"},
        {"\xEF\xBB\xBF" + deck.toUtf8(), "UTF-8 mark"},
        {deck.toUtf8(), "nothing"},
    };
    for (const auto& d : documents) {
        ASSERT_TRUE(parseToEnd(pipeline, MarkupKind::Xml, makeDocument(d.data, ""),
                               settingsFor(DtdUse::None, false)))
            << d.what;
        EXPECT_EQ(textContent(findElement(root(), "p", Search::Deep)), text + "\u00E9 &") << d.what;
    }
}

// What the preparation repaired is listed as warnings at the lines of the document as it came,
// in line order with the parser's own problems.
TEST_F(ParserPipelineTest, RepairsAreWarnedOfAtTheirLines) {
    QByteArray manyAmpersands = "<wml><card><p>\n";
    for (int i = 0; i < 1000; ++i) {
        manyAmpersands += "R&D<br/>\n";  // lines 2 to 1001
    }
    manyAmpersands += "</p></card></wml>\n";
    QStringList boundedMessages;
    for (int line = 2; line <= 11; ++line) {
        boundedMessages << QStringLiteral("Line %1: Unescaped '&' read as '&amp;'").arg(line);
    }
    boundedMessages << "Line 12: 990 more unescaped '&' read as '&amp;'";
    const struct {
        const char* what;
        QByteArray data;
        QString text;          // in the first paragraph
        QStringList messages;  // each message starts with its entry
        int brokenLine;        // where the parser's complaints about an unknown entity are, or 0
    } cases[] = {
        {"single-quoted declaration",
         "<?xml version='1.0' encoding='ISO-8859-1'?>\n<wml><card><p>Caf\xE9</p></card></wml>",
         QStringLiteral("Café"),
         {},
         0},
        {"raw ampersands",
         "<?xml version=\"1.0\"?>\n<wml><card>\n<p title=\"R&D\">\nB & C</p></card></wml>",
         "\nB & C",
         {"Line 3: Unescaped '&' read as '&amp;'", "Line 4: Unescaped '&' read as '&amp;'"},
         0},
        {"many raw ampersands", manyAmpersands, "\nR&D", boundedMessages, 0},
        {"stray text before the root",
         "WAPFORUM//DTD WML 1.1//EN\" \"http://www.wapforum.org/DTD/wml_1.1.xml\">\n"
         "<wml><card><p>Shown</p>\n<p>&nosuch;</p>\n</card></wml>",
         "Shown",
         {"Line 1: Text before the first element is skipped", "Line 3: "},
         3},
        {"blank lines before the declaration",
         "\n \n<?xml version=\"1.0\"?>\n<wml><card><p>Shown & more</p>\n<p>&nosuch;</p>\n"
         "</card></wml>",
         "Shown & more",
         {"Line 4: Unescaped '&' read as '&amp;'", "Line 5: "},
         5},
    };
    for (const auto& c : cases) {
        log.clearMessages();
        pipeline.clearErrors();
        ASSERT_TRUE(parseToEnd(pipeline, MarkupKind::Xml, makeDocument(c.data, ""),
                               settingsFor(DtdUse::None)))
            << c.what;
        EXPECT_EQ(textContent(findElement(root(), "p", Search::Deep)).left(c.text.size()), c.text)
            << c.what;
        QStringList messages;
        for (const auto& entry : log.messages) {
            messages << entry.text;
        }
        ASSERT_GE(messages.size(), c.messages.size()) << c.what;
        for (qsizetype i = 0; i < c.messages.size(); ++i) {
            EXPECT_TRUE(messages[i].startsWith(c.messages[i]))
                << c.what << ": " << messages.join('|').toStdString();
        }
        // Nothing else but the parser's complaints about the unknown entity.
        for (qsizetype i = c.messages.size(); i < messages.size(); ++i) {
            EXPECT_TRUE(c.brokenLine > 0 &&
                        messages[i].startsWith(QStringLiteral("Line %1: ").arg(c.brokenLine)))
                << c.what << ": " << messages.join('|').toStdString();
        }
    }
}

TEST_F(ParserPipelineTest, UserChosenEncodingWinsOverTheDeclaration) {
    const QString text = QStringLiteral("Привет");
    const QByteArray deck = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><wml><card><p>" +
                            text.toUtf8() + "</p></card></wml>";
    ASSERT_TRUE(parseToEnd(pipeline, MarkupKind::Xml, makeDocument(deck, "utf-8"),
                           settingsFor(DtdUse::None)));
    EXPECT_EQ(textContent(findElement(root(), "p", Search::Deep)), text);
}

TEST_F(ParserPipelineTest, ValidatesAgainstLocalDtds) {
    const QByteArray deck =
        "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" "
        "\"http://www.wapforum.org/DTD/wml_1.1.xml\">\n"
        "<wml><card id=\"a\"><p>Hi&nbsp;there</p></card></wml>\n";
    QSignalSpy finished(&pipeline, &ParserPipeline::parseFinished);
    EXPECT_FALSE(pipeline.parseXml(makeDocument(deck, "utf-8"), settingsFor(DtdUse::Local)));
    EXPECT_TRUE(pipeline.isParsing());
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_TRUE(pipeline.finishParse());
    EXPECT_EQ(errorCount(), 0) << log.messages.front().text.toStdString();
    const xmlNode* card = findElement(root(), "card");
    EXPECT_EQ(textContent(findElement(card, "p")), QStringLiteral("Hi\u00A0there"));
    EXPECT_EQ(getAttribute(card, "ordered"), "true");  // the DTD's default

    // An element WML 1.1 does not have is a validity error.
    QByteArray invalid = deck;
    invalid.replace("<p>", "<p><blink/>");
    ASSERT_TRUE(parseToEnd(pipeline, MarkupKind::Xml, makeDocument(invalid, "utf-8"),
                           settingsFor(DtdUse::Local)));
    EXPECT_TRUE(log.contains("Line 3: ")) << log.messages.front().text.toStdString();
    EXPECT_TRUE(log.contains("blink"));
    EXPECT_GT(errorCount(), 0);
}

TEST_F(ParserPipelineTest, XhtmlEntitiesComeFromTheLocalDtd) {
    const QByteArray page =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE html PUBLIC \"-//WAPFORUM//DTD XHTML Mobile 1.0//EN\" "
        "\"http://www.wapforum.org/DTD/xhtml-mobile10.dtd\">\n"
        "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>t</title></head>"
        "<body><p>Caf&eacute;&nbsp;&euro;5 &amp; more</p></body></html>";
    ASSERT_TRUE(parseToEnd(pipeline, MarkupKind::Xml, makeDocument(page, "utf-8"),
                           settingsFor(DtdUse::Local)));
    EXPECT_EQ(errorCount(), 0) << log.messages.front().text.toStdString();
    EXPECT_EQ(textContent(findElement(root(), "p", Search::Deep)),
              QStringLiteral("Café\u00A0€5 & more"));
}

TEST_F(ParserPipelineTest, LocalDtdNeedsTheExactName) {
    // The upper-case name is not redirected, and the network is not used to fetch it.
    const QByteArray deck =
        "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" "
        "\"http://www.wapforum.org/DTD/WML_1.1.XML\">\n"
        "<wml><card><p>x</p></card></wml>\n";
    ASSERT_TRUE(parseToEnd(pipeline, MarkupKind::Xml, makeDocument(deck, "utf-8"),
                           settingsFor(DtdUse::Local)));
    EXPECT_TRUE(log.contains("http://www.wapforum.org/DTD/WML_1.1.XML\" is not loaded"));
}

// Both for a page sent as HTML and for an XHTML page whose XML errors send it to the HTML
// parser on the worker.
TEST_F(ParserPipelineTest, InterruptedWorkerLeavesNoTree) {
    QByteArray page = "<html><body>";
    for (int i = 0; i < 200000; ++i) {
        page += "<p class=\"x\">paragraph <b>number</b> and<br> more text</p>\n";
    }
    page += "</body></html>";
    ParserSettings lenient = settingsFor(DtdUse::Local);
    lenient.lenientMarkup = true;
    for (MarkupKind kind : {MarkupKind::Html, MarkupKind::Xml}) {
        log.clearMessages();
        QSignalSpy finished(&pipeline, &ParserPipeline::parseFinished);
        QSignalSpy status(&pipeline, &ParserPipeline::statusChanged);
        EXPECT_FALSE(
            kind == MarkupKind::Html
                ? pipeline.parseHtml(makeDocument(page, "utf-8"), settingsFor(DtdUse::None))
                : pipeline.parseXml(makeDocument(page, "utf-8"), lenient));
        ASSERT_TRUE(pipeline.isParsing());
        pipeline.interruptParse();
        EXPECT_FALSE(pipeline.isParsing());
        ASSERT_EQ(log.messages.size(), 1u);
        EXPECT_EQ(log.messages.front().text, "Line 0: XML parsing is interrupted");
        EXPECT_EQ(log.messages.front().sourceLine, 0);
        EXPECT_EQ(log.messages.front().level, 3);
        EXPECT_EQ(status.back().at(0).toString(), "Document is not parsed due to XML errors");

        QElapsedTimer timer;
        timer.start();
        while (pipeline.hasWorkers() && timer.elapsed() < 30000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        EXPECT_FALSE(pipeline.hasWorkers());
        EXPECT_EQ(finished.count(), 0);
        EXPECT_EQ(pipeline.document(), nullptr);
    }

    // Interrupting with nothing running says nothing.
    pipeline.interruptParse();
    EXPECT_EQ(log.messages.size(), 1u);
}

// An XHTML page that is not well-formed: on a lenient device the HTML parser's tree, with the
// XML parser's problems alone listed; on a strict one no tree. A page the server calls XHTML
// counts even when the text is too broken to show its root.
TEST_F(ParserPipelineTest, BrokenXhtmlIsReadAsHtmlOnlyWhenLenient) {
    LoadedDocument broken = makeDocument(
        "<?xml version=\"1.0\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\"><body>\n"
        "<div>one<br>two</div><p>three</p>\n</body></html>",
        "utf-8");
    // A processing instruction left open: the text names no root, the content type decides.
    LoadedDocument unnamed =
        makeDocument("<?php echo 1\n<html><body><p>three</p></body></html>", "utf-8");
    unnamed.contentType = "application/vnd.wap.xhtml+xml";
    for (const LoadedDocument& document : {broken, unnamed}) {
        std::vector<QString> listed[2];
        for (bool lenient : {false, true}) {
            log.clearMessages();
            pipeline.clearErrors();
            ParserSettings settings = settingsFor(DtdUse::None);
            settings.lenientMarkup = lenient;
            QSignalSpy status(&pipeline, &ParserPipeline::statusChanged);
            EXPECT_EQ(parseToEnd(pipeline, MarkupKind::Xml, document, settings), lenient);
            ASSERT_FALSE(status.isEmpty());
            EXPECT_EQ(status.back().at(0).toString(),
                      lenient ? "Done: the page is not well-formed XML and was read as HTML"
                              : "Document is not parsed due to XML errors");
            for (const auto& message : log.messages) {
                listed[lenient].push_back(message.text);
            }
        }
        EXPECT_FALSE(listed[0].empty());
        EXPECT_EQ(listed[1], listed[0]);
        // No namespace: the HTML parser's tree, where the paragraph follows the division.
        ASSERT_TRUE(root());
        EXPECT_EQ(root()->ns, nullptr);
        const xmlNode* p = findElement(root(), "p", Search::Deep);
        ASSERT_TRUE(p);
        EXPECT_TRUE(isElement(p->parent, "body"));
        EXPECT_TRUE(textContent(root(), kTextOfElements).contains("three"));
    }
}

// The XML parser gives up after the most problems the list takes; the HTML parser still reads
// the page to its end, and the list's last line says only that the rest are not listed.
TEST_F(ParserPipelineTest, APageWithTooManyXmlErrorsIsReadToItsEnd) {
    QByteArray page = "<html><body>\n";
    for (std::size_t i = 0; i < ErrorCollector::kMaxRecords; ++i) {
        page += "<p class=\"a\" class=\"b\">line</p>\n";
    }
    page += "<p>the end</p></body></html>";
    ParserSettings settings = settingsFor(DtdUse::None);
    settings.lenientMarkup = true;
    ASSERT_TRUE(parseToEnd(pipeline, MarkupKind::Xml, makeDocument(page, "utf-8"), settings));
    EXPECT_TRUE(textContent(root(), kTextOfElements).endsWith("the end"));
    ASSERT_FALSE(log.messages.empty());
    EXPECT_TRUE(log.messages.back().text.endsWith(": Too many problems; the rest are not listed"))
        << log.messages.back().text.toStdString();
}

// Only a well-formedness error sends a page to the HTML parser: a validity error keeps the XML
// tree.
TEST_F(ParserPipelineTest, ValidityErrorsKeepTheXmlTree) {
    const QByteArray invalid =
        "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE html PUBLIC \"-//WAPFORUM//DTD XHTML Mobile 1.0//EN\" "
        "\"http://www.wapforum.org/DTD/xhtml-mobile10.dtd\">\n"
        "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>t</title></head>"
        "<body><blink>x</blink></body></html>";
    ParserSettings settings = settingsFor(DtdUse::Local);
    settings.lenientMarkup = true;
    QSignalSpy status(&pipeline, &ParserPipeline::statusChanged);
    ASSERT_TRUE(parseToEnd(pipeline, MarkupKind::Xml, makeDocument(invalid, "utf-8"), settings));
    EXPECT_GT(errorCount(), 0);
    EXPECT_EQ(status.back().at(0).toString(), "Done");
    EXPECT_TRUE(isElement(root(), "html"));
}

// A deck that is not well-formed: rebuilt with WML's rules on a lenient device, with the XML
// parser's problems listed all the same; the XML parser's recovery on a strict one; nothing
// without tolerance.
TEST_F(ParserPipelineTest, BrokenWmlIsRebuiltOnlyWhenLenient) {
    const QByteArray deck = "<?xml version=\"1.0\"?>\n<wml><card><p>one<br>two</p></card></wml>";
    const struct {
        bool tolerant;
        bool lenient;
        const char* status;
        bool brTakesTheText;
    } cases[] = {
        {true, true, "Done: the deck is not well-formed XML and was read leniently", false},
        {true, false, "Done", true},
        {false, true, "Document is not parsed due to XML errors", false},
    };
    std::vector<QString> listed[std::size(cases)];
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        log.clearMessages();
        pipeline.clearErrors();
        ParserSettings settings = settingsFor(DtdUse::None);
        settings.tolerant = c.tolerant;
        settings.lenientMarkup = c.lenient;
        QSignalSpy status(&pipeline, &ParserPipeline::statusChanged);
        const bool tree =
            parseToEnd(pipeline, MarkupKind::Xml, makeDocument(deck, "utf-8"), settings);
        ASSERT_FALSE(status.isEmpty());
        EXPECT_EQ(status.back().at(0).toString(), c.status);
        for (const auto& message : log.messages)
            listed[i].push_back(message.text);
        EXPECT_FALSE(listed[i].empty()) << c.status;
        if (!tree)
            continue;
        const xmlNode* br = findElement(root(), "br", Search::Deep);
        ASSERT_TRUE(br) << c.status;
        EXPECT_EQ(br->children != nullptr, c.brTakesTheText) << c.status;
        EXPECT_EQ(textContent(root(), kTextOfElements), "onetwo") << c.status;
    }
    EXPECT_EQ(listed[0], listed[1]);
}

TEST(ParserSettings, ReadFromTheConfiguration) {
    const struct {
        const char* useDtd;
        DtdUse expected;
    } cases[] = {{"0", DtdUse::None},
                 {"1", DtdUse::Local},
                 {"2", DtdUse::Original},
                 {"3", DtdUse::Original},
                 {"", DtdUse::None}};
    for (const auto& c : cases) {
        ConfigStore config;
        config.setString("xmlparser.use_dtd", QString::fromLatin1(c.useDtd));
        config.setInt("xmlparser.tolerant", 1);
        const ParserSettings settings = ParserSettings::fromConfig(config);
        EXPECT_EQ(settings.dtdUse, c.expected) << c.useDtd;
        EXPECT_TRUE(settings.tolerant);
        EXPECT_FALSE(settings.dontRepairAmps);
    }
}

// Compiled WML is decoded on the worker: the result comes back with compiledWmlDecoded(), and
// Stop ends a decoding whose result then never arrives.
TEST_F(ParserPipelineTest, CompiledWmlIsDecodedOnTheWorkerAndStops) {
    QByteArray compiled("\x03\x04\x6a\x00\x7f", 5);
    for (int i = 0; i < 300000; ++i)
        compiled += QByteArray("\xe7\x55\x03x\x00\x01\x60\x03p\x00\x01\x01", 12);
    compiled += '\x01';
    QSignalSpy decoded(&pipeline, &ParserPipeline::compiledWmlDecoded);
    const auto waitForWorkers = [this] {
        QElapsedTimer timer;
        timer.start();
        while (pipeline.hasWorkers() && timer.elapsed() < 30000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        QCoreApplication::processEvents();
    };

    pipeline.decodeCompiledWml(makeDocument(compiled, "utf-8"));
    EXPECT_TRUE(pipeline.isParsing());
    waitForWorkers();
    ASSERT_EQ(decoded.count(), 1);
    const auto result = pipeline.takeDecodedWml();
    const WmlcText* deck = std::get_if<WmlcText>(&result);
    ASSERT_NE(deck, nullptr) << qPrintable(std::get<WmlcError>(result).text());
    EXPECT_EQ(deck->text.count("<card id=\"x\"><p>p</p></card>"), 300000);

    pipeline.decodeCompiledWml(makeDocument(compiled, "utf-8"));
    pipeline.interruptParse();
    EXPECT_FALSE(pipeline.isParsing());
    ASSERT_FALSE(log.messages.empty());
    EXPECT_EQ(log.messages.back().text, "Line 0: Decoding of the compiled WML is interrupted");
    waitForWorkers();
    EXPECT_FALSE(pipeline.hasWorkers());
    EXPECT_EQ(decoded.count(), 1);
}
