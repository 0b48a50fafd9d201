/*
 * Tests the encoding table and the conversions built on it. It covers the order and uniqueness of
 * the table and name lookup that tolerates case and punctuation. It also covers conversion to and
 * from Unicode for each code page, with '?' or U+FFFD replacing unmappable data unless
 * Unmappable::Fail is passed. Code page 0 maps each byte to the character of the same value, and
 * firstInvalidUtf8 reports where UTF-8 first goes wrong.
 */
#include "net/encodings.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The first two entries are the fixed fallback pair, UTF-8 and then Windows-1252. Each code page
// must appear exactly once and have a description.
TEST(Encodings, TableStartsWithTheFallbackPairAndHasNoDuplicates) {
    const std::vector<EncodingRecord>& table = encodingTable();
    ASSERT_GE(table.size(), 2u);
    EXPECT_EQ(table[0].codePage, 65001);
    EXPECT_EQ(table[0].description, "Unicode (UTF-8)");
    EXPECT_EQ(table[0].family, 1200);
    EXPECT_EQ(table[1].codePage, 1252);
    EXPECT_EQ(table[1].description, "West European (Windows)");
    EXPECT_EQ(table[1].webName, "iso-8859-1");
    std::set<int> codePages;
    for (const EncodingRecord& record : table) {
        EXPECT_TRUE(codePages.insert(record.codePage).second) << record.codePage;
        EXPECT_FALSE(record.description.isEmpty());
        // Every entry must resolve through its own index to a non-empty name.
        EXPECT_FALSE(nameOfIndex(indexOfCodePage(record.codePage)).isEmpty());
    }
}

TEST(Encodings, NamesResolveIgnoringCaseAndPunctuation) {
    // Case, spaces, dots, dashes and underscores are ignored, so " u.t.f-8 " finds UTF-8 while
    // "utf-88" finds nothing. An unknown name gives 0. Several aliases share one page, for example
    // ISO-8859-1 and windows-1252 both give 1252.
    const struct {
        const char* name;
        int codePage;
    } cases[] = {
        {"UTF-8", 65001},
        {"utf8", 65001},
        {"Utf_8", 65001},
        {" u.t.f-8 ", 65001},
        {"", 0},
        {"-", 0},
        {"utf-88", 0},
        {"no-such-charset", 0},
        {"ISO-8859-1", 1252},
        {"windows-1251", 1251},
        {"WINDOWS1251", 1251},
        {"Shift_JIS", 932},
        {"koi8-r", 20866},
        {"iso-8859-15", 28605},
        {"EUC-JP", 51932},
        {"gb2312", 936},
        {"GBK", 936},
        {"windows-1252", 1252},
        {"utf-16le", 1200},
        {"windows-31j", 932},
        {"utf-16", 1200},
        {"iso-2022-jp", 50220},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(codePageOfName(c.name), c.codePage) << c.name;
    }
    // An unknown code page has index -1, and an index outside the table has an empty name.
    EXPECT_EQ(indexOfCodePage(12345), -1);
    EXPECT_TRUE(nameOfIndex(-1).isEmpty());
    EXPECT_TRUE(nameOfIndex(int(encodingTable().size())).isEmpty());
}

TEST(Encodings, WebNameFallsBackToBodyName) {
    // 28591 has no web name of its own, so lookups by iso-8859-1 reach 1252 first.
    const int index = indexOfCodePage(28591);
    ASSERT_GE(index, 0);
    EXPECT_EQ(nameOfIndex(index), "iso-8859-1");
}

TEST(Encodings, CodePageZeroWidensAndNarrowsBytes) {
    // All 256 byte values in order, 0x00 to 0xFF.
    const QByteArray all = [] {
        QByteArray bytes;
        for (int i = 0; i < 256; ++i) {
            bytes.append(char(i));
        }
        return bytes;
    }();
    // With code page 0, byte n becomes U+00nn, so 0xE9 stays 0xE9 and converting back returns the
    // same 256 bytes.
    const auto text = toUnicode(all, 0);
    ASSERT_TRUE(text);
    ASSERT_EQ(text->size(), 256);
    EXPECT_EQ((*text)[0xE9], QChar(0xE9));
    EXPECT_EQ(fromUnicode(*text, 0), all);
    // Narrowing keeps only the low byte, so U+4E2D becomes 0x2D.
    EXPECT_EQ(fromUnicode(QString(QChar(0x4E2D)), 0), QByteArray("\x2D"));
}

TEST(Encodings, SingleByteCodePages) {
    EXPECT_EQ(toUnicode("\xE9", 0), QString(QChar(0xE9)));
    EXPECT_EQ(toUnicode("\xE9", 1252), QString(QChar(0xE9)));
    EXPECT_EQ(fromUnicode(QString(QChar(0xE9)), 0), QByteArray("\xE9"));
    // 1252 is converted as Windows-1252, not as strict ISO-8859-1.
    EXPECT_EQ(toUnicode("\x80", 1252), QString(QChar(0x20AC)));
    EXPECT_EQ(fromUnicode(QString(QChar(0x20AC)), 1252), QByteArray("\x80"));
}

TEST(Encodings, MultiByteConversions) {
    // Three CJK characters of three UTF-8 bytes each give nine encoded bytes.
    const QString cjk = QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97");
    ASSERT_EQ(cjk.size(), 3);
    const auto utf8 = fromUnicode(cjk, 65001);
    ASSERT_TRUE(utf8);
    EXPECT_EQ(utf8->size(), 9);

    const QString russian = QString::fromUtf8("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");
    const QString japanese =
        QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\x8B\xE3\x81\xAA");
    const struct {
        int codePage;
        QString text;
        QByteArray bytes;
    } cases[] = {
        {1251, russian, "\xCF\xF0\xE8\xE2\xE5\xF2"},
        {20866, russian, "\xF0\xD2\xC9\xD7\xC5\xD4"},
        {932, japanese, "\x93\xFA\x96\x7B\x8C\xEA\x82\xA9\x82\xC8"},
        {1200, russian.left(1), QByteArray("\x1F\x04", 2)},
        {1201, russian.left(1), QByteArray("\x04\x1F", 2)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fromUnicode(c.text, c.codePage), c.bytes) << c.codePage;
        EXPECT_EQ(toUnicode(c.bytes, c.codePage), c.text) << c.codePage;
    }
}

TEST(Encodings, FailuresAndReplacements) {
    // Empty input counts as a failure, not as an empty success. The unknown page 12345 fails in
    // both directions.
    EXPECT_FALSE(toUnicode("", 65001));
    EXPECT_FALSE(toUnicode("", 0));
    EXPECT_FALSE(fromUnicode(u"", 65001));
    EXPECT_FALSE(toUnicode("abc", 12345));
    EXPECT_FALSE(fromUnicode(u"abc", 12345));

    // A stray byte is replaced, the rest of the text survives.
    const auto shown = toUnicode(
        "a\xFF"
        "b",
        65001);
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, QStringView(u"a\uFFFDb"));
    // With Unmappable::Fail the same bytes give no result at all, while valid input still
    // converts.
    EXPECT_FALSE(
        toUnicode("a\xFF"
                  "b",
                  65001, Unmappable::Fail));
    EXPECT_EQ(toUnicode("ab", 65001, Unmappable::Fail), QStringLiteral("ab"));

    // A character the code page lacks becomes '?' unless the caller asks for failure.
    const QString mixed = QString::fromUtf8("a\xE4\xB8\xAD\xD0\x96");
    // U+4E2D is not in 1251 and becomes '?', while Ж has a 1251 byte, 0xC6.
    EXPECT_EQ(fromUnicode(mixed, 1251), QByteArray("a?\xC6"));
    EXPECT_FALSE(fromUnicode(mixed, 1251, Unmappable::Fail));
    // A lone surrogate U+D800 has no UTF-8 form and is replaced with '?' as well.
    EXPECT_EQ(fromUnicode(QString(QChar(0xD800)) + QLatin1Char('x'), 65001), QByteArray("?x"));
}

TEST(Encodings, FirstInvalidUtf8Byte) {
    // The result is the offset of the first byte of the first bad sequence, or -1 if all are
    // valid. A leading BOM is accepted. "ab\xC3" is cut short and reports its lead byte at 2, and
    // "\xE2\x82x" reports 0 because 'x' cannot continue the sequence.
    const struct {
        QByteArray bytes;
        qsizetype expected;
    } cases[] = {
        {"", -1},
        {"plain ascii", -1},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", -1},
        {"\xEF\xBB\xBF<a/>", -1},
        {"N\xF8rmere", 1},        // Latin-1 ø
        {"ab\xC3", 2},            // cut short at the end
        {"\x80", 0},              // stray continuation byte
        {"x\xC0\x80", 1},         // overlong NUL
        {"\xE0\x9F\xBF", 0},      // overlong three-byte form
        {"\xED\xA0\x80", 0},      // surrogate
        {"\xF4\x90\x80\x80", 0},  // above U+10FFFF
        {"\xF5\x80\x80\x80", 0},
        {"\xE2\x82x", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(firstInvalidUtf8(c.bytes), c.expected) << c.bytes.toHex().constData();
    }
}

}  // namespace
