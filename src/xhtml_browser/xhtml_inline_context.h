#pragma once

#include "xhtml_browser/xhtml_box_builder.h"

// The inline formatting context: the style text takes and the link it belongs to.
struct XhtmlBoxBuilder::Inline {
    const xmlNode* element = nullptr;
    const CssDeclarationBlock* style = nullptr;
    const XhtmlFont* font = nullptr;
    // The background colour of the innermost inline element that has one: its text lies on it.
    const CssDeclaration* background = nullptr;
    int link = -1;
    int whiteSpace = 0;
    int verticalAlign = 48;
};
