#pragma once

#include "css/css_diagnostics.h"
#include "css/css_feature_mask.h"
#include "css/css_style_sheet.h"
#include "css/css_token.h"

#include <QString>
#include <QStringList>

#include <vector>

// Reads one style sheet text (a file, a <style> element or a style attribute). The text is
// tokenized once on construction; the operations below may then be used any number of times.
// Parsing never fails: every problem becomes a diagnostic and parsing resumes at the next
// separator, so a damaged sheet still yields every rule it can.
//
// At-rule statements (@import, @charset, unknown at-rules up to their ';' or through their
// block) and "<!--" / "-->" between rules are passed over. Rules inside @media apply when its
// media list is empty or names "handheld" or "all".
class CssParser {
public:
    // start is where text begins: pass the position of a <style> element's text or a style
    // attribute's value so that lines and columns are the document's.
    explicit CssParser(QString text, CssLocation start = {});

    // The addresses named by @import statements, in text order.
    QStringList imports() const;

    // Appends the text's rules to sheet, storing declarations through filter.
    void parseInto(CssStyleSheet& sheet, const CssFilter& filter = {});
    // Empties sheet, then parseInto.
    void replaceSheet(CssStyleSheet& sheet, const CssFilter& filter = {});
    // Clears block and reads the whole text as the inside of one declaration block.
    void parseDeclarations(CssDeclarationBlock& block, const CssFilter& filter = {});

    const std::vector<CssToken>& tokens() const { return tokens_; }
    // Everything reported by the parses so far, in the order found.
    const std::vector<CssDiagnostic>& diagnostics() const { return diagnostics_; }

private:
    // inMedia: the rules are an @media block's, where CSS 2.1 allows no further at-rule
    // blocks; those are passed over, so nesting never deepens the parse.
    void parseRules(std::size_t begin, std::size_t end, CssStyleSheet& sheet,
                    const CssFilter& filter, bool inMedia);
    std::size_t parseRule(std::size_t begin, std::size_t end, CssStyleSheet& sheet,
                          const CssFilter& filter);
    std::size_t skipAtRule(std::size_t begin, std::size_t end, CssStyleSheet& sheet,
                           const CssFilter& filter, bool inMedia);
    std::size_t matchingBrace(std::size_t open, std::size_t end) const;
    bool mediaApplies(std::size_t begin, std::size_t end) const;
    // An Error token, or a '>' where only selectors may have one.
    void reportStray(const CssToken& token);
    void report(const CssToken& token, CssDiagnosticCode code,
                CssSeverity severity = CssSeverity::Error) {
        diagnostics_.push_back({token.where, severity, code});
    }

    QString text_;
    std::vector<CssToken> tokens_;
    std::vector<CssDiagnostic> diagnostics_;
};
