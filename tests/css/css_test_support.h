#pragma once

#include "css/css_diagnostics.h"
#include "css/css_parser.h"
#include "css/css_style_dump.h"

#include <QStringList>

// Diagnostics as "E4@1:11" (E error, W warning, then code, line and column), space-separated.
inline QString dumpDiagnostics(const std::vector<CssDiagnostic>& diagnostics) {
    QStringList parts;
    for (const CssDiagnostic& diagnostic : diagnostics) {
        parts.append(QStringLiteral("%1%2@%3:%4")
                         .arg(QChar(diagnostic.severity == CssSeverity::Error ? u'E' : u'W'))
                         .arg(static_cast<int>(diagnostic.code))
                         .arg(diagnostic.where.line)
                         .arg(diagnostic.where.column));
    }
    return parts.join(u' ');
}

struct ParsedSheet {
    CssStyleSheet sheet;
    QString dump;
    QString diagnostics;
};

inline ParsedSheet parseSheet(const QString& text, const CssFilter& filter = {}) {
    ParsedSheet parsed;
    CssParser parser(text);
    parser.parseInto(parsed.sheet, filter);
    parsed.dump = dumpCssSheet(parsed.sheet);
    parsed.diagnostics = dumpDiagnostics(parser.diagnostics());
    return parsed;
}
