#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

#include <libxml/tree.h>

// A timed move to another address, as a Refresh header asks for it.
struct XhtmlRefresh {
    int seconds = 0;
    QString address;

    bool operator==(const XhtmlRefresh&) const = default;
};

// The http-equiv headers of a page's meta elements that its view acts on.
struct XhtmlMetaHeaders {
    std::optional<XhtmlRefresh> refresh;
    // From a Content-Type header; empty when none names one.
    QByteArray charset;
    // The values of Set-Cookie headers, in page order: each sets a cookie of its own.
    QStringList cookies;
    // The value of a Cache-Control header; empty without one.
    QString cacheControl;
};

// A Refresh value: its leading digits are the seconds (none without digits); the address is
// everything after the first '=' that follows them, or the page's own address without one.
std::optional<XhtmlRefresh> parseRefreshHeader(const QString& value, const QString& pageAddress);

// The headers of head's meta children in order; a later header of a kind replaces an earlier.
XhtmlMetaHeaders readMetaHeaders(const xmlNode* head, const QString& pageAddress);
