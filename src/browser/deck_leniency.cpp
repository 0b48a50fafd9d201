#include "browser/deck_leniency.h"

#include "core/log_sink.h"
#include "markup/tree_access.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

// The elements of WML and the handsets' nobr, sorted for the binary search.
constexpr std::string_view kWmlElements[] = {
    "a",        "access",   "anchor",  "b",        "big",    "br",     "card",      "do",
    "em",       "fieldset", "go",      "head",     "i",      "img",    "input",     "meta",
    "nobr",     "noop",     "onevent", "optgroup", "option", "p",      "postfield", "pre",
    "prev",     "refresh",  "select",  "setvar",   "small",  "strong", "table",     "td",
    "template", "timer",    "tr",      "u",        "wml"};
static_assert(std::is_sorted(std::begin(kWmlElements), std::end(kWmlElements)));

// HTML leftovers whose content is code, style or an object's parameters, never text to read.
constexpr std::string_view kHiddenElements[] = {"applet",   "area",   "base",  "embed",    "frame",
                                                "frameset", "iframe", "link",  "map",      "object",
                                                "param",    "script", "style", "textarea", "title"};
static_assert(std::is_sorted(std::begin(kHiddenElements), std::end(kHiddenElements)));

template <size_t N>
bool listed(const std::string_view (&names)[N], const xmlChar* name) {
    return std::binary_search(std::begin(names), std::end(names),
                              std::string_view(reinterpret_cast<const char*>(name)));
}

bool hasUpperCase(const xmlChar* name) {
    for (const xmlChar* c = name; *c != 0; ++c) {
        if (*c >= 'A' && *c <= 'Z') {
            return true;
        }
    }
    return false;
}

QString nameText(const xmlChar* name) {
    return QString::fromUtf8(reinterpret_cast<const char*>(name));
}

bool isText(const xmlNode* node) {
    return node != nullptr && node->type == XML_TEXT_NODE;
}

// The node after node in document order, below its subtree when descend is false. Iterative,
// so a deck nested 100 000 deep cannot exhaust the stack.
xmlNode* following(xmlNode* node, bool descend) {
    if (descend && node->type == XML_ELEMENT_NODE && node->children != nullptr) {
        return node->children;
    }
    while (node != nullptr && node->type != XML_DOCUMENT_NODE) {
        if (node->next != nullptr) {
            return node->next;
        }
        node = node->parent;
    }
    return nullptr;
}

class DeckReader {
public:
    // Only the wml root and what it holds: a tree with another root is not a deck.
    void read(xmlDoc* deck) {
        for (xmlNode* root = deck->children; root != nullptr; root = root->next) {
            if (isElementIgnoringCase(root, "wml")) {
                for (xmlNode* node = root; node != nullptr;) {
                    node = visit(node);
                }
                for (xmlNode* card = root->children; card != nullptr; card = card->next) {
                    if (card->type == XML_ELEMENT_NODE &&
                        xmlStrEqual(card->name, BAD_CAST "card")) {
                        wrapLooseContent(card);
                    }
                }
                return;
            }
        }
    }

private:
    // Handles node and answers the next node to visit.
    xmlNode* visit(xmlNode* node) {
        if (node->type != XML_ELEMENT_NODE) {
            return following(node, false);
        }
        QString written;
        if (hasUpperCase(node->name)) {
            written = nameText(node->name);
            lowerName(node);
        }
        if (listed(kWmlElements, node->name)) {
            if (!written.isEmpty()) {
                warnOnce(node, QStringLiteral("Element <%1> is read as <%2>")
                                   .arg(written, nameText(node->name)));
            }
            lowerAttributeNames(node);
            // The head holds only what the browser never shows.
            return following(node, !xmlStrEqual(node->name, BAD_CAST "head"));
        }
        if (listed(kHiddenElements, node->name)) {
            return following(node, false);
        }
        warnOnce(
            node,
            QStringLiteral("Unknown element <%1>: its content is shown").arg(nameText(node->name)));
        return unwrap(node);
    }

    // Text and inline elements written straight into a card (a card holds only paragraphs,
    // do, onevent and timer) were shown by the handsets as a paragraph of their own; each run of
    // them is put into one.
    void wrapLooseContent(xmlNode* card) {
        for (xmlNode* node = card->children; node != nullptr;) {
            if (!isLoose(node) || isBlank(node)) {
                node = node->next;
                continue;
            }
            warnOnce(node, QStringLiteral("Content outside a paragraph is shown as a paragraph"));
            xmlNode* paragraph = xmlNewDocNode(card->doc, nullptr, BAD_CAST "p", nullptr);
            if (paragraph == nullptr) {
                return;
            }
            paragraph->line = node->line;
            xmlAddPrevSibling(node, paragraph);
            while (node != nullptr && isLoose(node)) {
                xmlNode* next = node->next;
                xmlUnlinkNode(node);
                xmlAddChild(paragraph, node);
                node = next;
            }
        }
    }

    static bool isLoose(const xmlNode* node) {
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            return true;
        }
        if (node->type != XML_ELEMENT_NODE) {
            return false;
        }
        for (const char* cardChild : {"p", "pre", "do", "onevent", "timer"}) {
            if (xmlStrEqual(node->name, BAD_CAST cardChild)) {
                return false;
            }
        }
        return true;
    }

    static bool isBlank(const xmlNode* node) {
        return node->type == XML_TEXT_NODE && xmlIsBlankNode(node) != 0;
    }

    void lowerAttributeNames(xmlNode* element) {
        for (xmlAttr* attribute = element->properties; attribute != nullptr;
             attribute = attribute->next) {
            if (hasUpperCase(attribute->name)) {
                const QString written = nameText(attribute->name);
                lowerName(reinterpret_cast<xmlNode*>(attribute));
                warnOnce(element, QStringLiteral("Attribute %1 is read as %2")
                                      .arg(written, nameText(attribute->name)));
            }
        }
    }

    static void lowerName(xmlNode* node) {
        const QByteArray lowered = QByteArray(reinterpret_cast<const char*>(node->name)).toLower();
        xmlNodeSetName(node, reinterpret_cast<const xmlChar*>(lowered.constData()));
    }

    // Puts the element's children in its place and frees it; text that meets text on either
    // side becomes one text, as if the element had never been written. Answers where the walk
    // goes on: the first of the moved children.
    static xmlNode* unwrap(xmlNode* element) {
        xmlNode* parent = element->parent;
        xmlNode* before = element->prev;
        xmlNode* after = element->next;
        xmlNode* first = element->children;
        xmlNode* last = element->last;
        element->children = nullptr;
        element->last = nullptr;
        xmlUnlinkNode(element);
        xmlFreeNode(element);
        if (first == nullptr) {
            if (isText(before) && isText(after)) {
                xmlTextMerge(before, after);
                return before;
            }
            if (after != nullptr) {
                return after;
            }
            return before != nullptr ? following(before, false) : following(parent, false);
        }
        for (xmlNode* child = first; child != nullptr; child = child->next) {
            child->parent = parent;
        }
        first->prev = before;
        last->next = after;
        (before != nullptr ? before->next : parent->children) = first;
        (after != nullptr ? after->prev : parent->last) = last;
        xmlNode* resume = first;
        if (isText(before) && isText(first)) {
            xmlTextMerge(before, first);
            last = last == first ? before : last;
            resume = before;
        }
        if (isText(last) && isText(after)) {
            xmlTextMerge(last, after);
        }
        return resume;
    }

    void warnOnce(const xmlNode* node, const QString& text) {
        if (!warned_.contains(text)) {
            warned_.insert(text);
            logSink().addSourceMessage(int(xmlGetLineNo(node)), text, kLogTagYellow);
        }
    }

    QSet<QString> warned_;
};

}  // namespace

void readDeckLeniently(xmlDoc* deck) {
    if (deck != nullptr) {
        DeckReader().read(deck);
    }
}
