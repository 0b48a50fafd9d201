#pragma once

#include "css/css_element.h"
#include "css/css_style_sheet.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <vector>

// Whether a link's address (its href as written) is one the user has been to.
using CssVisitedTest = std::function<bool(const QString& href)>;

// What compound selectors compare, read once per element; other attributes are read from the
// element when a selector asks for them.
struct CssMatchSubject {
    QString name;
    QString classes;  // the class attribute as written: a list separated by white space
    QString id;
    bool firstChild = false;
    const CssElement* element = nullptr;

    static CssMatchSubject of(const CssElement& element);
    // Whether name is one of the classes, compared without regard to case.
    bool hasClass(QStringView name) const;
};

// Calls take with each class of a class attribute, in order.
template <typename Take>
void forEachCssClass(QStringView classes, Take take) {
    qsizetype start = -1;
    for (qsizetype i = 0; i <= classes.size(); ++i) {
        const bool space = i == classes.size() || classes[i].isSpace();
        if (space && start >= 0) {
            take(classes.sliced(start, i - start));
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
}

// An element and its ancestors, read from the tree only as far as a selector needs them. Links
// are told visited by visited; without one none is.
class CssAncestry {
public:
    explicit CssAncestry(const CssElement& element, const CssVisitedTest* visited = nullptr);

    // The element (depth 0) or one of its ancestors; null above the top.
    const CssMatchSubject* at(std::size_t depth);
    const CssMatchSubject& subject() { return *at(0); }
    bool isVisited(const QString& href) const { return visited_ && *visited_ && (*visited_)(href); }

private:
    const CssElement& element_;
    const CssVisitedTest* visited_;
    std::vector<std::unique_ptr<CssElement>> ancestors_;
    std::vector<CssMatchSubject> subjects_;
    bool reachedTop_ = false;
};

enum class CssMultiPart { Allowed, NotAllowed };

// Whether selector matches the element of ancestry shown in state ("", "selected", or
// "active" for the selected item while OK is held down on it): its rightmost compound selector
// matches the element and each one to the left an ancestor, the parent for '>' and any ancestor
// for white space. :focus holds in the states "selected" and "active", :selected in both too;
// :link and :visited hold for an a element with an href, as it was visited or not;
// :first-child by the element's place; any other pseudo-class names the element's state.
// Ancestors are in no state.
bool cssMatches(const CssSelector& selector, CssAncestry& ancestry, QStringView state,
                CssMultiPart multiPart);

// A matching selector's block with its specificity.
struct CssMatchedRule {
    int selector = 0;  // index in the sheet's selector list
    int specificity = 0;
};

// The sheet's matching selectors ordered for merging: by specificity, ties in sheet order, so
// that of two equally specific rules the later one wins.
std::vector<CssMatchedRule> cssMatchingRules(const CssStyleSheet& sheet, CssAncestry& ancestry,
                                             QStringView state, CssMultiPart multiPart);
void cssOrderBySpecificity(std::vector<CssMatchedRule>& rules);
