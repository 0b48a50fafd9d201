#include "xhtml_browser/xhtml_elements.h"

#include "markup/tree_access.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

const char* const kHidden[] = {"script", "style",  "head",   "title",    "meta",    "link",
                               "input",  "select", "option", "optgroup", "textarea"};
const char* const kBlocks[] = {"body", "p",     "h1",      "h2",         "h3",     "h4", "h5",
                               "h6",   "div",   "address", "blockquote", "dl",     "dt", "dd",
                               "ul",   "ol",    "center",  "pre",        "table",  "tr", "td",
                               "th",   "tbody", "thead",   "tfoot",      "caption"};

using NameCompare = int (*)(const char*, const char*);

template <std::size_t N>
bool nameIn(const xmlNode* element, const char* const (&names)[N],
            NameCompare compare = std::strcmp) {
    if (element == nullptr || element->type != XML_ELEMENT_NODE) {
        return false;
    }
    const char* name = reinterpret_cast<const char*>(element->name);
    return std::any_of(std::begin(names), std::end(names),
                       [&](const char* candidate) { return compare(name, candidate) == 0; });
}

}  // namespace

bool isHiddenXhtmlElement(const xmlNode* element) {
    // In any case: pages written for HTML browsers spell <SCRIPT> in capitals, and a handset
    // never shows a script's code as text, even where XML makes it another element.
    return nameIn(element, kHidden, qstricmp);
}

bool isBlockXhtmlElement(const xmlNode* element) {
    return nameIn(element, kBlocks);
}

bool isXTableCell(const xmlNode* element) {
    return isElement(element, "td") || isElement(element, "th");
}

bool isTextXhtmlNode(const xmlNode* node) {
    return node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE;
}

QString collapseXhtmlWhiteSpace(const QString& text) {
    QString out;
    out.reserve(text.size());
    bool blank = false;
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f') {
            if (!blank) {
                out += u' ';
            }
            blank = true;
        } else {
            out += c;
            blank = false;
        }
    }
    return out;
}
