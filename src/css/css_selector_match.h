#pragma once

#include "css/css_element.h"
#include "css/css_style_sheet.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

// What compound selectors compare, read once per element.
struct CssMatchSubject {
    QString name;
    QString classes;  // the class attribute as written: a list separated by white space
    QString id;
    bool firstChild = false;
    bool link = false;  // an a element with an href: what :link names, in every state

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

// An element and its ancestors, read from the tree only as far as a selector needs them.
class CssAncestry {
public:
    explicit CssAncestry(const CssElement& element);

    // The element (depth 0) or one of its ancestors; null above the top.
    const CssMatchSubject* at(std::size_t depth);
    const CssMatchSubject& subject() { return *at(0); }

private:
    const CssElement& element_;
    std::vector<std::unique_ptr<CssElement>> ancestors_;
    std::vector<CssMatchSubject> subjects_;
    bool reachedTop_ = false;
};

enum class CssMultiPart { Allowed, NotAllowed };

// Whether selector matches the element of ancestry shown in state ("" or "selected"): its
// rightmost compound selector matches the element and each one to the left an ancestor, the
// parent for '>' and any ancestor for white space. :focus holds in the state "selected"; any
// other pseudo-class but :first-child and :link names the element's state; ancestors are in
// none.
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
