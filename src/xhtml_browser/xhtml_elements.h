#pragma once

#include <QString>

#include <libxml/tree.h>

// Elements whose content the page never shows as text (scripts, style, head parts, form
// controls whose content is their own business).
bool isHiddenXhtmlElement(const xmlNode* element);
// Elements that make a block of their own: paragraphs, headings, lists, divisions, pre, and
// the parts of a table, which stack as blocks outside a table.
bool isBlockXhtmlElement(const xmlNode* element);
bool isXTableCell(const xmlNode* element);  // td, th
bool isTextXhtmlNode(const xmlNode* node);
// Runs of blanks, tabs and line breaks become single blanks; other spaces (no-break) stay.
QString collapseXhtmlWhiteSpace(const QString& text);

// Visits the text nodes and br elements below element in document order, without recursion,
// leaving out hidden elements: the walk for content nested too deeply to lay out in steps.
template <typename Visit>
void walkXhtmlTextFlat(const xmlNode* element, Visit visit) {
    const xmlNode* node = element;
    while (node != nullptr) {
        if (node != element && (isTextXhtmlNode(node) || node->type == XML_ELEMENT_NODE)) {
            visit(node);
        }
        const bool descend = node->type == XML_ELEMENT_NODE && node->children != nullptr &&
                             (node == element || !isHiddenXhtmlElement(node));
        if (descend) {
            node = node->children;
            continue;
        }
        while (node != element && node->next == nullptr) {
            node = node->parent;
        }
        node = node == element ? nullptr : node->next;
    }
}
