#pragma once

#include "css/css_diagnostic_code.h"
#include "css/css_feature_mask.h"
#include "css/css_style_sheet.h"

#include <QString>

// One declaration as the parser read it, before the property table has judged it.
struct CssRawDeclaration {
    QString property;
    QString text;
    CssValueKind kind = CssValueKind::None;
    int number = 0;
    // How many values of the same declaration came before this one.
    int valueCount = 0;
    CssLocation where;  // of the property name
    float exact = 0;
    bool inEms = false;
    bool important = false;
};

// Validates a declaration against the property table and its keywords, resolves shorthands
// and stores the result into block through filter. Returns Success, InvalidProperty,
// InvalidValue or TooManyValues; nothing is stored on failure.
CssDiagnosticCode checkDeclaration(CssDeclarationBlock& block, const CssRawDeclaration& raw,
                                   const CssFilter& filter);
