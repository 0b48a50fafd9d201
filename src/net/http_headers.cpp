#include "net/http_headers.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

#include <cctype>

QByteArray headerValue(const QByteArray& headers, const QByteArray& name) {
    const QList<QByteArray> lines = headers.split('\n');
    for (const QByteArray& line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

QByteArray withHeader(const QByteArray& headers, const QByteArray& name, const QByteArray& value) {
    const QList<QByteArray> lines = headers.split('\n');
    QByteArray block = lines.front().trimmed() + "\r\n" + name + ": " + value + "\r\n";
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (line.isEmpty() ||
            (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0))
            continue;
        block += line + "\r\n";
    }
    return block;
}

int statusCodeOf(const QByteArray& headers) {
    const QByteArray statusLine = headers.left(headers.indexOf("\r\n"));
    const QByteArray afterBlank = statusLine.mid(statusLine.indexOf(' ') + 1);
    qsizetype digits = 0;
    while (digits < afterBlank.size() && std::isdigit(uchar(afterBlank[digits])))
        ++digits;
    return afterBlank.left(digits).toInt();
}

std::pair<QByteArray, QByteArray> contentTypeAndCharset(const QByteArray& value) {
    QByteArray cleaned = value.toLower();
    cleaned.removeIf([](char c) { return c == ' ' || c == '\t' || c == '"'; });
    const qsizetype semicolon = cleaned.indexOf(';');
    const QByteArray type = semicolon < 0 ? cleaned : cleaned.left(semicolon);
    if (semicolon < 0)
        return {type, {}};
    const qsizetype charset = cleaned.indexOf("charset=", semicolon);
    if (charset < 0)
        return {type, {}};
    const qsizetype start = charset + 8;
    const qsizetype end = cleaned.indexOf(';', start);
    return {type, cleaned.mid(start, end < 0 ? -1 : end - start)};
}

std::optional<QByteArray> directive(const QByteArray& value, const QByteArray& name) {
    for (const QByteArray& part : value.split(',')) {
        const qsizetype equals = part.indexOf('=');
        const QByteArray key = equals < 0 ? part : part.left(equals);
        if (key.trimmed().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (equals < 0)
            return QByteArray();
        QByteArray argument = part.mid(equals + 1).trimmed();
        if (argument.startsWith('"') && argument.endsWith('"') && argument.size() >= 2)
            argument = argument.mid(1, argument.size() - 2);
        return argument;
    }
    return std::nullopt;
}

QString challengeRealm(const QByteArray& challenge) {
    const qsizetype blank = challenge.indexOf(' ');
    if (blank < 0)
        return {};
    const auto realm = directive(challenge.mid(blank + 1), "realm");
    return realm ? QString::fromUtf8(*realm) : QString();
}

std::optional<qint64> httpDate(const QByteArray& text) {
    // The preferred form; the obsolete ones only make a reply count as stale.
    QDateTime date = QLocale::c().toDateTime(QString::fromLatin1(text.trimmed()),
                                             QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
    if (!date.isValid())
        return std::nullopt;
    date.setTimeSpec(Qt::UTC);
    return date.toSecsSinceEpoch();
}
