#pragma once

#include <libxml/tree.h>

// Elements whose content the page never shows as text (scripts, style, head parts, form
// controls whose content is their own business).
bool isHiddenXhtmlElement(const xmlNode* element);
// Elements that make a block of their own: paragraphs, headings, lists, divisions, pre, and
// for now the parts of a table, whose cells stack one below the other.
bool isBlockXhtmlElement(const xmlNode* element);
bool isTextXhtmlNode(const xmlNode* node);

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
