#pragma once

#include "css/css_diagnostics.h"
#include "css/css_element.h"
#include "css/css_feature_mask.h"
#include "css/css_rule_index.h"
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
// device's mandatory sheet into the element's computed style, in that order of strength. The
// sheets belong to the caller and may grow between calls; the feature mask is the device's.
class CssCascade {
public:
    CssCascade(const CssStyleSheet& defaultSheet, const CssStyleSheet& documentSheet,
               const CssStyleSheet& mandatorySheet)
        : defaultSheet_(defaultSheet),
          documentSheet_(documentSheet),
          mandatorySheet_(mandatorySheet) {}

    void setFeatureMask(CssFeatureMask mask) { mask_ = mask; }
    CssFeatureMask featureMask() const { return mask_; }

    // The whole computed style: styleFor, then attributeStyle, then mandatoryStyleFor.
    CssDeclarationBlock computedStyle(const CssElement& element, QStringView state,
                                      const CssDeclarationBlock* parentStyle) const;

    // The inherited font and text properties of parentStyle (when given), then the matching
    // rules of the default sheet (single-part selectors only) and of the document sheet.
    CssDeclarationBlock styleFor(const CssElement& element, QStringView state,
                                 const CssDeclarationBlock* parentStyle) const;
    // The matching rules of the mandatory sheet (single-part selectors only).
    CssDeclarationBlock mandatoryStyleFor(const CssElement& element, QStringView state) const;
    // The presentational attributes align, width, height, border, valign and bgcolor, then the
    // style attribute, whose declarations win.
    CssDeclarationBlock attributeStyle(const CssElement& element,
                                       CssAttributeReport* report = nullptr) const;

private:
    void mergeMatching(CssDeclarationBlock& style, const CssStyleSheet& sheet, CssRuleIndex& index,
                       CssAncestry& ancestry, QStringView state, CssMultiPart multiPart,
                       const CssFilter* filter) const;

    const CssStyleSheet& defaultSheet_;
    const CssStyleSheet& documentSheet_;
    const CssStyleSheet& mandatorySheet_;
    CssFeatureMask mask_;
    // Refreshed on use; the sheets only grow between resets.
    mutable CssRuleIndex defaultIndex_;
    mutable CssRuleIndex documentIndex_;
    mutable CssRuleIndex mandatoryIndex_;
};

// Font and text properties an element takes from its parent.
bool isInheritedCssProperty(CssProperty property);
