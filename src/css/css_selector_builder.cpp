#include "css/css_selector_builder.h"

#include <algorithm>

namespace {

// Which list the next name goes to: the element name, a class or a pseudo-class.
enum class Slot { Element, Class, PseudoClass };

class SelectorBuilder {
public:
    explicit SelectorBuilder(std::vector<CssDiagnostic>& diagnostics) : diagnostics_(diagnostics) {}

    CssSelector build(std::span<const CssToken> tokens) {
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            const bool read = tokens[i].kind == CssTokenKind::LeftBracket && slot_ == Slot::Element
                                  ? attribute(tokens, i)
                                  : take(tokens[i]);
            if (!read) {
                return {};
            }
        }
        if (slot_ != Slot::Element && !tokens.empty()) {
            unexpected(tokens.back());
            return {};
        }
        if (started_) {
            finishPart();
        } else if (pendingChild_) {
            unexpected(*pendingChild_);
            return {};
        }
        selector_.specificity = cssSpecificity(selector_);
        return std::move(selector_);
    }

private:
    // False when the selector cannot be read.
    bool take(const CssToken& token);
    // Reads "[name]", "[name=value]", "[name~=value]" or "[name|=value]" from its '[' at
    // tokens[at], leaving at on its ']'.
    bool attribute(std::span<const CssToken> tokens, std::size_t& at);
    bool name(const CssToken& token);
    bool child(const CssToken& token);
    void finishPart() {
        selector_.parts.push_back(std::move(current_));
        current_ = {};
        current_.combinator = CssCombinator::Descendant;
        started_ = false;
        pendingChild_ = nullptr;
    }
    bool unexpected(const CssToken& token) {
        diagnostics_.push_back(
            {token.where, CssSeverity::Error, CssDiagnosticCode::UnexpectedToken});
        return false;
    }

    std::vector<CssDiagnostic>& diagnostics_;
    CssSelector selector_;
    CssSimpleSelector current_;
    bool started_ = false;                    // current_ has a name, '*', class, pseudo-class or id
    const CssToken* pendingChild_ = nullptr;  // a '>' still waiting for its right side
    Slot slot_ = Slot::Element;
};

bool SelectorBuilder::name(const CssToken& token) {
    switch (slot_) {
        case Slot::Element:
            if (started_) {
                return unexpected(token);
            }
            current_.element = token.text;
            break;
        case Slot::Class:
            current_.classes.append(token.text);
            break;
        case Slot::PseudoClass:
            current_.pseudoClasses.append(token.text);
            break;
    }
    started_ = true;
    slot_ = Slot::Element;
    return true;
}

// A '>' ends the part before it, if white space did not already, and ties the next one to it.
bool SelectorBuilder::child(const CssToken& token) {
    if (started_) {
        finishPart();
    }
    if (selector_.parts.empty() || pendingChild_) {
        return unexpected(token);
    }
    current_.combinator = CssCombinator::Child;
    pendingChild_ = &token;
    return true;
}

bool SelectorBuilder::attribute(std::span<const CssToken> tokens, std::size_t& at) {
    // Blanks and comments may stand between the parts inside the brackets.
    const auto next = [&]() -> const CssToken* {
        for (++at; at < tokens.size(); ++at) {
            const CssTokenKind kind = tokens[at].kind;
            if (kind != CssTokenKind::Whitespace && kind != CssTokenKind::Comment) {
                return &tokens[at];
            }
        }
        return nullptr;
    };
    const CssToken& open = tokens[at];
    const CssToken* token = next();
    if (!token || token->kind != CssTokenKind::Ident) {
        return unexpected(token ? *token : open);
    }
    CssAttributeSelector condition;
    condition.name = token->text.toLower();
    token = next();
    if (token && token->kind != CssTokenKind::RightBracket) {
        switch (token->kind) {
            case CssTokenKind::Equals:
                condition.test = CssAttributeSelector::Test::Equals;
                break;
            case CssTokenKind::Includes:
                condition.test = CssAttributeSelector::Test::HasWord;
                break;
            case CssTokenKind::DashMatch:
                condition.test = CssAttributeSelector::Test::DashPrefix;
                break;
            default:
                return unexpected(*token);
        }
        token = next();
        if (!token || (token->kind != CssTokenKind::Ident && token->kind != CssTokenKind::String)) {
            return unexpected(token ? *token : open);
        }
        condition.value = token->kind == CssTokenKind::String
                              ? token->text.mid(1, token->text.size() - 2)
                              : token->text;
        token = next();
    }
    if (!token || token->kind != CssTokenKind::RightBracket) {
        return unexpected(token ? *token : open);
    }
    current_.attributes.push_back(std::move(condition));
    started_ = true;
    return true;
}

bool SelectorBuilder::take(const CssToken& token) {
    if (slot_ != Slot::Element && token.kind != CssTokenKind::Ident &&
        token.kind != CssTokenKind::Number) {
        return unexpected(token);  // '.' or ':' must be followed by its name
    }
    switch (token.kind) {
        case CssTokenKind::Ident:
        case CssTokenKind::Number:
            return name(token);
        case CssTokenKind::Hash:
            current_.id = token.text.mid(1);
            started_ = true;
            return true;
        case CssTokenKind::Colon:
            slot_ = Slot::PseudoClass;
            return true;
        case CssTokenKind::Dot:
            slot_ = Slot::Class;
            return true;
        case CssTokenKind::Star:
            if (started_) {
                return unexpected(token);
            }
            started_ = true;
            return true;
        case CssTokenKind::Greater:
            return child(token);
        case CssTokenKind::Comment:
            return true;
        case CssTokenKind::Whitespace:
            if (started_) {
                finishPart();
            }
            return true;
        default:
            return unexpected(token);
    }
}

}  // namespace

int cssSpecificity(const CssSelector& selector) {
    int ids = 0, classes = 0, names = 0;
    for (const CssSimpleSelector& part : selector.parts) {
        ids += part.id.isEmpty() ? 0 : 1;
        classes += static_cast<int>(part.classes.size() + part.pseudoClasses.size() +
                                    part.attributes.size());
        names += part.element.isEmpty() ? 0 : 1;
    }
    // Each count stays below its neighbour's unit, so no number of classes outweighs an id.
    return std::min(ids, 99) * 10000 + std::min(classes, 99) * 100 + std::min(names, 99);
}

CssSelector buildCssSelector(std::span<const CssToken> tokens,
                             std::vector<CssDiagnostic>& diagnostics) {
    return SelectorBuilder(diagnostics).build(tokens);
}
