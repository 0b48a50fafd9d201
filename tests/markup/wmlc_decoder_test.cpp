#include "markup/wmlc_decoder.h"

#include <QFile>

#include <gtest/gtest.h>

#include "wmlc_compiler.h"

namespace {

const QByteArray kDeck =
    "<?xml version=\"1.0\"?>\n<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" "
    "\"http://www.wapforum.org/DTD/wml_1.1.xml\">\n<wml><card id=\"c\" title=\"T\">"
    "<p>Hello <b>there</b> <a href=\"#two\">go</a></p></card></wml>\n";

TEST(WmlcDecoder, CompiledDeckComesBackAsItsWml) {
    const QByteArray compiled = compileWml(kDeck);
    ASSERT_FALSE(compiled.isEmpty());
    const auto decoded = decodeWmlc(compiled, "iso-8859-1");
    const WmlcText* deck = std::get_if<WmlcText>(&decoded);
    ASSERT_NE(deck, nullptr) << qPrintable(std::get<WmlcError>(decoded).text());
    EXPECT_EQ(deck->charset, "utf-8");  // the encoder writes UTF-8 and says so in the header
    EXPECT_TRUE(deck->text.startsWith(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- Decoded "
        "from " +
        QByteArray::number(compiled.size()) + " bytes of WBXML -->\n<!DOCTYPE wml"))
        << deck->text.constData();
    EXPECT_TRUE(
        deck->text.contains("<card id=\"c\" title=\"T\"><p>Hello <b>there</b> <a "
                            "href=\"#two\">go</a></p></card>"))
        << deck->text.constData();
}

TEST(WmlcDecoder, StringsStayInTheDecksCharacterSet) {
    const struct {
        QByteArray bytes;
        const char* fallback;
        QByteArray charset;
        QByteArray paragraph;
    } cases[] = {
        // WML 1.1, ISO-8859-1, no string table: <wml><card><p>café</p></card></wml>
        {QByteArray("\x03\x04\x04\x00\x7f\x67\x60\x03"
                    "caf\xe9\x00\x01\x01\x01",
                    16),
         "utf-8", "iso-8859-1", "<p>caf\xe9</p>"},
        // Character set left unknown: the reply's is used; strings from the table.
        {QByteArray("\x03\x04\x00\x05"
                    "ab\x00"
                    "c\x00\x7f\x67\x60\x83\x00\x83\x03\x01\x01\x01",
                    19),
         "windows-1252", "windows-1252", "<p>abc</p>"},
    };
    for (const auto& c : cases) {
        const auto decoded = decodeWmlc(c.bytes, c.fallback);
        const WmlcText* deck = std::get_if<WmlcText>(&decoded);
        ASSERT_NE(deck, nullptr) << qPrintable(std::get<WmlcError>(decoded).text());
        EXPECT_EQ(deck->charset, c.charset);
        EXPECT_TRUE(deck->text.contains("encoding=\"" + c.charset + "\""));
        EXPECT_TRUE(deck->text.contains(c.paragraph)) << deck->text.constData();
    }
}

QByteArray fuzzerFinding(const char* name) {
    QFile file(QStringLiteral(ZEMBRA_SOURCE_DIR "/fuzz/markup/corpus/fuzz_wmlc/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(WmlcDecoder, MalformedBytesNameTheFaultAndItsOffset) {
    const QByteArray compiled = compileWml(kDeck);
    QByteArray bomb("\x03\x04\x6a\x87\x68", 5);  // a string table of 1000 bytes
    bomb += QByteArray(999, 'x') + '\0' + "\x7f\x67\x60";
    for (int i = 0; i < 20000; ++i)
        bomb += QByteArray("\x83\x00", 2);
    const struct {
        QByteArray bytes;
        const char* reason;
        qsizetype offset;
    } cases[] = {
        {QByteArray(), "the body is empty", 0},
        {QByteArray("\x03\x04", 2), "the header is cut short", 2},
        {QByteArray("\x03\x04\x6a\x10"
                    "ab",
                    6),
         "the string table runs past the end", 4},
        {QByteArray("\x03\x04\x8f\x7f\x00", 5), "character set number 2047 is not supported", 2},
        {compiled.left(compiled.size() - 3), "the body ends inside an element",
         compiled.size() - 3},
        {QByteArray("\x03\x04\x6a\x00", 4), "the body holds no element", 4},
        {QByteArray("\x03\x04\x6a\x00\xbf\x05\xff\x01", 8),
         "attribute value token 0xff is not WML's", 6},
        {QByteArray("\x03\x04\x6a\x00\x7f\x3a\x01", 7), "tag token 0x3a is not WML's", 5},
        {QByteArray("\x03\x04\x6a\x00\xbf\x7e\x01", 7), "attribute token 0x7e is not WML's", 5},
        {QByteArray("\x03\x04\x6a\x00\xbf\x89\x01", 7), "an attribute value comes before its name",
         5},
        {QByteArray("\x03\x04\x6a\x04"
                    "a b\x00\x04\x00",
                    10),
         "literal name \"a b\" is not a name", 8},
        // The string references come after 14 bytes of tags.
        {bomb, "would decode to more than 16 MB", 1008 + 2 * ((16 * 1024 * 1024 - 14) / 999)},
        // Found by the fuzzer: each is refused at the first token that is not WML's.
        {fuzzerFinding("huge-entity.wmlc"), "tag token 0x05 is not WML's", 4},
        {fuzzerFinding("entity-out-of-step.wmlc"), "tag token 0xda is not WML's", 5},
        {fuzzerFinding("unknown-language.wmlc"), "variable name \"\" is not a name", 4},
        {QByteArray("\x03\x04\x6a\x00\x7f\x67\x60\x02\x88\x80\x80\x00\x01\x01\x01", 15),
         "character entity 16777216 is not a character", 7},
        {QByteArray("\x03\x04\x6a\x00\x7f\x67\x60\x03"
                    "open",
                    12),
         "an inline string has no end", 7},
        {QByteArray("\x03\x04\x6a\x02x\x00\x7f\x83\x05\x01", 10),
         "string table reference 5 "
         "is outside the table of 2 bytes",
         7},
        {QByteArray("\x03\x04\x6a\x00\x7f\x01\x01", 7), "an end token closes no element", 6},
        {QByteArray("\x03\x04\x6a\x00\x7f\x67", 6), "the body ends inside an element", 6},
    };
    for (const auto& c : cases) {
        const auto decoded = decodeWmlc(c.bytes, "utf-8");
        const WmlcError* error = std::get_if<WmlcError>(&decoded);
        ASSERT_NE(error, nullptr) << c.reason;
        EXPECT_TRUE(error->reason.contains(c.reason)) << qPrintable(error->reason);
        EXPECT_EQ(error->offset, c.offset) << c.reason;
        EXPECT_TRUE(error->text().startsWith(
            QStringLiteral("Can't decode the compiled WML at byte %1: ").arg(c.offset)))
            << qPrintable(error->text());
    }
}

TEST(WmlcDecoder, TokensBecomeTheirWml) {
    // WML 1.3, UTF-8, a string table holding "x\0go\0".
    const QByteArray head("\x03\x0a\x6a\x05x\x00go\x00", 9);
    const struct {
        QByteArray body;
        QByteArray wml;
    } cases[] = {
        // Variables in their three forms, in text and in an attribute value with a value token.
        {QByteArray("\x7f\xe7\x4a\x8f\x40x\x00\x01\x60\x41x\x00\x82\x00\x01\x01\x01", 17),
         "<wml><card href=\"http://www.$(x:escape)\"><p>$(x:unesc)$(x)</p></card></wml>"},
        // Characters, escaped text, a literal element and a processing instruction left out.
        {QByteArray("\x7f\x43\x05\x03pi\x00\x01\x02\x81\x69\x03<&>\"\x00\x44\x02\x01\x01", 21),
         "<wml>&#233;&lt;&amp;&gt;\"<go></go></wml>"},
        {QByteArray("\x7f\xa6\x55\x03"
                    "a\"b\x00\x01\x01",
                    10),
         "<wml><br id=\"a&quot;b\"/></wml>"},
    };
    for (const auto& c : cases) {
        const auto decoded = decodeWmlc(head + c.body, "utf-8");
        const WmlcText* deck = std::get_if<WmlcText>(&decoded);
        ASSERT_NE(deck, nullptr) << qPrintable(std::get<WmlcError>(decoded).text());
        EXPECT_TRUE(
            deck->text.contains("<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.3//EN\" "
                                "\"http://www.wapforum.org/DTD/wml13.dtd\">\n" +
                                c.wml + '\n'))
            << deck->text.constData();
    }
}

// 100 000 sibling cards, each with an id and a paragraph.
QByteArray manySiblings() {
    QByteArray deck("\x03\x04\x6a\x00\x7f", 5);
    for (int i = 0; i < 100000; ++i)
        deck +=
            "\xe7\x55\x03" + QByteArray::number(i) + QByteArray("\x00\x01\x60\x03p\x00\x01\x01", 8);
    return deck + '\x01';
}

TEST(WmlcDecoder, ManySiblingsDecodeInOnePassAndAStopEndsIt) {
    const QByteArray deck = manySiblings();
    const auto decoded = decodeWmlc(deck, "utf-8");
    const WmlcText* text = std::get_if<WmlcText>(&decoded);
    ASSERT_NE(text, nullptr) << qPrintable(std::get<WmlcError>(decoded).text());
    EXPECT_EQ(text->text.count("<card id="), 100000);
    EXPECT_TRUE(text->text.endsWith("<card id=\"99999\"><p>p</p></card></wml>\n"));

    const std::atomic<bool> stop{true};
    const auto stopped = decodeWmlc(deck, "utf-8", &stop);
    const WmlcError* error = std::get_if<WmlcError>(&stopped);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->reason, "stopped");
}

}  // namespace
