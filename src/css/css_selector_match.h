#pragma once

#include "css/css_element.h"
#include "css/css_style_sheet.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

// The three things a simple selector compares, read once per element.
struct CssMatchSubject {
    QString name;
    QString className;  // the whole class attribute: "a b" is one class "a b"
    QString id;

    static CssMatchSubject of(const CssElement& element);
};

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

// 0 when selector does not match the element of ancestry in state ("" or "selected"), else its
// specificity: 1 for an element name, 2 for a pseudo-class, 4 for a class and 8 for an id in
// the leftmost part; a universal selector has 1. Parts match the element and then its parent,
// grandparent and so on: white space between parts means "child of".
int cssMatches(const CssSelector& selector, CssAncestry& ancestry, QStringView state,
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
