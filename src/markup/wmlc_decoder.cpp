#include "markup/wmlc_decoder.h"

#include "markup/wmlc_body.h"

#include <optional>

namespace {

// Compiled decks are small (a handset took a few kilobytes); string table references can make
// the text far longer than the bytes, so it is bounded.
constexpr qsizetype kMaxDecodedSize = 16 * 1024 * 1024;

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

// The DOCTYPE of the WML version a public identifier names; a deck with another one is still
// read as WML 1.3, since it arrived as compiled WML.
QByteArray doctypeOf(quint32 publicId) {
    const auto doctype = [](const char* version, const char* file) {
        return QByteArray("<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML ") + version +
               "//EN\" \"http://www.wapforum.org/DTD/" + file + "\">";
    };
    switch (publicId) {
        case 0x02:
            return doctype("1.0", "wml.xml");
        case 0x04:
            return doctype("1.1", "wml_1.1.xml");
        case 0x09:
            return doctype("1.2", "wml12.dtd");
        default:
            return doctype("1.3", "wml13.dtd");
    }
}

// What the header says and where its character set field is.
struct Header {
    quint32 publicId = 0;
    std::optional<quint32> charset;  // absent in version 1.0 decks
    qsizetype charsetAt = 0;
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

}  // namespace

QString WmlcError::text() const {
    const QString where = offset < 0 ? QString() : QStringLiteral(" at byte %1").arg(offset);
    return QStringLiteral("Can't decode the compiled WML") + where + QStringLiteral(": ") + reason;
}

std::variant<WmlcText, WmlcError> decodeWmlc(QByteArrayView bytes, QByteArrayView fallbackCharset,
                                             const std::atomic<bool>* stop) {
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
    WmlcBodyInput body;
    body.bytes = bytes;
    body.stringTable = bytes.sliced(header.bodyAt - header.stringTableSize, header.stringTableSize);
    body.bodyAt = header.bodyAt;
    body.maxText = kMaxDecodedSize;
    body.stop = stop;
    auto elements = readWmlcBody(body);
    if (const WbxmlFault* fault = std::get_if<WbxmlFault>(&elements))
        return WmlcError{fault->reason, fault->offset};

    WmlcText decoded;
    decoded.charset = charset;
    decoded.text = "<?xml version=\"1.0\" encoding=\"" + charset + "\"?>\n<!-- Decoded from " +
                   QByteArray::number(bytes.size()) + " bytes of WBXML -->\n" +
                   doctypeOf(header.publicId) + '\n' + std::get<QByteArray>(elements) + '\n';
    return decoded;
}
