/*
 * Finds where each element of a parsed XHTML tree starts in the page's text, so that messages can
 * give a line and column inside a style element or an attribute value. The constructor records the
 * index of every line start, then walks the text's '<' signs alongside the tree's elements in
 * document order, skipping comments, CDATA sections, processing instructions and declarations. It
 * pairs each start tag with the next element while their local names agree, ignoring case. Each
 * query rescans the stored tag with readStartTag, and locate turns a text index into a line and
 * column.
 */
#include "xhtml_browser/xhtml_source_places.h"

#include <algorithm>

namespace {

// Characters read as part of a tag or attribute name; ':' lets a prefixed name such as "x:p" read
// as one name.
bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':' || c == u'.';
}

// The page's elements in document order, walked without recursion: pages nest deeply.
std::vector<const xmlNode*> elementsInOrder(const xmlNode* root) {
    std::vector<const xmlNode*> elements;
    // Pre-order walk: go to an element's first child, otherwise to the next sibling, climbing
    // through parents until one has a sibling; it stops on climbing back to root, so root's own
    // siblings are never visited, and a null root gives an empty list.
    for (const xmlNode* node = root; node != nullptr;) {
        if (node->type == XML_ELEMENT_NODE) {
            elements.push_back(node);
        }
        // Only elements are descended into; any other node is passed over without visiting
        // children it may have.
        if (node->type == XML_ELEMENT_NODE && node->children != nullptr) {
            node = node->children;
            continue;
        }
        while (node != nullptr && node != root && node->next == nullptr) {
            node = node->parent;
        }
        // Null ends the loop once the climb has reached root or run off the top of the tree.
        node = node == nullptr || node == root ? nullptr : node->next;
    }
    return elements;
}

}  // namespace

XhtmlSourcePlaces::XhtmlSourcePlaces(QString text, const xmlDoc* document)
    : text_(std::move(text)) {
    // lineStarts_[k] is where line k + 1 begins; the leading 0 keeps the list non-empty for
    // locate. For "ab\ncd" it holds {0, 3}.
    lineStarts_.push_back(0);
    for (qsizetype i = 0; i < text_.size(); ++i) {
        if (text_[i] == u'\n') {
            lineStarts_.push_back(i + 1);
        }
    }
    // A null document gives no elements, so the scan below does not run and every query returns
    // nullopt.
    const std::vector<const xmlNode*> elements =
        elementsInOrder(document != nullptr ? xmlDocGetRootElement(document) : nullptr);
    // The index just past the next end, or the text's size when there is none, which ends the scan
    // because no '<' is found from there.
    const auto skipPast = [&](qsizetype from, QLatin1StringView end) {
        const qsizetype found = text_.indexOf(end, from);
        return found < 0 ? text_.size() : found + end.size();
    };
    // next indexes the tree element still waiting for its tag; the scan stops when all are paired
    // or no '<' is left.
    std::size_t next = 0;
    for (qsizetype i = text_.indexOf(u'<'); i >= 0 && next < elements.size();
         i = text_.indexOf(u'<', i)) {
        const QStringView rest = QStringView(text_).mid(i);
        if (rest.startsWith(u"<!--")) {
            // Searching from i + 4 keeps "<!-->" from closing on its own dashes.
            i = skipPast(i + 4, QLatin1StringView("-->"));
        } else if (rest.startsWith(u"<![CDATA[")) {
            i = skipPast(i, QLatin1StringView("]]>"));
        } else if (rest.startsWith(u"<?")) {
            i = skipPast(i, QLatin1StringView("?>"));
        } else if (rest.startsWith(u"<!")) {
            // A document type's internal subset may hold '>' of its own.
            const qsizetype close = text_.indexOf(u'>', i);
            // A '[' before the first '>' is taken as an internal subset: the scan skips past the
            // next ']' and then the next '>'.
            const qsizetype subset = text_.indexOf(u'[', i);
            i = subset >= 0 && (close < 0 || subset < close)
                    ? skipPast(skipPast(subset, QLatin1StringView("]")), QLatin1StringView(">"))
                    : skipPast(i, QLatin1StringView(">"));
        } else if (rest.size() > 1 && isNameChar(rest[1]) && rest[1] != u':') {
            // A '<' followed by a name character other than ':' opens a start tag, whose name runs
            // to the first non-name character.
            qsizetype end = i + 1;
            while (end < text_.size() && isNameChar(text_[end])) {
                ++end;
            }
            const QStringView name = QStringView(text_).mid(i + 1, end - i - 1);
            // Only the part after the last ':' is compared, so "x:p" matches an element named "p";
            // without a colon lastIndexOf gives -1 and the whole name is kept.
            const QStringView local = name.mid(name.lastIndexOf(u':') + 1);
            const QString expected =
                QString::fromUtf8(reinterpret_cast<const char*>(elements[next]->name));
            // One mismatch ends all pairing: later elements get no stored tag.
            if (local.compare(expected, Qt::CaseInsensitive) != 0) {
                break;  // the tree departs from the text here
            }
            startTags_.emplace(elements[next++], i);
            // The scan resumes after the tag's '>', so a '<' inside a quoted value is not read as
            // a tag.
            i = readStartTag(i, [](QStringView, qsizetype) {}) + 1;
        } else {
            ++i;  // an end tag, or a '<' the parser took for text
        }
    }
}

template <typename Attribute>
qsizetype XhtmlSourcePlaces::readStartTag(qsizetype open, Attribute attribute) const {
    const auto skip = [&](qsizetype i, bool (*accept)(QChar)) {
        while (i < text_.size() && accept(text_[i])) {
            ++i;
        }
        return i;
    };
    const auto isBlank = [](QChar c) { return c.isSpace(); };
    // The scan begins after the element name; characters that are neither name characters nor '>'
    // are stepped over, such as blanks and the '/' of an empty-element tag.
    qsizetype i = skip(open + 1, isNameChar);
    while (i < text_.size() && text_[i] != u'>') {
        if (!isNameChar(text_[i])) {
            ++i;
            continue;
        }
        const qsizetype nameEnd = skip(i, isNameChar);
        const QStringView name = QStringView(text_).mid(i, nameEnd - i);
        i = skip(nameEnd, isBlank);
        // A name without '=' is an attribute without value: attribute is not called for it.
        if (i >= text_.size() || text_[i] != u'=') {
            continue;
        }
        i = skip(i + 1, isBlank);
        if (i < text_.size() && (text_[i] == u'"' || text_[i] == u'\'')) {
            // The value starts after the quote and ends at the next quote of the same kind; a '>'
            // inside it does not end the tag, and an unclosed value runs to the end of the text.
            attribute(name, i + 1);
            const qsizetype close = text_.indexOf(text_[i], i + 1);
            i = close < 0 ? text_.size() : close + 1;
        } else {
            // An unquoted value starts here and ends at a blank or '>'.
            attribute(name, i);
            i = skip(i, [](QChar c) { return !c.isSpace() && c != u'>'; });
        }
    }
    return i;
}

CssLocation XhtmlSourcePlaces::locate(qsizetype index) const {
    const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), index);
    const auto line = after - lineStarts_.begin();
    return CssLocation{static_cast<std::uint32_t>(index), static_cast<int>(line),
                       static_cast<int>(index - *(after - 1)) + 1};
}

std::optional<CssLocation> XhtmlSourcePlaces::attributeValue(const xmlNode* element,
                                                             QLatin1StringView name) const {
    const auto tag = startTags_.find(element);
    if (tag == startTags_.end()) {
        return std::nullopt;
    }
    // Only the first attribute whose written name equals name exactly, case and prefix included,
    // is used.
    std::optional<qsizetype> value;
    readStartTag(tag->second, [&](QStringView written, qsizetype at) {
        if (!value && written == name) {
            value = at;
        }
    });
    return value ? std::optional(locate(*value)) : std::nullopt;
}

std::optional<CssLocation> XhtmlSourcePlaces::content(const xmlNode* element) const {
    const auto tag = startTags_.find(element);
    if (tag == startTags_.end()) {
        return std::nullopt;
    }
    const qsizetype close = readStartTag(tag->second, [](QStringView, qsizetype) {});
    // Without a closing '>' there is no content place; otherwise content begins just after it,
    // which may be the end of the text.
    return close < text_.size() ? std::optional(locate(close + 1)) : std::nullopt;
}
