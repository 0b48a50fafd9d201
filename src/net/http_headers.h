#pragma once

#include <QByteArray>

#include <optional>
#include <utility>

// Reading a raw header block as it arrived: the status line first, then "Name: value" lines.

// The value of the first header with that name (ignoring case), trimmed; empty when none.
QByteArray headerValue(const QByteArray& headers, const QByteArray& name);
// The block with every header of that name replaced by one with that value, after the status
// line.
QByteArray withHeader(const QByteArray& headers, const QByteArray& name, const QByteArray& value);
// The status code: the first run of digits after the first blank of the status line.
int statusCodeOf(const QByteArray& headers);
// The document's content type and character set from a Content-Type value.
std::pair<QByteArray, QByteArray> contentTypeAndCharset(const QByteArray& value);
// The value of a directive of a comma-separated header (Cache-Control's max-age) or, for a
// directive without a value (no-store), an empty text; nothing when absent.
std::optional<QByteArray> directive(const QByteArray& value, const QByteArray& name);
// The realm of an authentication challenge ('Basic realm="x"'), empty when none.
QString challengeRealm(const QByteArray& challenge);
// Seconds since the epoch of an HTTP date, or nothing when it cannot be read.
std::optional<qint64> httpDate(const QByteArray& text);
