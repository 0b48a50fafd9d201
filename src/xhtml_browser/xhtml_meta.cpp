#include "xhtml_browser/xhtml_meta.h"

#include "markup/tree_access.h"
#include "net/http_headers.h"

std::optional<XhtmlRefresh> parseRefreshHeader(const QString& value, const QString& pageAddress) {
    qsizetype start = 0;
    while (start < value.size() && value[start].isSpace())
        ++start;
    qsizetype end = start;
    while (end < value.size() && value[end] >= u'0' && value[end] <= u'9')
        ++end;
    if (end == start)
        return std::nullopt;
    bool fits = false;
    const int seconds = value.mid(start, end - start).toInt(&fits);
    if (!fits)
        return std::nullopt;
    const qsizetype equals = value.indexOf(u'=', end);
    return XhtmlRefresh{seconds, equals < 0 ? pageAddress : value.mid(equals + 1)};
}

XhtmlMetaHeaders readMetaHeaders(const xmlNode* head, const QString& pageAddress) {
    XhtmlMetaHeaders headers;
    for (const xmlNode* child = head ? head->children : nullptr; child; child = child->next) {
        if (!isElement(child, "meta"))
            continue;
        const QString name = getAttribute(child, "http-equiv");
        const QString content = getAttribute(child, "content");
        if (name.compare(QLatin1String("Refresh"), Qt::CaseInsensitive) == 0) {
            if (auto refresh = parseRefreshHeader(content, pageAddress))
                headers.refresh = std::move(refresh);
        } else if (name.compare(QLatin1String("Content-Type"), Qt::CaseInsensitive) == 0) {
            if (QByteArray charset = contentTypeAndCharset(content.toLatin1()).second;
                !charset.isEmpty()) {
                headers.charset = std::move(charset);
            }
        } else if (name.compare(QLatin1String("Set-Cookie"), Qt::CaseInsensitive) == 0) {
            if (!content.trimmed().isEmpty())
                headers.cookies << content;
        } else if (name.compare(QLatin1String("Cache-Control"), Qt::CaseInsensitive) == 0) {
            headers.cacheControl = content.trimmed();
        }
    }
    return headers;
}
