#pragma once

#include <QString>

#include <libxml/tree.h>

class WmlContext;

// The card as plain text for copying: paragraphs on lines of their own, hard-wrapped at
// width columns, tables in columns, lines ended by CR LF.
// An option's label: its text, substituted, with white space collapsed.
QString optionLabel(const xmlNode* option, const WmlContext& context);

// Form controls show what their variables hold: an input its value (stars for a password), a
// select the labels of the options chosen, each in brackets.
QString cardPlainText(const xmlNode* card, const WmlContext& context, int width = 80);
