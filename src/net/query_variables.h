#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// One name and value of a form query ("name=value").
struct QueryVariable {
    QString name;
    QString value;

    bool operator==(const QueryVariable&) const = default;
};
using QueryVariables = std::vector<QueryVariable>;

// The variables as a query: each name and value converted to the code page and
// percent-encoded, joined as name=value pairs separated by '&'.
QString encodeQueryVariables(const QueryVariables& variables, int codePage);
// The reverse: splits at '&' and the first '=', percent-decodes each part and reads it in the
// code page. Empty pieces ("a=1&&b=2") give no variable.
QueryVariables decodeQuery(QStringView query, int codePage);

// The query part of an address as typed (between '?' and '#'), and the address with its query
// replaced, keeping the rest of the text as it was.
QString queryOfAddress(const QString& address);
QString addressWithQuery(const QString& address, const QString& query);
