#include "css/css_selector_match.h"

#include <algorithm>
#include <optional>

CssMatchSubject CssMatchSubject::of(const CssElement& element) {
    return {element.name(), element.attribute(QLatin1StringView("class")),
            element.attribute(QLatin1StringView("id")), element.isFirstChild(), &element};
}

bool CssMatchSubject::hasClass(QStringView name) const {
    bool found = false;
    forEachCssClass(classes, [&](QStringView one) {
        found = found || (one.size() == name.size() && one.compare(name, Qt::CaseInsensitive) == 0);
    });
    return found;
}

CssAncestry::CssAncestry(const CssElement& element, const CssVisitedTest* visited)
    : element_(element), visited_(visited) {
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

bool is(const QString& text, QStringView word) {
    return text.compare(word, Qt::CaseInsensitive) == 0;
}

// An a element with an href is a link, visited or not; an empty href leads nowhere.
std::optional<bool> linkVisited(const CssMatchSubject& node, const CssAncestry& ancestry) {
    if (!is(node.name, u"a")) {
        return std::nullopt;
    }
    const QString href = node.element->attribute(QLatin1StringView("href"));
    if (href.isEmpty()) {
        return std::nullopt;
    }
    return ancestry.isVisited(href);
}

bool pseudoClassHolds(const QString& pseudoClass, const CssMatchSubject& node, QStringView state,
                      const CssAncestry& ancestry) {
    if (pseudoClass.compare(state, Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (is(pseudoClass, u"first-child")) {
        return node.firstChild;
    }
    if (is(pseudoClass, u"link") || is(pseudoClass, u"visited")) {
        const std::optional<bool> visited = linkVisited(node, ancestry);
        return visited && *visited == is(pseudoClass, u"visited");
    }
    // The focused item is the one the browser shows "selected"; held down, it stays so.
    const bool focused = state.compare(u"selected", Qt::CaseInsensitive) == 0 ||
                         state.compare(u"active", Qt::CaseInsensitive) == 0;
    return focused && (is(pseudoClass, u"focus") || is(pseudoClass, u"selected"));
}

bool hasWord(QStringView list, QStringView word) {
    bool found = false;
    forEachCssClass(list, [&](QStringView one) { found = found || one == word; });
    return found;
}

// Attribute values compare exactly, as XML has them.
bool attributeHolds(const CssAttributeSelector& condition, const CssMatchSubject& node) {
    const QByteArray name = condition.name.toLatin1();
    const QLatin1StringView key(name);
    if (!node.element->hasAttribute(key)) {
        return false;
    }
    const QString value = node.element->attribute(key);
    switch (condition.test) {
        case CssAttributeSelector::Test::Present:
            return true;
        case CssAttributeSelector::Test::Equals:
            return value == condition.value;
        case CssAttributeSelector::Test::HasWord:
            return !condition.value.isEmpty() && hasWord(value, condition.value);
        case CssAttributeSelector::Test::DashPrefix:
            return value == condition.value ||
                   (value.startsWith(condition.value) && value.size() > condition.value.size() &&
                    value[condition.value.size()] == u'-');
    }
    return false;
}

bool partMatches(const CssSimpleSelector& part, const CssMatchSubject& node, QStringView state,
                 const CssAncestry& ancestry) {
    return sameText(part.element, node.name) && sameText(part.id, node.id) &&
           std::all_of(part.classes.begin(), part.classes.end(),
                       [&](const QString& name) { return node.hasClass(name); }) &&
           std::all_of(part.attributes.begin(), part.attributes.end(),
                       [&](const CssAttributeSelector& condition) {
                           return attributeHolds(condition, node);
                       }) &&
           std::all_of(
               part.pseudoClasses.begin(), part.pseudoClasses.end(),
               [&](const QString& name) { return pseudoClassHolds(name, node, state, ancestry); });
}

// Locally: try the part to the right one ancestor further up. Completely: no ancestor further
// up can do better, because the parts to the left found no place even with more room.
enum class Outcome { Matches, FailsLocally, FailsCompletely };

// Whether parts [0, count) match with parts[count - 1] on the node at depth.
Outcome matchFrom(const std::vector<CssSimpleSelector>& parts, std::size_t count,
                  CssAncestry& ancestry, std::size_t depth, QStringView state) {
    const CssMatchSubject* node = ancestry.at(depth);
    if (!node || node->name.isEmpty()) {
        return Outcome::FailsCompletely;
    }
    const CssSimpleSelector& part = parts[count - 1];
    if (!partMatches(part, *node, depth == 0 ? state : QStringView(), ancestry)) {
        return Outcome::FailsLocally;
    }
    if (count == 1) {
        return Outcome::Matches;
    }
    if (part.combinator == CssCombinator::Child) {
        return matchFrom(parts, count - 1, ancestry, depth + 1, state);
    }
    for (std::size_t above = depth + 1;; ++above) {
        const Outcome outcome = matchFrom(parts, count - 1, ancestry, above, state);
        if (outcome != Outcome::FailsLocally) {
            return outcome;
        }
    }
}

}  // namespace

bool cssMatches(const CssSelector& selector, CssAncestry& ancestry, QStringView state,
                CssMultiPart multiPart) {
    if (selector.parts.empty() ||
        (multiPart == CssMultiPart::NotAllowed && selector.parts.size() > 1)) {
        return false;
    }
    return matchFrom(selector.parts, selector.parts.size(), ancestry, 0, state) == Outcome::Matches;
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
        if (cssMatches(selectors[i], ancestry, state, multiPart)) {
            rules.push_back({static_cast<int>(i), selectors[i].specificity});
        }
    }
    cssOrderBySpecificity(rules);
    return rules;
}
