#pragma once

#include "css/css_diagnostics.h"
#include "css/css_feature_mask.h"
#include "css/css_style_sheet.h"

#include <span>
#include <vector>

// Parses the inside of one declaration block (or a whole style attribute) into block: each
// "name: value value ...;" is checked value by value and stored through filter. Problems are
// appended to diagnostics; a damaged declaration is skipped up to the next ';'.
void parseCssDeclarations(std::span<const CssToken> tokens, CssDeclarationBlock& block,
                          const CssFilter& filter, std::vector<CssDiagnostic>& diagnostics);

// A length in pixels or ems, with its fraction.
struct CssLength {
    double amount = 0;
    bool inEms = false;
};
// A dimension's number as a length: em and ex (half an em) in ems; pc, in, cm and mm
// converted to pixels; other units taken as pixels.
CssLength cssDimension(float value, QStringView text);
