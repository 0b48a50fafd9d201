#include "css/css_parser.h"

#include "css/css_declaration_parser.h"
#include "css/css_selector_builder.h"
#include "css/css_tokenizer.h"

namespace {

using Kind = CssTokenKind;
using Code = CssDiagnosticCode;

bool isSkippedBetweenRules(Kind kind) {
    return kind == Kind::Whitespace || kind == Kind::Comment || kind == Kind::Cdo ||
           kind == Kind::Cdc;
}

}  // namespace

CssParser::CssParser(QString text, CssLocation start)
    : text_(std::move(text)), tokens_(tokenizeCss(text_, start)) {}

QStringList CssParser::imports() const {
    QStringList addresses;
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
        if (tokens_[i].kind != Kind::AtKeyword || tokens_[i].text != u"@import") {
            continue;
        }
        std::size_t next = i + 1;
        while (next < tokens_.size() &&
               (tokens_[next].kind == Kind::Whitespace || tokens_[next].kind == Kind::Comment)) {
            ++next;
        }
        if (next == tokens_.size()) {
            break;
        }
        const CssToken& named = tokens_[next];
        QString address;
        if (named.kind == Kind::String) {
            address = named.text.mid(1, named.text.size() - 2);
        } else if (named.kind == Kind::Uri) {
            address = cssUrlAddress(named.text);
        }
        if (!address.isEmpty()) {
            addresses.append(address);
        }
    }
    return addresses;
}

void CssParser::parseInto(CssStyleSheet& sheet, const CssFilter& filter) {
    parseRules(0, tokens_.size() - 1, sheet, filter, false);
}

void CssParser::replaceSheet(CssStyleSheet& sheet, const CssFilter& filter) {
    sheet.clear();
    parseInto(sheet, filter);
}

void CssParser::parseDeclarations(CssDeclarationBlock& block, const CssFilter& filter) {
    block.clear();
    parseCssDeclarations(tokens_, block, filter, diagnostics_);
}

void CssParser::reportStray(const CssToken& token) {
    if (token.kind == Kind::Error) {
        report(token, token.errorCode);
    } else if (token.kind == Kind::Greater) {
        report(token, Code::UnexpectedCharacter);
    }
}

// The rules of tokens [begin, end); tokens_[end] is the End token or the '}' closing an @media.
void CssParser::parseRules(std::size_t begin, std::size_t end, CssStyleSheet& sheet,
                           const CssFilter& filter, bool inMedia) {
    std::size_t i = begin;
    while (i < end) {
        const Kind kind = tokens_[i].kind;
        if (isSkippedBetweenRules(kind)) {
            ++i;
        } else if (kind == Kind::AtKeyword) {
            i = skipAtRule(i, end, sheet, filter, inMedia);
        } else {
            i = parseRule(i, end, sheet, filter);
        }
    }
}

// One selector group and its block; returns where the next rule starts.
std::size_t CssParser::parseRule(std::size_t begin, std::size_t end, CssStyleSheet& sheet,
                                 const CssFilter& filter) {
    std::vector<CssSelector> group;
    // A selector the builder could not read spoils its whole group, as in CSS: applying the
    // rest would style elements the author never meant.
    bool damaged = false;
    const auto addSelector = [&](std::size_t from, std::size_t to) {
        const std::size_t reported = diagnostics_.size();
        CssSelector selector =
            buildCssSelector(std::span(tokens_).subspan(from, to - from), diagnostics_);
        damaged = damaged || diagnostics_.size() != reported;
        if (!selector.parts.empty()) {
            group.push_back(std::move(selector));
        }
    };
    std::size_t start = begin;
    std::size_t open = begin;
    for (; open < end && tokens_[open].kind != Kind::LeftBrace; ++open) {
        const CssToken& token = tokens_[open];
        if (token.kind == Kind::Comma) {
            addSelector(start, open);
            start = open + 1;
        } else if (token.kind == Kind::RightBrace) {
            // A stray '}' ends whatever came before it; the group starts again after it.
            report(token, Code::UnexpectedRightBrace);
            group.clear();
            damaged = false;
            start = open + 1;
        } else if (token.kind == Kind::Error) {
            report(token, token.errorCode);
        }
    }
    if (open >= end) {
        return end;
    }
    addSelector(start, open);

    std::size_t close = open + 1;
    for (; close < end && tokens_[close].kind != Kind::RightBrace; ++close) {
        const CssToken& token = tokens_[close];
        if (token.kind == Kind::LeftBrace) {
            report(token, Code::UnexpectedLeftBrace);
        } else {
            reportStray(token);
        }
    }
    if (close >= end) {
        report(tokens_[end], Code::UnexpectedEnd);
        return end;
    }

    CssDeclarationBlock block;
    parseCssDeclarations(std::span(tokens_).subspan(open + 1, close - open - 1), block, filter,
                         diagnostics_);
    const CssToken& first = tokens_[open + 1];
    if (block.isEmpty()) {
        report(first, Code::EmptyProperty, CssSeverity::Warning);
    } else if (group.empty() && !damaged) {
        report(first, Code::MissingSelector, CssSeverity::Warning);
    } else if (!damaged) {
        sheet.addRule(group, block, filter);
    }
    return close + 1;
}

// Passes over an at-rule: a statement up to its ';', or a block through its matching '}'.
// An @media block for handheld devices is read as rules, unless it stands in another one.
std::size_t CssParser::skipAtRule(std::size_t begin, std::size_t end, CssStyleSheet& sheet,
                                  const CssFilter& filter, bool inMedia) {
    std::size_t open = begin + 1;
    for (; open < end; ++open) {
        const CssToken& token = tokens_[open];
        if (token.kind == Kind::Semicolon) {
            return open + 1;
        }
        if (token.kind == Kind::LeftBrace || token.kind == Kind::RightBrace) {
            break;
        }
        reportStray(token);
    }
    if (open >= end || tokens_[open].kind == Kind::RightBrace) {
        return open;
    }
    const std::size_t close = matchingBrace(open, end);
    const bool media = tokens_[begin].text.compare(u"@media", Qt::CaseInsensitive) == 0;
    if (media && !inMedia && mediaApplies(begin + 1, open)) {
        parseRules(open + 1, close, sheet, filter, true);
    }
    if (close < end) {
        return close + 1;
    }
    const CssDiagnostic unclosed{tokens_[end].where, CssSeverity::Error, Code::UnexpectedEnd};
    if (diagnostics_.empty() || !(diagnostics_.back() == unclosed)) {
        diagnostics_.push_back(unclosed);
    }
    return end;
}

// The '}' closing the '{' at open, or end when the block is not closed.
std::size_t CssParser::matchingBrace(std::size_t open, std::size_t end) const {
    int depth = 0;
    for (std::size_t i = open; i < end; ++i) {
        if (tokens_[i].kind == Kind::LeftBrace) {
            ++depth;
        } else if (tokens_[i].kind == Kind::RightBrace && --depth == 0) {
            return i;
        }
    }
    return end;
}

// An empty media list applies everywhere; otherwise it must name the handset media.
bool CssParser::mediaApplies(std::size_t begin, std::size_t end) const {
    bool named = false;
    for (std::size_t i = begin; i < end; ++i) {
        if (tokens_[i].kind != Kind::Ident) {
            continue;
        }
        named = true;
        if (tokens_[i].text.compare(u"handheld", Qt::CaseInsensitive) == 0 ||
            tokens_[i].text.compare(u"all", Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return !named;
}
