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

void CssCascade::mergeMatching(CssDeclarationBlock& style, const CssStyleSheet& sheet,
                               CssRuleIndex& index, CssAncestry& ancestry, QStringView state,
                               CssMultiPart multiPart, const CssFilter* filter) const {
    index.update(sheet);
    for (const CssMatchedRule& rule : index.matchingRules(sheet, ancestry, state, multiPart)) {
        mergeBlock(style, sheet.blockOf(sheet.selectors()[static_cast<std::size_t>(rule.selector)]),
                   filter);
    }
}

CssDeclarationBlock CssCascade::styleFor(const CssElement& element, QStringView state,
                                         const CssDeclarationBlock* parentStyle) const {
    CssDeclarationBlock style;
    if (parentStyle) {
        for (const CssDeclaration& declaration : parentStyle->declarations()) {
            if (isInheritedCssProperty(declaration.property)) {
                style.store(declaration);
            }
        }
    }
    CssAncestry ancestry(element);
    mergeMatching(style, defaultSheet_, defaultIndex_, ancestry, state, CssMultiPart::NotAllowed,
                  nullptr);
    const CssFilter filter{mask_, nullptr};
    mergeMatching(style, documentSheet_, documentIndex_, ancestry, state, CssMultiPart::Allowed,
                  &filter);
    return style;
}

CssDeclarationBlock CssCascade::mandatoryStyleFor(const CssElement& element,
                                                  QStringView state) const {
    CssDeclarationBlock style;
    CssAncestry ancestry(element);
    mergeMatching(style, mandatorySheet_, mandatoryIndex_, ancestry, state,
                  CssMultiPart::NotAllowed, nullptr);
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
    CssDeclarationBlock style;
    CssParser(presentational).parseDeclarations(style, CssFilter{mask_, nullptr});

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
    CssDeclarationBlock style = styleFor(element, state, parentStyle);
    const CssFilter filter{mask_, nullptr};
    mergeBlock(style, attributeStyle(element), &filter);
    mergeBlock(style, mandatoryStyleFor(element, state), nullptr);
    return style;
}
