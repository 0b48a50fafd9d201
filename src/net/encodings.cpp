/*
 * Knows the encodings the program offers, by code page, and converts between bytes and UTF-16 with
 * Qt's QStringDecoder and QStringEncoder. A fixed definition list is filtered once, on first use,
 * down to the converters this machine has. The result holds the public records and a parallel list
 * of converter names, and every lookup by name, code page or index goes through it. Names match
 * loosely through sameCharsetName. The conversions treat code page 0 as one byte per UTF-16 unit
 * and, in replace mode, turn characters the target lacks into '?'.
 */
#include "net/encodings.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <iterator>

namespace {

// One encoding as the program knows it, with the converter name Qt (and ICU behind it) knows it
// by. The converter can differ from the names pages use: pages labelled iso-8859-1 are really
// written in windows-1252, pages labelled gb2312 in GBK, and browsers read them that way.
struct EncodingDefinition {
    // The identifier stored in the configuration and returned by the name lookups.
    int codePage;
    const char* bodyName;
    // An empty web name makes findCodePage and nameOfIndex use the body name instead.
    const char* webName;
    const char* description;
    // The code page of the group the record belongs to, e.g. 1251 for each Cyrillic record.
    int family;
    // Handed to QStringDecoder and QStringEncoder; a record whose converter is not valid here is
    // left out of the table.
    const char* converter;
};

// Menu order. UTF-8 and West European come first: they are what the program falls back to, and
// name lookups take the first match, so iso-8859-1 resolves to 1252 as browsers read it.
constexpr EncodingDefinition kDefinitions[] = {
    {65001, "utf-8", "utf-8", "Unicode (UTF-8)", 1200, "UTF-8"},
    {1252, "iso-8859-1", "iso-8859-1", "West European (Windows)", 1252, "windows-1252"},
    {1200, "utf-16", "utf-16", "Unicode", 1200, "UTF-16LE"},
    {1201, "utf-16be", "utf-16be", "Unicode (Big-Endian)", 1200, "UTF-16BE"},
    {20127, "us-ascii", "us-ascii", "US-ASCII", 1252, "US-ASCII"},
    {28591, "iso-8859-1", "", "Western European (ISO)", 1252, "ISO-8859-1"},
    {28605, "iso-8859-15", "iso-8859-15", "Latin 9 (ISO)", 1252, "ISO-8859-15"},
    {10000, "macintosh", "macintosh", "Western European (Mac)", 1252, "macintosh"},
    {1250, "windows-1250", "windows-1250", "Central European (Windows)", 1250, "windows-1250"},
    {28592, "iso-8859-2", "iso-8859-2", "Central European (ISO)", 1250, "ISO-8859-2"},
    {28593, "iso-8859-3", "iso-8859-3", "Latin 3 (ISO)", 1254, "ISO-8859-3"},
    {1257, "windows-1257", "windows-1257", "Baltic (Windows)", 1257, "windows-1257"},
    {28594, "iso-8859-4", "iso-8859-4", "Baltic (ISO)", 1257, "ISO-8859-4"},
    {28603, "iso-8859-13", "iso-8859-13", "Estonian (ISO)", 1257, "ISO-8859-13"},
    {28600, "iso-8859-10", "iso-8859-10", "Nordic (ISO)", 1252, "ISO-8859-10"},
    {28604, "iso-8859-14", "iso-8859-14", "Celtic (ISO)", 1252, "ISO-8859-14"},
    {1251, "windows-1251", "windows-1251", "Cyrillic (Windows)", 1251, "windows-1251"},
    {28595, "iso-8859-5", "iso-8859-5", "Cyrillic (ISO)", 1251, "ISO-8859-5"},
    {20866, "koi8-r", "koi8-r", "Cyrillic (KOI8-R)", 1251, "KOI8-R"},
    {21866, "koi8-u", "koi8-u", "Cyrillic (KOI8-U)", 1251, "KOI8-U"},
    {866, "cp866", "cp866", "Cyrillic (DOS)", 1251, "IBM866"},
    {10007, "x-mac-cyrillic", "x-mac-cyrillic", "Cyrillic (Mac)", 1251, "x-mac-cyrillic"},
    {1253, "windows-1253", "windows-1253", "Greek (Windows)", 1253, "windows-1253"},
    {28597, "iso-8859-7", "iso-8859-7", "Greek (ISO)", 1253, "ISO-8859-7"},
    {1254, "windows-1254", "windows-1254", "Turkish (Windows)", 1254, "windows-1254"},
    {28599, "iso-8859-9", "iso-8859-9", "Turkish (ISO)", 1254, "ISO-8859-9"},
    {1255, "windows-1255", "windows-1255", "Hebrew (Windows)", 1255, "windows-1255"},
    {28598, "iso-8859-8", "iso-8859-8", "Hebrew (ISO-Visual)", 1255, "ISO-8859-8"},
    {38598, "iso-8859-8-i", "iso-8859-8-i", "Hebrew (ISO-Logical)", 1255, "ISO-8859-8-I"},
    {1256, "windows-1256", "windows-1256", "Arabic (Windows)", 1256, "windows-1256"},
    {28596, "iso-8859-6", "iso-8859-6", "Arabic (ISO)", 1256, "ISO-8859-6"},
    {874, "windows-874", "windows-874", "Thai (Windows)", 874, "windows-874"},
    {28601, "iso-8859-11", "iso-8859-11", "Thai (ISO)", 874, "ISO-8859-11"},
    {1258, "windows-1258", "windows-1258", "Vietnamese (Windows)", 1258, "windows-1258"},
    {932, "shift_jis", "shift_jis", "Japanese (Shift-JIS)", 932, "windows-31j"},
    {51932, "euc-jp", "euc-jp", "Japanese (EUC)", 932, "EUC-JP"},
    {50220, "iso-2022-jp", "iso-2022-jp", "Japanese (JIS)", 932, "ISO-2022-JP"},
    {936, "gb2312", "gb2312", "Chinese Simplified (GB2312)", 936, "GBK"},
    {54936, "gb18030", "gb18030", "Chinese Simplified (GB18030)", 936, "GB18030"},
    {950, "big5", "big5", "Chinese Traditional (Big5)", 950, "Big5"},
    {949, "ks_c_5601-1987", "ks_c_5601-1987", "Korean", 949, "windows-949"},
    {51949, "euc-kr", "euc-kr", "Korean (EUC)", 949, "EUC-KR"},
};

// converters[i] belongs to records[i]; both keep kDefinitions' order, minus the records dropped.
struct Table {
    std::vector<EncodingRecord> records;
    // Parallel to records.
    std::vector<const char*> converters;
};

bool converts(const char* converter) {
    // A record is kept only when Qt can both decode and encode with its converter.
    return QStringDecoder(converter).isValid() && QStringEncoder(converter).isValid();
}

Table buildTable() {
    Table table;
    for (const EncodingDefinition& d : kDefinitions) {
        if (!converts(d.converter)) {
            continue;
        }
        table.records.push_back(
            {d.codePage, d.bodyName, d.webName, QString::fromLatin1(d.description), d.family});
        table.converters.push_back(d.converter);
    }
    return table;
}

const Table& table() {
    // C++ runs this initialisation once, even when several threads call first at the same time,
    // and the table never changes afterwards.
    static const Table instance = buildTable();
    return instance;
}

const char* converterOf(int codePage) {
    // Goes through the filtered table, so a code page whose converter is missing here gives
    // nullptr and the conversions return nullopt.
    const int index = indexOfCodePage(codePage);
    return index < 0 ? nullptr : table().converters[std::size_t(index)];
}

bool isNameCharacter(char c) {
    // Only ASCII letters and digits count; punctuation, spaces and bytes above 0x7F are skipped
    // when names are compared.
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Index of the next name character at or after i, or size when there is none.
qsizetype nextNameCharacter(QByteArrayView text, qsizetype i) {
    while (i < text.size() && !isNameCharacter(text[i])) {
        ++i;
    }
    return i;
}

std::optional<int> findCodePage(QByteArrayView name, bool webNames) {
    // The first record in table order wins, which is why a name matching "iso-8859-1" finds 1252
    // before 28591.
    for (const EncodingRecord& record : encodingTable()) {
        const QByteArray& candidate =
            webNames && !record.webName.isEmpty() ? record.webName : record.bodyName;
        if (sameCharsetName(name, candidate)) {
            return record.codePage;
        }
    }
    return std::nullopt;
}

// Whether the text converts without a character the code page lacks.
bool encodesCleanly(const char* converter, QStringView text) {
    QStringEncoder encoder(converter, QStringConverter::Flag::Stateless);
    // The bytes are discarded; only the encoder's error flag is wanted.
    const QByteArray ignored = encoder(text);
    return !encoder.hasError();
}

// The text with every character the code page lacks (and every unpaired surrogate) replaced by
// '?', as the desktop's conversion does by default.
QString withUnmappableReplaced(const char* converter, QStringView text) {
    QString result;
    result.reserve(text.size());
    // One character at a time, with a high surrogate followed by a low one taken as a single
    // character. A pair the code page can encode is therefore kept whole, while a lone surrogate
    // is tested on its own. For example, "a€" towards ISO-8859-1 becomes "a?".
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype length =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        const QStringView character = text.mid(i, length);
        if (encodesCleanly(converter, character)) {
            result.append(character);
        } else {
            result.append(QLatin1Char('?'));
        }
        i += length;
    }
    return result;
}

}  // namespace

const std::vector<EncodingRecord>& encodingTable() {
    return table().records;
}

bool sameCharsetName(QByteArrayView a, QByteArrayView b) {
    // Both names skip to their next letter or digit in step: "UTF-8" against "utf8" compares u, t,
    // f, 8 and ends with both at their size, so they match. "utf-8x" against "utf8" leaves an 'x'
    // over and does not.
    qsizetype i = nextNameCharacter(a, 0);
    qsizetype j = nextNameCharacter(b, 0);
    while (i < a.size() && j < b.size()) {
        if (lower(a[i]) != lower(b[j])) {
            return false;
        }
        i = nextNameCharacter(a, i + 1);
        j = nextNameCharacter(b, j + 1);
    }
    // A name with leftover letters or digits on either side is no match, so a prefix such as "utf"
    // does not equal "utf8".
    return i == a.size() && j == b.size();
}

int codePageOfName(QByteArrayView name) {
    if (name.isEmpty()) {
        return 0;
    }
    if (const auto codePage = findCodePage(name, true)) {
        return *codePage;
    }
    if (const auto codePage = findCodePage(name, false)) {
        return *codePage;
    }
    // Last, the names the converters go by: "windows-1252" must find 1252 although that
    // record is named iso-8859-1, and "GBK" must find 936.
    const Table& all = table();
    for (std::size_t i = 0; i < all.records.size(); ++i) {
        if (sameCharsetName(name, all.converters[i])) {
            return all.records[i].codePage;
        }
    }
    return 0;
}

int indexOfCodePage(int codePage) {
    // Linear search; -1 also covers a code page defined in kDefinitions whose converter this
    // machine lacks.
    const std::vector<EncodingRecord>& records = encodingTable();
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].codePage == codePage) {
            return int(i);
        }
    }
    return -1;
}

QByteArray nameOfIndex(int index) {
    const std::vector<EncodingRecord>& records = encodingTable();
    // Out-of-range indexes give an empty array.
    if (index < 0 || std::size_t(index) >= records.size()) {
        return {};
    }
    const EncodingRecord& record = records[std::size_t(index)];
    return record.webName.isEmpty() ? record.bodyName : record.webName;
}

qsizetype firstInvalidUtf8(QByteArrayView bytes) {
    // Past the end this gives 0, which lies below every continuation range, so a sequence cut off
    // at the end reports its lead byte: E2 82 at the end returns the position of E2.
    const auto byteAt = [&](qsizetype i) { return i < bytes.size() ? uchar(bytes[i]) : 0; };
    for (qsizetype i = 0; i < bytes.size();) {
        const uchar lead = byteAt(i);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The continuations a lead byte takes, and the range its first one must lie in: the
        // narrower ranges shut out overlong forms, surrogates and code points past U+10FFFF.
        int count = 0;
        uchar low = 0x80;
        uchar high = 0xBF;
        // 0xC0 and 0xC1 could only start overlong two-byte forms, and 0x80 to 0xBF cannot lead a
        // sequence at all; these bytes, and 0xF5 and above, fall to the final else.
        if (lead >= 0xC2 && lead <= 0xDF) {
            count = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            count = 2;
            // E0 9F BF would spell U+07FF in three bytes and is refused at E0; ED A0 80 would be
            // the surrogate U+D800.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            count = 3;
            // F4 90 80 80 would be U+110000, so after F4 the first continuation must stay at or
            // below 8F.
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return i;
        }
        for (int k = 1; k <= count; ++k) {
            const uchar next = byteAt(i + k);
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) {
                return i;
            }
        }
        // Skips the lead byte and all its continuations, all of them checked above.
        i += count + 1;
    }
    return -1;
}

std::optional<QString> toUnicode(QByteArrayView bytes, int codePage) {
    return toUnicode(bytes, codePage, Unmappable::Replace);
}

std::optional<QString> toUnicode(QByteArrayView bytes, int codePage, Unmappable unmappable) {
    if (bytes.isEmpty()) {
        return std::nullopt;
    }
    if (codePage == 0) {
        return QString::fromLatin1(bytes);
    }
    const char* converter = converterOf(codePage);
    if (!converter) {
        return std::nullopt;
    }
    QStringDecoder decoder(converter, QStringConverter::Flag::Stateless);
    // The whole buffer is decoded in one call; hasError() reports bytes outside the code page, and
    // only Fail acts on it.
    QString text = decoder(bytes);
    if (decoder.hasError() && unmappable == Unmappable::Fail) {
        return std::nullopt;
    }
    return text;
}

std::optional<QByteArray> fromUnicode(QStringView text, int codePage) {
    return fromUnicode(text, codePage, Unmappable::Replace);
}

std::optional<QByteArray> fromUnicode(QStringView text, int codePage, Unmappable unmappable) {
    if (text.isEmpty()) {
        return std::nullopt;
    }
    if (codePage == 0) {
        // The high byte of each unit is dropped, so U+20AC becomes 0xAC; nothing counts as
        // unmappable here.
        QByteArray bytes(text.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i) {
            bytes[i] = char(text[i].unicode() & 0xFF);
        }
        return bytes;
    }
    const char* converter = converterOf(codePage);
    if (!converter) {
        return std::nullopt;
    }
    QStringEncoder encoder(converter, QStringConverter::Flag::Stateless);
    // Text that encodes cleanly costs one pass; only on an error is it rebuilt with '?' per
    // character and encoded again with a new encoder.
    QByteArray bytes = encoder(text);
    if (!encoder.hasError()) {
        return bytes;
    }
    if (unmappable == Unmappable::Fail) {
        return std::nullopt;
    }
    QStringEncoder clean(converter, QStringConverter::Flag::Stateless);
    return QByteArray(clean(withUnmappableReplaced(converter, text)));
}
