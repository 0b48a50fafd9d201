#include "css/css_selector_match.h"

#include <algorithm>

CssMatchSubject CssMatchSubject::of(const CssElement& element) {
    return {element.name(), element.attribute(QLatin1StringView("class")),
            element.attribute(QLatin1StringView("id"))};
}

CssAncestry::CssAncestry(const CssElement& element) : element_(element) {
    subjects_.push_back(CssMatchSubject::of(element));
}

const CssMatchSubject* CssAncestry::at(std::size_t depth) {
    while (subjects_.size() <= depth && !reachedTop_) {
        const CssElement& last = ancestors_.empty() ? element_ : *ancestors_.back();
        std::unique_ptr<CssElement> parent = last.parent();
        if (!parent) {
            reachedTop_ = true;
            break;
        }
        subjects_.push_back(CssMatchSubject::of(*parent));
        ancestors_.push_back(std::move(parent));
    }
    return depth < subjects_.size() ? &subjects_[depth] : nullptr;
}

namespace {

bool sameText(const QString& wanted, const QString& actual) {
    return wanted.isEmpty() || wanted.compare(actual, Qt::CaseInsensitive) == 0;
}

bool partMatches(const CssSimpleSelector& part, const CssMatchSubject& node, QStringView state) {
    return sameText(part.element, node.name) && sameText(part.className, node.className) &&
           sameText(part.id, node.id) &&
           (part.pseudoClass.isEmpty() ||
            part.pseudoClass.compare(state, Qt::CaseInsensitive) == 0);
}

// Each string the leftmost part names adds its weight; it has matched, so the node has them.
int specificity(const CssSimpleSelector& part) {
    return (part.element.isEmpty() ? 0 : 1) + (part.pseudoClass.isEmpty() ? 0 : 2) +
           (part.className.isEmpty() ? 0 : 4) + (part.id.isEmpty() ? 0 : 8);
}

}  // namespace

int cssMatches(const CssSelector& selector, CssAncestry& ancestry, QStringView state,
               CssMultiPart multiPart) {
    if (selector.universal) {
        return 1;
    }
    if (selector.parts.empty() ||
        (multiPart == CssMultiPart::NotAllowed && selector.parts.size() > 1)) {
        return 0;
    }
    std::size_t depth = 0;
    for (auto part = selector.parts.rbegin(); part != selector.parts.rend(); ++part, ++depth) {
        const CssMatchSubject* node = ancestry.at(depth);
        if (!node || node->name.isEmpty() || !partMatches(*part, *node, state)) {
            return 0;
        }
    }
    return specificity(selector.parts.front());
}

void cssOrderBySpecificity(std::vector<CssMatchedRule>& rules) {
    std::stable_sort(rules.begin(), rules.end(),
                     [](const CssMatchedRule& a, const CssMatchedRule& b) {
                         return a.specificity < b.specificity;
                     });
}

std::vector<CssMatchedRule> cssMatchingRules(const CssStyleSheet& sheet, CssAncestry& ancestry,
                                             QStringView state, CssMultiPart multiPart) {
    std::vector<CssMatchedRule> rules;
    const auto& selectors = sheet.selectors();
    for (std::size_t i = 0; i < selectors.size(); ++i) {
        if (const int weight = cssMatches(selectors[i], ancestry, state, multiPart)) {
            rules.push_back({static_cast<int>(i), weight});
        }
    }
    cssOrderBySpecificity(rules);
    return rules;
}
