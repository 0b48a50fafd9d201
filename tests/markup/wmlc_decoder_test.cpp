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
        // Found by libwbxml2 itself: an attribute value token WML does not have.
        {QByteArray("\x03\x04\x6a\x00\xbf\x05\xff\x01", 8), "Unknown Attribute Value", 6},
        {bomb, "would expand it past 16 MB", 1008 + 2 * (16 * 1024 * 1024 / 999)},
        // Entities of 2^31 and more stop libwbxml2 on an assertion; the fuzzer found both.
        {fuzzerFinding("huge-entity.wmlc"), "a number is cut short or too large", 5},
        {fuzzerFinding("entity-out-of-step.wmlc"), "a character entity is out of range", 35},
        // Without a language the library's parser had no tag tables and crashed.
        {fuzzerFinding("unknown-language.wmlc"), "Unexpected End Of WBXML Buffer", 21},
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

}  // namespace
