#pragma once

#include "css/css_token.h"

#include <QLatin1StringView>
#include <QString>

#include <optional>
#include <unordered_map>
#include <vector>

#include <libxml/tree.h>

// Where a page's elements stand in the text it was parsed from, for messages that point into
// the page: the parsed tree keeps a line per element, not where its attributes are. The start
// tags of the text are paired with the tree's elements in document order, as far as their names
// agree; a tree the parser had to repair is paired up to where it departs from the text.
class XhtmlSourcePlaces {
public:
    XhtmlSourcePlaces(QString text, const xmlDoc* document);

    // Where the value of element's attribute begins, just after its quote.
    std::optional<CssLocation> attributeValue(const xmlNode* element, QLatin1StringView name) const;
    // Where element's content begins, just after its start tag.
    std::optional<CssLocation> content(const xmlNode* element) const;

private:
    // The index of the start tag's '>' (the text's size when unclosed); calls attribute with
    // each attribute's name and the index of its value's first character.
    template <typename Attribute>
    qsizetype readStartTag(qsizetype open, Attribute attribute) const;
    CssLocation locate(qsizetype index) const;

    QString text_;
    std::vector<qsizetype> lineStarts_;
    std::unordered_map<const xmlNode*, qsizetype> startTags_;  // index of each element's '<'
};
