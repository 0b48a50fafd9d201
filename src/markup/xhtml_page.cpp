#include "markup/xhtml_page.h"

#include "net/content_types.h"
#include "net/document_kind.h"

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == ':';
}

bool startsWithNoCase(QByteArrayView text, qsizetype at, QByteArrayView prefix) {
    return text.size() - at >= prefix.size() &&
           text.sliced(at, prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0;
}

// The name at position at, without a namespace prefix.
QByteArrayView localNameAt(QByteArrayView text, qsizetype at) {
    qsizetype end = at;
    while (end < text.size() && isNameChar(text[end]))
        ++end;
    QByteArrayView name = text.sliced(at, end - at);
    const qsizetype colon = name.lastIndexOf(':');
    return colon < 0 ? name : name.sliced(colon + 1);
}

// The name of the document's root as its DOCTYPE or first start tag gives it; empty when
// something other than blanks, the declaration, comments and processing instructions comes
// first (a blank line before "<?xml" is allowed: real pages have one). Each step moves past
// what it read, so the scan is linear in the text.
QByteArrayView rootName(QByteArrayView text) {
    qsizetype at = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (at < text.size()) {
        if (isBlank(text[at])) {
            ++at;
            continue;
        }
        if (text[at] != '<')
            return {};
        QByteArrayView close;
        if (startsWithNoCase(text, at, "<?")) {
            close = "?>";
        } else if (startsWithNoCase(text, at, "<!--")) {
            close = "-->";
        } else if (startsWithNoCase(text, at, "<!DOCTYPE")) {
            at += 9;
            while (at < text.size() && isBlank(text[at]))
                ++at;
            return localNameAt(text, at);
        } else {
            return localNameAt(text, at + 1);
        }
        const qsizetype end = text.indexOf(close, at);
        if (end < 0)
            return {};
        at = end + close.size();
    }
    return {};
}

}  // namespace

bool isXhtmlPage(QByteArrayView text, QByteArrayView contentType) {
    const QByteArrayView root = rootName(text);
    if (root.compare("html", Qt::CaseInsensitive) == 0)
        return true;
    if (root.compare("wml", Qt::CaseInsensitive) == 0)
        return false;
    const auto parts = splitContentType(contentType);
    return parts && isXhtmlSubtype(parts->subtype);
}

bool isWmlDeck(QByteArrayView text, QByteArrayView contentType) {
    const QByteArrayView root = rootName(text);
    if (root.compare("wml", Qt::CaseInsensitive) == 0)
        return true;
    if (root.compare("html", Qt::CaseInsensitive) == 0)
        return false;
    const auto parts = splitContentType(contentType);
    if (!parts)
        return false;
    QByteArrayView subtype = parts->subtype;
    const qsizetype parameters = subtype.indexOf(';');
    if (parameters >= 0)
        subtype = subtype.first(parameters);
    return subtype.trimmed().compare("vnd.wap.wml", Qt::CaseInsensitive) == 0;
}
