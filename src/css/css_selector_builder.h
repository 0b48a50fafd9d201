#pragma once

#include "css/css_diagnostics.h"
#include "css/css_style_sheet.h"

#include <span>
#include <vector>

// Builds one member of a selector group from its tokens (up to its ',' or '{'). Only element
// names, one class, one pseudo-class, an id, '*' and white space between parts are understood;
// anything else is reported as an unexpected token.
CssSelector buildCssSelector(std::span<const CssToken> tokens,
                             std::vector<CssDiagnostic>& diagnostics);
