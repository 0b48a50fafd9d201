#include "css/css_style_dump.h"

#include <QStringList>

namespace {

const char* kindName(CssValueKind kind) {
    switch (kind) {
        case CssValueKind::None:
            return "None";
        case CssValueKind::Keyword:
            return "Keyword";
        case CssValueKind::Number:
            return "Number";
        case CssValueKind::String:
            return "String";
        case CssValueKind::Url:
            return "Url";
        case CssValueKind::Colour:
            return "Colour";
    }
    return "?";
}

}  // namespace

QString dumpCssDeclaration(const CssDeclaration& declaration) {
    const bool hex = declaration.kind == CssValueKind::Colour ||
                     (declaration.kind == CssValueKind::Number &&
                      (declaration.number & kCssPercentBit) != 0 && declaration.number > 0);
    const QString number = hex ? QStringLiteral("0x") + QString::number(declaration.number, 16)
                               : QString::number(declaration.number);
    return QStringLiteral("%1: %2 %3 '%4'%5")
        .arg(cssPropertyName(declaration.property), QLatin1StringView(kindName(declaration.kind)),
             number, declaration.text,
             declaration.important ? QStringLiteral(" !important") : QString());
}

QString dumpCssBlock(const CssDeclarationBlock& block, const QString& indent) {
    QString text;
    for (const CssDeclaration& declaration : block.declarations()) {
        text += indent + dumpCssDeclaration(declaration) + u'\n';
    }
    return text;
}

QString dumpCssSelector(const CssSelector& selector) {
    QString text;
    for (const CssSimpleSelector& part : selector.parts) {
        if (!text.isEmpty()) {
            text += part.combinator == CssCombinator::Child ? QStringLiteral(" > ")
                                                            : QStringLiteral(" ");
        }
        const qsizetype start = text.size();
        text += part.element;
        for (const QString& name : part.classes)
            text += u'.' + name;
        for (const CssAttributeSelector& attribute : part.attributes) {
            static const char* const kTests[] = {"", "=", "~=", "|="};
            text += u'[' + attribute.name +
                    QLatin1StringView(kTests[static_cast<int>(attribute.test)]) +
                    (attribute.test == CssAttributeSelector::Test::Present
                         ? QString()
                         : u'"' + attribute.value + u'"') +
                    u']';
        }
        for (const QString& name : part.pseudoClasses)
            text += u':' + name;
        if (!part.id.isEmpty())
            text += u'#' + part.id;
        if (text.size() == start)
            text += u'*';
    }
    return text;
}

QString dumpCssSheet(const CssStyleSheet& sheet) {
    QString text;
    for (const CssSelector& selector : sheet.selectors()) {
        text += dumpCssSelector(selector).trimmed() + u'\n' +
                dumpCssBlock(sheet.blockOf(selector), QStringLiteral("  "));
    }
    return text;
}
