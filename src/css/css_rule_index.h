#pragma once

#include "css/css_selector_match.h"
#include "css/css_style_sheet.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

// The selectors of one sheet filed by their rightmost simple selector (its id, else its class,
// else its first class, else its element name), so that an element is tested only against the
// selectors that can match it. Gives exactly the rules cssMatchingRules gives, in the same order.
class CssRuleIndex {
public:
    // Files the selectors added since the last update; starts again when the sheet was emptied
    // or is another sheet.
    void update(const CssStyleSheet& sheet);

    // The sheet must be the one last given to update.
    std::vector<CssMatchedRule> matchingRules(const CssStyleSheet& sheet, CssAncestry& ancestry,
                                              QStringView state, CssMultiPart multiPart) const;

private:
    void file(const CssSelector& selector, int index);
    static void append(const QHash<QString, std::vector<int>>& bucket, const QString& key,
                       std::vector<int>& candidates);

    QHash<QString, std::vector<int>> byId_;
    QHash<QString, std::vector<int>> byClass_;
    QHash<QString, std::vector<int>> byElement_;
    std::vector<int> others_;  // selectors whose rightmost part names no id, class or element
    const CssStyleSheet* sheet_ = nullptr;
    std::uint64_t generation_ = 0;
    std::size_t filed_ = 0;
};
