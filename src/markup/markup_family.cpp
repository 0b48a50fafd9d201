#include "markup/markup_family.h"

#include "markup/markup_chars.h"
#include "net/content_types.h"
#include "net/document_kind.h"

namespace {

bool startsWithNoCase(QByteArrayView text, qsizetype at, QByteArrayView prefix) {
    return text.size() - at >= prefix.size() &&
           text.sliced(at, prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0;
}

// The name at position at, without a namespace prefix.
QByteArrayView localNameAt(QByteArrayView text, qsizetype at) {
    qsizetype end = at;
    while (end < text.size() && isMarkupNameChar(text[end]))
        ++end;
    QByteArrayView name = text.sliced(at, end - at);
    const qsizetype colon = name.lastIndexOf(':');
    return colon < 0 ? name : name.sliced(colon + 1);
}

bool isRootName(QByteArrayView name) {
    return name.compare("html", Qt::CaseInsensitive) == 0 ||
           name.compare("wml", Qt::CaseInsensitive) == 0;
}

// Where the DOCTYPE that starts at at ends (past its '>', an internal subset skipped whole), or
// -1 when it never does.
qsizetype doctypeEnd(QByteArrayView text, qsizetype at) {
    const qsizetype close = text.indexOf('>', at);
    const qsizetype subset = text.indexOf('[', at);
    if (subset < 0 || (close >= 0 && close < subset))
        return close < 0 ? -1 : close + 1;
    const qsizetype subsetEnd = text.indexOf(']', subset);
    const qsizetype end = subsetEnd < 0 ? -1 : text.indexOf('>', subsetEnd);
    return end < 0 ? -1 : end + 1;
}

// The name of the document's root as its first start tag or its DOCTYPE gives it: a first
// element named html or wml wins over the DOCTYPE (real sites served HTML under a copied WML
// DOCTYPE), any other first element does not. Empty when something other than blanks, the
// declaration, comments and processing instructions comes first and no DOCTYPE was read (a
// blank line before "<?xml" is allowed: real pages have one). Each step moves past what it
// read, so the scan is linear in the text.
QByteArrayView rootName(QByteArrayView text) {
    qsizetype at = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    QByteArrayView doctype;
    while (at < text.size()) {
        if (isMarkupBlank(text[at])) {
            ++at;
            continue;
        }
        if (text[at] != '<')
            return doctype;
        if (startsWithNoCase(text, at, "<!DOCTYPE")) {
            at += 9;
            while (at < text.size() && isMarkupBlank(text[at]))
                ++at;
            doctype = localNameAt(text, at);
            at = doctypeEnd(text, at);
            if (at < 0)
                return doctype;
            continue;
        }
        QByteArrayView close;
        if (startsWithNoCase(text, at, "<?")) {
            close = "?>";
        } else if (startsWithNoCase(text, at, "<!--")) {
            close = "-->";
        } else {
            const QByteArrayView element = localNameAt(text, at + 1);
            return doctype.isEmpty() || isRootName(element) ? element : doctype;
        }
        const qsizetype end = text.indexOf(close, at);
        if (end < 0)
            return doctype;
        at = end + close.size();
    }
    return doctype;
}

}  // namespace

MarkupFamily markupFamily(QByteArrayView text, QByteArrayView contentType) {
    const QByteArrayView root = rootName(text);
    if (root.compare("html", Qt::CaseInsensitive) == 0)
        return MarkupFamily::XhtmlPage;
    if (root.compare("wml", Qt::CaseInsensitive) == 0)
        return MarkupFamily::WmlDeck;
    const auto parts = splitContentType(contentType);
    if (!parts)
        return MarkupFamily::Other;
    QByteArrayView subtype = parts->subtype;
    const qsizetype parameters = subtype.indexOf(';');
    if (parameters >= 0)
        subtype = subtype.first(parameters);
    subtype = subtype.trimmed();
    if (isXhtmlSubtype(subtype))
        return MarkupFamily::XhtmlPage;
    if (subtype.compare("vnd.wap.wml", Qt::CaseInsensitive) == 0)
        return MarkupFamily::WmlDeck;
    return MarkupFamily::Other;
}
