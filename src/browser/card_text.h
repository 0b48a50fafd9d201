#pragma once

#include <QString>

#include <libxml/tree.h>

class WmlContext;

// The card as plain text for copying: paragraphs on lines of their own, hard-wrapped at
// width columns, tables in columns, lines ended by CR LF.
QString cardPlainText(const xmlNode* card, const WmlContext& context, int width = 80);
