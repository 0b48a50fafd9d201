/*
 * Reads the libxml2 tree: element name tests, checks of the document's top level, element search,
 * attributes and text. Searches and text collection share nextInWalk, a loop-based depth-first
 * walk, and every string read from the tree is taken as UTF-8.
 */
#include "markup/tree_access.h"

#include <cstring>
#include <memory>

namespace {

const char* nameOf(const xmlNode* node) {
    return reinterpret_cast<const char*>(node->name);
}

using NameTest = bool (*)(const xmlNode*, const char*);

// Only the document's direct children are tested, not anything below them; a null document has
// none.
bool hasTopLevelElement(const xmlDoc* document, const char* name, NameTest named) {
    if (!document) {
        return false;
    }
    for (const xmlNode* node = document->children; node; node = node->next) {
        if (named(node, name)) {
            return true;
        }
    }
    return false;
}

// The next node of a depth-first walk below root that enters element children only when
// descend says so. Iterative, so a hostile document nested 100 000 deep cannot exhaust the
// stack.
const xmlNode* nextInWalk(const xmlNode* node, const xmlNode* root, bool descend) {
    if (descend && node->type == XML_ELEMENT_NODE && node->children) {
        return node->children;
    }
    // Climbs until an ancestor has a next sibling, stopping at root, so the walk never leaves
    // root's subtree. Example: root R, child A, grandchild B; from B, A has no sibling and the
    // climb reaches R, giving nullptr.
    while (node != root) {
        if (node->next) {
            return node->next;
        }
        node = node->parent;
    }
    return nullptr;
}

// xmlGetProp returns a copy that the caller must release with xmlFree.
struct XmlCharDeleter {
    void operator()(xmlChar* text) const { xmlFree(text); }
};

}  // namespace

// Case-sensitive, and false for any null argument.
bool isElement(const xmlNode* node, const char* name) {
    return node && node->type == XML_ELEMENT_NODE && node->name && name &&
           std::strcmp(nameOf(node), name) == 0;
}

bool isElementIgnoringCase(const xmlNode* node, const char* name) {
    return node && node->type == XML_ELEMENT_NODE && node->name && name &&
           xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// Only the four ASCII blanks count as blank; empty content gives false.
bool isNonBlankText(const xmlNode* node) {
    if (!node || node->type != XML_TEXT_NODE || !node->content) {
        return false;
    }
    for (const xmlChar* c = node->content; *c; ++c) {
        if (*c != ' ' && *c != '\t' && *c != '\n' && *c != '\r') {
            return true;
        }
    }
    return false;
}

bool isInlineFormatting(const xmlNode* node) {
    for (const char* name : {"b", "i", "u", "big", "small", "em", "strong"}) {
        if (isElement(node, name)) {
            return true;
        }
    }
    return false;
}

bool hasWmlRoot(const xmlDoc* document) {
    // A deck written in upper case is still a deck: the WML browser lowers its names.
    return hasTopLevelElement(document, "wml", isElementIgnoringCase);
}

bool hasHtmlRoot(const xmlDoc* document) {
    return hasTopLevelElement(document, "html", isElement);
}

// Shallow tests only node's children; Deep returns the first match in document order. Node itself
// is never tested.
xmlNode* findElement(const xmlNode* node, const char* name, Search search) {
    if (!node || !node->children) {
        return nullptr;
    }
    const bool deep = search == Search::Deep;
    for (const xmlNode* cur = node->children; cur; cur = nextInWalk(cur, node, deep)) {
        if (isElement(cur, name)) {
            return const_cast<xmlNode*>(cur);
        }
    }
    return nullptr;
}

QString getAttribute(const xmlNode* node, const char* name) {
    if (!node || node->type != XML_ELEMENT_NODE || !name) {
        return {};
    }
    const std::unique_ptr<xmlChar, XmlCharDeleter> value(
        xmlGetProp(node, reinterpret_cast<const xmlChar*>(name)));
    return value ? QString::fromUtf8(reinterpret_cast<const char*>(value.get())) : QString();
}

bool hasAttribute(const xmlNode* node, const char* name) {
    return node && node->type == XML_ELEMENT_NODE && name &&
           xmlHasProp(node, reinterpret_cast<const xmlChar*>(name)) != nullptr;
}

// Text and CDATA nodes are always taken, and comments with kTextOfComments. Without
// kTextOfElements only direct children count: "<p>a<b>c</b>d</p>" gives "ad", or "acd" with it.
QString textContent(const xmlNode* node, int flags) {
    if (!node || !node->children) {
        return {};
    }
    const bool descend = flags & kTextOfElements;
    QByteArray text;
    for (const xmlNode* cur = node->children; cur; cur = nextInWalk(cur, node, descend)) {
        const bool wanted = cur->type == XML_TEXT_NODE || cur->type == XML_CDATA_SECTION_NODE ||
                            (cur->type == XML_COMMENT_NODE && (flags & kTextOfComments));
        if (wanted && cur->content) {
            text.append(reinterpret_cast<const char*>(cur->content));
        }
    }
    return QString::fromUtf8(text);
}
