#include "net/query_variables.h"

#include "net/encodings.h"
#include "net/url.h"

#include <QStringList>

namespace {

QString decodePart(QStringView part, int codePage) {
    // Characters typed as they are (not percent-encoded) stand for their bytes in the code page.
    const QByteArray bytes = percentDecode(fromUnicode(part, codePage).value_or(QByteArray()));
    return toUnicode(bytes, codePage).value_or(QString());
}

}  // namespace

QString encodeQueryVariables(const QueryVariables& variables, int codePage) {
    QStringList pairs;
    for (const QueryVariable& variable : variables)
        pairs << encodeText(variable.name, codePage) + '=' + encodeText(variable.value, codePage);
    return pairs.join('&');
}

QueryVariables decodeQuery(QStringView query, int codePage) {
    QueryVariables variables;
    for (QStringView piece : query.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype equals = piece.indexOf(u'=');
        if (equals < 0) {
            variables.push_back({decodePart(piece, codePage), QString()});
        } else {
            variables.push_back({decodePart(piece.left(equals), codePage),
                                 decodePart(piece.mid(equals + 1), codePage)});
        }
    }
    return variables;
}

QString queryOfAddress(const QString& address) {
    const QString beforeFragment = address.left(address.indexOf('#'));
    const qsizetype question = beforeFragment.indexOf('?');
    return question < 0 ? QString() : beforeFragment.mid(question + 1);
}

QString addressWithQuery(const QString& address, const QString& query) {
    const qsizetype hash = address.indexOf('#');
    const QString fragment = hash < 0 ? QString() : address.mid(hash);
    QString base = address.left(hash);
    if (const qsizetype question = base.indexOf('?'); question >= 0)
        base.truncate(question);
    return query.isEmpty() ? base + fragment : base + '?' + query + fragment;
}
