#include "css/css_rule_index.h"

#include <algorithm>

void CssRuleIndex::update(const CssStyleSheet& sheet) {
    if (sheet_ != &sheet || generation_ != sheet.generation() ||
        filed_ > sheet.selectors().size()) {
        byId_.clear();
        byClass_.clear();
        byElement_.clear();
        others_.clear();
        sheet_ = &sheet;
        generation_ = sheet.generation();
        filed_ = 0;
    }
    const auto& selectors = sheet.selectors();
    for (; filed_ < selectors.size(); ++filed_) {
        file(selectors[filed_], static_cast<int>(filed_));
    }
}

// Keys are case-folded because selectors match names without regard to case.
void CssRuleIndex::file(const CssSelector& selector, int index) {
    if (selector.parts.empty()) {
        others_.push_back(index);
        return;
    }
    const CssSimpleSelector& last = selector.parts.back();
    if (!last.id.isEmpty()) {
        byId_[last.id.toCaseFolded()].push_back(index);
    } else if (!last.classes.isEmpty()) {
        byClass_[last.classes.front().toCaseFolded()].push_back(index);
    } else if (!last.element.isEmpty()) {
        byElement_[last.element.toCaseFolded()].push_back(index);
    } else {
        others_.push_back(index);
    }
}

void CssRuleIndex::append(const QHash<QString, std::vector<int>>& bucket, const QString& key,
                          std::vector<int>& candidates) {
    if (key.isEmpty()) {
        return;
    }
    // Folding a text that is already folded shares it rather than copying.
    const auto found = bucket.constFind(key.toCaseFolded());
    if (found != bucket.constEnd()) {
        candidates.insert(candidates.end(), found->begin(), found->end());
    }
}

std::vector<CssMatchedRule> CssRuleIndex::matchingRules(const CssStyleSheet& sheet,
                                                        CssAncestry& ancestry, QStringView state,
                                                        CssMultiPart multiPart) const {
    const CssMatchSubject& subject = ancestry.subject();
    std::vector<int> candidates = others_;
    append(byId_, subject.id, candidates);
    int classes = 0;
    forEachCssClass(subject.classes, [&](QStringView name) {
        ++classes;
        // Most class attributes hold one class: look that up without copying it.
        append(byClass_, name.size() == subject.classes.size() ? subject.classes : name.toString(),
               candidates);
    });
    append(byElement_, subject.name, candidates);
    // Sorting restores sheet order; a class written twice in the attribute brings its bucket
    // twice.
    std::sort(candidates.begin(), candidates.end());
    if (classes > 1) {
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    }

    std::vector<CssMatchedRule> rules;
    const auto& selectors = sheet.selectors();
    for (const int index : candidates) {
        const CssSelector& selector = selectors[static_cast<std::size_t>(index)];
        if (cssMatches(selector, ancestry, state, multiPart)) {
            rules.push_back({index, selector.specificity});
        }
    }
    cssOrderBySpecificity(rules);
    return rules;
}
