#pragma once

#include "css/css_token.h"

#include <vector>

// Every token of a style sheet's text in order, white space and comments included; the last
// token is End. start is where the text's first character sits (for a sheet inside a document).
std::vector<CssToken> tokenizeCss(const QString& text, CssLocation start = {});

// The address inside a url(...) text: quotes and surrounding white space removed.
QString cssUrlAddress(const QString& uriText);
