#pragma once

#include "css/css_diagnostics.h"
#include "css/css_style_sheet.h"

#include <span>
#include <vector>

// Builds one member of a selector group from its tokens (up to its ',' or '{'): compound
// selectors of an element name or '*', classes, pseudo-classes, attribute conditions and an id,
// joined by white space (descendant) or '>' (child). Anything else is reported as an unexpected
// token and gives a selector without parts.
CssSelector buildCssSelector(std::span<const CssToken> tokens,
                             std::vector<CssDiagnostic>& diagnostics);

// The selector's weight in the cascade: ids count 10000, classes, attribute conditions and
// pseudo-classes 100, element names 1; '*' counts nothing.
int cssSpecificity(const CssSelector& selector);
