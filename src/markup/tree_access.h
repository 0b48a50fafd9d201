#pragma once

#include <libxml/tree.h>

#include <QString>

// Reading the parser's tree. Names are compared byte by byte as the parser stored them (the
// HTML parser lowers element names, the XML parser keeps them). The tree holds UTF-8 whatever
// the document's encoding (the pipeline converts the text before parsing), so text and
// attribute values are decoded as UTF-8. Nodes are valid until the next parse.

// Flags of textContent.
enum TextContentFlag : int {
    kTextOfElements = 1,  // descend into element children
    kTextOfComments = 2,  // include comment content
};

enum class Search { Children, Deep };

bool isElement(const xmlNode* node, const char* name);
// For pages written in upper case, before anything has lowered their names.
bool isElementIgnoringCase(const xmlNode* node, const char* name);
// A text node with at least one character other than tab, line feed, carriage return, blank.
bool isNonBlankText(const xmlNode* node);
// b, i, u, big, small, em, strong.
bool isInlineFormatting(const xmlNode* node);
// In any case: the WML browser reads an upper-case deck after lowering its names.
bool hasWmlRoot(const xmlDoc* document);
bool hasHtmlRoot(const xmlDoc* document);
// The first element child with that name; Deep searches descendants in document order.
xmlNode* findElement(const xmlNode* node, const char* name, Search search = Search::Children);
// The value, or the empty text when absent.
QString getAttribute(const xmlNode* node, const char* name);
// True also for an attribute present with an empty value.
bool hasAttribute(const xmlNode* node, const char* name);
// The node's text and CDATA children in order, plus element children's text and comments as the
// flags ask.
QString textContent(const xmlNode* node, int flags = 0);
