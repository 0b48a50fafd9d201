#pragma once

#include "css/css_style_sheet.h"

#include <QString>

// Text forms for tests and debugging: one declaration per line as
// "name: Kind number 'text'" (colours in hexadecimal), and a sheet as its selectors in order,
// each followed by its block indented.
QString dumpCssDeclaration(const CssDeclaration& declaration);
QString dumpCssBlock(const CssDeclarationBlock& block, const QString& indent = {});
QString dumpCssSelector(const CssSelector& selector);
QString dumpCssSheet(const CssStyleSheet& sheet);
