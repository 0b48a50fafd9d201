#pragma once

#include "css/css_diagnostic_code.h"
#include "css/css_token.h"

#include <QString>

enum class CssSeverity { Warning = 1, Error = 2 };

// A problem found while parsing a style sheet; where is the token it was found at. A problem
// with a declaration names its property and the value as written.
struct CssDiagnostic {
    CssDiagnostic() = default;
    CssDiagnostic(CssLocation where, CssSeverity severity, CssDiagnosticCode code,
                  QString property = {}, QString value = {})
        : where(where),
          severity(severity),
          code(code),
          property(std::move(property)),
          value(std::move(value)) {}

    CssLocation where;
    CssSeverity severity = CssSeverity::Error;
    CssDiagnosticCode code = CssDiagnosticCode::Success;
    QString property;
    QString value;

    bool operator==(const CssDiagnostic&) const = default;
};

// A declaration the device's feature mask left out, with where its property name was written.
struct CssDroppedDeclaration {
    CssLocation where;
    QString property;
    QString value;
};

// "Unexpected token" and the like.
QString cssDiagnosticText(CssDiagnosticCode code);
// The code's text, followed by the declaration when it names one: "Invalid value: color: bogus".
QString cssDiagnosticText(const CssDiagnostic& diagnostic);
// "Not supported by the device: white-space: pre".
QString cssDroppedText(const CssDroppedDeclaration& dropped);

// One line of the messages view: "Line L, col C: <text> (<sheet address>)".
QString formatCssMessage(const CssLocation& where, const QString& text,
                         const QString& sheetAddress);
QString formatCssMessage(const CssDiagnostic& diagnostic, const QString& sheetAddress);
QString formatCssMessage(const CssDroppedDeclaration& dropped, const QString& sheetAddress);
