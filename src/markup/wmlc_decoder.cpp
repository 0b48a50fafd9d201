#include "markup/wmlc_decoder.h"

#include "markup/wbxml_body_check.h"

#include <wbxml/wbxml.h>

#include <cstdlib>
#include <memory>
#include <optional>

// The parser interface libwbxml2 exports but does not install a header for: the converter
// reports no position, the parser does.
extern "C" {
typedef struct WBXMLParser_s WBXMLParser;
WBXMLParser* wbxml_parser_create(void);
void wbxml_parser_destroy(WBXMLParser* parser);
WBXMLError wbxml_parser_parse(WBXMLParser* parser, WB_UTINY* wbxml, WB_ULONG length);
WB_ULONG wbxml_parser_get_current_byte_index(WBXMLParser* parser);
void wbxml_parser_set_language(WBXMLParser* parser, WBXMLLanguage language);
}

namespace {

// Compiled decks are small (a handset took a few kilobytes); string table references can make
// the text far longer than the bytes, so their sum is bounded before decoding.
constexpr qsizetype kMaxDecodedSize = 16 * 1024 * 1024;

constexpr quint32 kUtf8Mib = 106;

// The character sets by IANA MIBenum that a compiled deck names and the encodings know; all
// keep ASCII bytes as ASCII, so the decoder can pass their strings through untouched.
struct MibCharset {
    quint32 mib;
    const char* name;
};
constexpr MibCharset kMibCharsets[] = {
    {3, "us-ascii"},        {4, "iso-8859-1"},      {5, "iso-8859-2"},      {6, "iso-8859-3"},
    {7, "iso-8859-4"},      {8, "iso-8859-5"},      {9, "iso-8859-6"},      {10, "iso-8859-7"},
    {11, "iso-8859-8"},     {12, "iso-8859-9"},     {17, "shift_jis"},      {106, "utf-8"},
    {2026, "big5"},         {2084, "koi8-r"},       {2250, "windows-1250"}, {2251, "windows-1251"},
    {2252, "windows-1252"}, {2253, "windows-1253"}, {2254, "windows-1254"}, {2255, "windows-1255"},
    {2256, "windows-1256"}, {2257, "windows-1257"}, {2258, "windows-1258"},
};

// The WML version a public identifier names; a deck with another one is still read as WML,
// since it arrived as compiled WML.
WBXMLLanguage wmlLanguage(quint32 publicId) {
    switch (publicId) {
        case 0x02:
            return WBXML_LANG_WML10;
        case 0x04:
            return WBXML_LANG_WML11;
        case 0x09:
            return WBXML_LANG_WML12;
        default:
            return WBXML_LANG_WML13;
    }
}

// What the header says and where its character set field is.
struct Header {
    quint32 publicId = 0;
    std::optional<quint32> charset;  // absent in version 1.0 decks
    qsizetype charsetAt = 0;
    qsizetype charsetEnd = 0;
    quint32 stringTableSize = 0;
    qsizetype bodyAt = 0;
};

std::variant<Header, WmlcError> readHeader(QByteArrayView bytes) {
    const WmlcError truncated{QStringLiteral("the header is cut short"), bytes.size()};
    if (bytes.isEmpty())
        return WmlcError{QStringLiteral("the body is empty"), 0};
    Header header;
    const auto version = quint8(bytes[0]);
    auto publicId = readWbxmlNumber(bytes, 1);
    if (!publicId)
        return truncated;
    header.publicId = publicId->value;
    qsizetype at = publicId->end;
    if (header.publicId == 0) {  // given as a string table index
        const auto index = readWbxmlNumber(bytes, at);
        if (!index)
            return truncated;
        at = index->end;
    }
    if (version > 0) {
        const auto charset = readWbxmlNumber(bytes, at);
        if (!charset)
            return truncated;
        header.charset = charset->value;
        header.charsetAt = at;
        header.charsetEnd = charset->end;
        at = charset->end;
    }
    const auto table = readWbxmlNumber(bytes, at);
    if (!table)
        return truncated;
    if (table->end + qsizetype(table->value) > bytes.size())
        return WmlcError{QStringLiteral("the string table runs past the end"), table->end};
    header.stringTableSize = table->value;
    header.bodyAt = table->end + table->value;
    return header;
}

// Where the parser stops on bytes the converter refused; it reads them as the converter did,
// in the language it was given (without one it has no tag tables to read with).
qsizetype faultOffset(QByteArray& bytes, WBXMLLanguage language) {
    WBXMLParser* parser = wbxml_parser_create();
    if (!parser)
        return -1;
    wbxml_parser_set_language(parser, language);
    const WBXMLError error = wbxml_parser_parse(parser, reinterpret_cast<WB_UTINY*>(bytes.data()),
                                                static_cast<WB_ULONG>(bytes.size()));
    const qsizetype offset =
        error == WBXML_OK ? -1 : qsizetype(wbxml_parser_get_current_byte_index(parser));
    wbxml_parser_destroy(parser);
    return offset;
}

struct ConverterDeleter {
    void operator()(WBXMLConvWBXML2XML* converter) const {
        wbxml_conv_wbxml2xml_destroy(converter);
    }
};

}  // namespace

QString WmlcError::text() const {
    const QString where = offset < 0 ? QString() : QStringLiteral(" at byte %1").arg(offset);
    return QStringLiteral("Can't decode the compiled WML") + where + QStringLiteral(": ") + reason;
}

std::variant<WmlcText, WmlcError> decodeWmlc(QByteArrayView bytes, QByteArrayView fallbackCharset) {
    auto readHeaderResult = readHeader(bytes);
    if (const WmlcError* error = std::get_if<WmlcError>(&readHeaderResult))
        return *error;
    const Header header = std::get<Header>(readHeaderResult);

    QByteArray charset =
        fallbackCharset.isEmpty() ? QByteArray("utf-8") : fallbackCharset.toByteArray();
    if (header.charset && *header.charset != 0) {
        const MibCharset* known = nullptr;
        for (const MibCharset& entry : kMibCharsets) {
            if (entry.mib == *header.charset)
                known = &entry;
        }
        if (!known) {
            return WmlcError{
                QStringLiteral("character set number %1 is not supported").arg(*header.charset),
                header.charsetAt};
        }
        charset = known->name;
    }
    const QByteArrayView table =
        bytes.sliced(header.bodyAt - header.stringTableSize, header.stringTableSize);
    if (const auto fault = checkWbxmlBody(bytes, table, header.bodyAt, kMaxDecodedSize))
        return WmlcError{fault->reason, fault->offset};

    // The library converts character sets only when built with iconv; told the strings are
    // UTF-8, it passes them through as they are, in the deck's own character set.
    QByteArray input = bytes.toByteArray();
    qsizetype shift = 0;
    if (header.charset) {
        input.replace(header.charsetAt, header.charsetEnd - header.charsetAt,
                      QByteArray(1, char(kUtf8Mib)));
        shift = header.charsetEnd - header.charsetAt - 1;
    }

    WBXMLConvWBXML2XML* made = nullptr;
    if (wbxml_conv_wbxml2xml_create(&made) != WBXML_OK)
        return WmlcError{QStringLiteral("out of memory")};
    const std::unique_ptr<WBXMLConvWBXML2XML, ConverterDeleter> converter(made);
    wbxml_conv_wbxml2xml_set_gen_type(converter.get(), WBXML_GEN_XML_COMPACT);
    wbxml_conv_wbxml2xml_enable_preserve_whitespaces(converter.get());
    const WBXMLLanguage language = wmlLanguage(header.publicId);
    wbxml_conv_wbxml2xml_set_language(converter.get(), language);
    WB_UTINY* xml = nullptr;
    WB_ULONG length = 0;
    const WBXMLError error =
        wbxml_conv_wbxml2xml_run(converter.get(), reinterpret_cast<WB_UTINY*>(input.data()),
                                 static_cast<WB_ULONG>(input.size()), &xml, &length);
    if (error != WBXML_OK) {
        qsizetype offset = faultOffset(input, language);
        if (offset > header.charsetAt)
            offset += shift;
        return WmlcError{
            QString::fromLatin1(reinterpret_cast<const char*>(wbxml_errors_string(error))), offset};
    }
    const QByteArray elements(reinterpret_cast<const char*>(xml), qsizetype(length));
    std::free(xml);

    // The library writes its own declaration, without the character set.
    qsizetype start = 0;
    if (elements.startsWith("<?xml")) {
        const qsizetype close = elements.indexOf("?>");
        start = close < 0 ? 0 : close + 2;
    }
    WmlcText decoded;
    decoded.charset = charset;
    decoded.text = "<?xml version=\"1.0\" encoding=\"" + charset + "\"?>\n<!-- Decoded from " +
                   QByteArray::number(bytes.size()) + " bytes of WBXML -->\n" +
                   elements.mid(start).trimmed() + '\n';
    return decoded;
}
