#include "css/css_cascade.h"

#include "css/css_parser.h"

namespace {

// Presentational attributes and the declarations they stand for, in the order they are read.
struct PresentationalAttribute {
    const char* attribute;
    const char* property;
};
constexpr PresentationalAttribute kPresentational[] = {
    {"align", "text-align"},    {"width", "width"},           {"height", "height"},
    {"border", "border-width"}, {"valign", "vertical-align"}, {"bgcolor", "background-color"},
};

}  // namespace

bool isInheritedCssProperty(CssProperty property) {
    const int index = static_cast<int>(property);
    return (index >= static_cast<int>(CssProperty::Font) &&
            index <= static_cast<int>(CssProperty::FontMarginTop)) ||
           (index >= static_cast<int>(CssProperty::Color) &&
            index <= static_cast<int>(CssProperty::WordSpacing));
}

namespace {

constexpr bool kNormal = false;
constexpr bool kImportant = true;

// Stores the declarations of block that are (or are not) important, as plain ones.
void mergeDeclarations(CssDeclarationBlock& style, const CssDeclarationBlock& block, bool important,
                       const CssFilter* filter) {
    if (!block.hasImportant()) {
        if (!important) {
            mergeBlock(style, block, filter);
        }
        return;
    }
    for (const CssDeclaration& declaration : block.declarations()) {
        if (declaration.important != important) {
            continue;
        }
        CssDeclaration plain = declaration;
        plain.important = false;
        if (filter) {
            storeFiltered(style, std::move(plain), *filter);
        } else {
            style.store(std::move(plain));
        }
    }
}

}  // namespace

std::vector<CssMatchedRule> CssCascade::matching(const CssStyleSheet& sheet, CssRuleIndex& index,
                                                 CssAncestry& ancestry, QStringView state,
                                                 CssMultiPart multiPart) const {
    index.update(sheet);
    return index.matchingRules(sheet, ancestry, state, multiPart);
}

void CssCascade::mergeRules(CssDeclarationBlock& style, const CssStyleSheet& sheet,
                            const std::vector<CssMatchedRule>& rules, bool important,
                            const CssFilter* filter) {
    for (const CssMatchedRule& rule : rules) {
        mergeDeclarations(style,
                          sheet.blockOf(sheet.selectors()[static_cast<std::size_t>(rule.selector)]),
                          important, filter);
    }
}

CssDeclarationBlock CssCascade::inheritedStyle(const CssDeclarationBlock* parentStyle) const {
    CssDeclarationBlock style;
    if (parentStyle) {
        for (const CssDeclaration& declaration : parentStyle->declarations()) {
            if (isInheritedCssProperty(declaration.property)) {
                style.store(declaration);
            }
        }
    }
    return style;
}

CssDeclarationBlock CssCascade::attributeStyle(const CssElement& element,
                                               CssAttributeReport* report) const {
    // Read last first so that, as in one text, earlier attributes lose to later ones.
    QString presentational;
    for (const PresentationalAttribute& entry : kPresentational) {
        const QString value = element.attribute(QLatin1StringView(entry.attribute));
        if (!value.isEmpty()) {
            presentational.prepend(QLatin1StringView(entry.property) + u':' + value + u';');
        }
    }
    CssFilter filter{mask_, report ? &report->dropped : nullptr};
    CssDeclarationBlock hinted;
    CssParser(presentational).parseDeclarations(hinted, CssFilter{mask_, nullptr});
    // An attribute value is no CSS text: "!important" in it makes no declaration important.
    CssDeclarationBlock style;
    mergeDeclarations(style, hinted, kNormal, nullptr);

    const QString text = element.attribute(QLatin1StringView("style"));
    if (!text.isEmpty()) {
        CssParser parser(text, report ? report->styleStart : CssLocation{});
        CssDeclarationBlock declared;
        parser.parseDeclarations(declared, filter);
        mergeBlock(style, declared, nullptr);
        if (report) {
            report->diagnostics = parser.diagnostics();
        }
    }
    return style;
}

CssDeclarationBlock CssCascade::computedStyle(const CssElement& element, QStringView state,
                                              const CssDeclarationBlock* parentStyle) const {
    CssDeclarationBlock style = inheritedStyle(parentStyle);
    CssAncestry ancestry(element, &visited_);
    const auto defaults =
        matching(defaultSheet_, defaultIndex_, ancestry, state, CssMultiPart::NotAllowed);
    const auto document =
        matching(documentSheet_, documentIndex_, ancestry, state, CssMultiPart::Allowed);
    const CssFilter filter{mask_, nullptr};
    const CssDeclarationBlock attributes = attributeStyle(element);
    mergeRules(style, defaultSheet_, defaults, kNormal, nullptr);
    mergeRules(style, defaultSheet_, defaults, kImportant, nullptr);
    mergeRules(style, documentSheet_, document, kNormal, &filter);
    mergeDeclarations(style, attributes, kNormal, &filter);
    mergeRules(style, documentSheet_, document, kImportant, &filter);
    mergeDeclarations(style, attributes, kImportant, &filter);
    const auto mandatory =
        matching(mandatorySheet_, mandatoryIndex_, ancestry, state, CssMultiPart::NotAllowed);
    mergeRules(style, mandatorySheet_, mandatory, kNormal, nullptr);
    mergeRules(style, mandatorySheet_, mandatory, kImportant, nullptr);
    return style;
}
