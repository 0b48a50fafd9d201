#include "css/css_selector_builder.h"

namespace {

// Which string of the simple selector the next name fills; Have when one was just filled.
enum class Slot { Element, Have, Class, PseudoClass };

class SelectorBuilder {
public:
    explicit SelectorBuilder(std::vector<CssDiagnostic>& diagnostics) : diagnostics_(diagnostics) {}

    CssSelector build(std::span<const CssToken> tokens) {
        for (const CssToken& token : tokens) {
            if (!take(token)) {
                return std::move(selector_);
            }
        }
        if (!selector_.universal && slot_ != Slot::Element) {
            selector_.parts.push_back(std::move(current_));
        }
        return std::move(selector_);
    }

private:
    // False when building stops at this token.
    bool take(const CssToken& token);
    bool whitespace();
    void fill(const QString& text);
    void unexpected(const CssToken& token) {
        diagnostics_.push_back(
            {token.where, CssSeverity::Error, CssDiagnosticCode::UnexpectedToken});
    }

    std::vector<CssDiagnostic>& diagnostics_;
    CssSelector selector_;
    CssSimpleSelector current_;
    Slot slot_ = Slot::Element;
};

void SelectorBuilder::fill(const QString& text) {
    switch (slot_) {
        case Slot::Element:
            current_.element = text;
            break;
        case Slot::Class:
            current_.className = text;
            break;
        case Slot::PseudoClass:
            current_.pseudoClass = text;
            break;
        case Slot::Have:
            break;
    }
    slot_ = Slot::Have;
}

bool SelectorBuilder::whitespace() {
    if (selector_.universal) {
        return false;
    }
    if (slot_ == Slot::Have) {
        selector_.parts.push_back(std::move(current_));
        current_ = {};
        slot_ = Slot::Element;
    } else if (slot_ == Slot::Class && current_.element.isEmpty()) {
        selector_.universal = true;
        return false;
    }
    return true;
}

bool SelectorBuilder::take(const CssToken& token) {
    switch (token.kind) {
        case CssTokenKind::Ident:
        case CssTokenKind::Number:
            fill(token.text);
            return true;
        case CssTokenKind::Hash:
            current_.id = token.text.mid(1);
            slot_ = Slot::Have;
            return true;
        case CssTokenKind::Colon:
            slot_ = Slot::PseudoClass;
            return true;
        case CssTokenKind::Dot:
            slot_ = Slot::Class;
            return true;
        case CssTokenKind::Comment:
            return true;
        case CssTokenKind::Whitespace:
            return whitespace();
        case CssTokenKind::Star:
            if (current_.element.isEmpty()) {
                selector_.universal = true;
                slot_ = Slot::Have;
            } else {
                unexpected(token);
            }
            return true;
        default:
            unexpected(token);
            selector_.universal = false;
            slot_ = Slot::Have;
            return true;
    }
}

}  // namespace

CssSelector buildCssSelector(std::span<const CssToken> tokens,
                             std::vector<CssDiagnostic>& diagnostics) {
    return SelectorBuilder(diagnostics).build(tokens);
}
