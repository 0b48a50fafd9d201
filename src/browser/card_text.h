#pragma once

#include <QString>

#include <libxml/tree.h>

class WmlContext;

// An option's label: its text, substituted, with white space collapsed.
QString optionLabel(const xmlNode* option, const WmlContext& context);

// The card as plain text for copying: paragraphs on lines of their own, hard-wrapped at
// width columns, lines ended by CR LF. Tables show the cells the screen shows, in as many
// columns (columnsFromRows as the device's table mode says). Form controls show what their
// variables hold: an input its value (stars for a password), a select the labels of the
// options chosen, each in brackets.
QString cardPlainText(const xmlNode* card, const WmlContext& context, bool columnsFromRows,
                      int width = 80);
