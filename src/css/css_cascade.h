#pragma once

#include "css/css_diagnostics.h"
#include "css/css_element.h"
#include "css/css_feature_mask.h"
#include "css/css_rule_index.h"
#include "css/css_selector_match.h"
#include "css/css_style_sheet.h"

#include <QStringView>

#include <vector>

// Where attributeStyle reports the problems of an element's style attribute, for the messages
// view: styleStart is where the attribute's value begins in the document.
struct CssAttributeReport {
    CssLocation styleStart;
    std::vector<CssDiagnostic> diagnostics;
    std::vector<CssDroppedDeclaration> dropped;
};

// Combines the device's default sheet, the document's sheets, an element's attributes and the
// device's mandatory sheet into the element's computed style as CSS 2.1 orders them, weakest
// first: the default sheet (the user agent's: its important declarations over its normal
// ones), the page's normal declarations (sheets, then attributes), the page's important ones
// (sheets, then the style attribute), and the mandatory sheet, which stands for the user's
// important declarations and so outweighs everything. The sheets belong to the caller and may
// grow between calls; the feature mask is the device's. A computed style holds no important
// marks: importance only decides what wins.
class CssCascade {
public:
    CssCascade(const CssStyleSheet& defaultSheet, const CssStyleSheet& documentSheet,
               const CssStyleSheet& mandatorySheet)
        : defaultSheet_(defaultSheet),
          documentSheet_(documentSheet),
          mandatorySheet_(mandatorySheet) {}

    void setFeatureMask(CssFeatureMask mask) { mask_ = mask; }
    CssFeatureMask featureMask() const { return mask_; }
    // Tells :link from :visited; without a test no link is visited.
    void setVisitedTest(CssVisitedTest test) { visited_ = std::move(test); }

    // The whole computed style: the inherited properties of parentStyle (when given), then
    // every level of the cascade.
    CssDeclarationBlock computedStyle(const CssElement& element, QStringView state,
                                      const CssDeclarationBlock* parentStyle) const;

    // The presentational attributes align, width, height, border, valign and bgcolor, then the
    // style attribute, whose declarations win and keep their importance.
    CssDeclarationBlock attributeStyle(const CssElement& element,
                                       CssAttributeReport* report = nullptr) const;

private:
    std::vector<CssMatchedRule> matching(const CssStyleSheet& sheet, CssRuleIndex& index,
                                         CssAncestry& ancestry, QStringView state,
                                         CssMultiPart multiPart) const;
    // Stores the important declarations of the rules' blocks, or the normal ones, in the
    // rules' order.
    static void mergeRules(CssDeclarationBlock& style, const CssStyleSheet& sheet,
                           const std::vector<CssMatchedRule>& rules, bool important,
                           const CssFilter* filter);
    CssDeclarationBlock inheritedStyle(const CssDeclarationBlock* parentStyle) const;

    const CssStyleSheet& defaultSheet_;
    const CssStyleSheet& documentSheet_;
    const CssStyleSheet& mandatorySheet_;
    CssFeatureMask mask_;
    CssVisitedTest visited_;
    // Refreshed on use; the sheets only grow between resets.
    mutable CssRuleIndex defaultIndex_;
    mutable CssRuleIndex documentIndex_;
    mutable CssRuleIndex mandatoryIndex_;
};

// Font and text properties an element takes from its parent.
bool isInheritedCssProperty(CssProperty property);
