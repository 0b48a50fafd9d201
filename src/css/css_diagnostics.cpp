#include "css/css_diagnostics.h"

#include <array>

namespace {

constexpr std::array<const char*, 18> kTexts = {
    "Success",
    "Unexpected character",
    "Unclosed string",
    "Unclosed function",
    "Unexpected token",
    "Unexpected ':'",
    "Unexpected ';'",
    "Unexpected '{'",
    "Unexpected '}'",
    "Unexpected end of file",
    "Missing selector",
    "Empty property",
    "Extra data before '}'",
    "Invalid property",
    "Invalid value",
    "Invalid function",
    "Invalid function arguments",
    "Too many values",
};

}  // namespace

QString cssDiagnosticText(CssDiagnosticCode code) {
    const auto index = static_cast<std::size_t>(code);
    return index < kTexts.size() ? QString::fromLatin1(kTexts[index]) : QString();
}

QString cssDiagnosticText(const CssDiagnostic& diagnostic) {
    const QString text = cssDiagnosticText(diagnostic.code);
    if (diagnostic.property.isEmpty()) {
        return text;
    }
    return QStringLiteral("%1: %2: %3").arg(text, diagnostic.property, diagnostic.value);
}

QString cssDroppedText(const CssDroppedDeclaration& dropped) {
    return QStringLiteral("Not supported by the device: %1: %2")
        .arg(dropped.property, dropped.value);
}

QString formatCssMessage(const CssLocation& where, const QString& text,
                         const QString& sheetAddress) {
    return QStringLiteral("Line %1, col %2: %3 (%4)")
        .arg(where.line)
        .arg(where.column)
        .arg(text, sheetAddress);
}

QString formatCssMessage(const CssDiagnostic& diagnostic, const QString& sheetAddress) {
    return formatCssMessage(diagnostic.where, cssDiagnosticText(diagnostic), sheetAddress);
}

QString formatCssMessage(const CssDroppedDeclaration& dropped, const QString& sheetAddress) {
    return formatCssMessage(dropped.where, cssDroppedText(dropped), sheetAddress);
}
