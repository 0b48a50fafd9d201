/*
 * Shared helpers for the CSS tests: a compact text form for diagnostics, a one-call parse that
 * returns the sheet with its dump and diagnostics, and a small node tree that implements
 * CssElement for matching tests. The parser test compares against the strings these produce, so
 * their format is part of every expectation.
 */
#pragma once

#include "css/css_diagnostics.h"
#include "css/css_parser.h"
#include "css/css_style_dump.h"

#include <QStringList>

// Diagnostics as "E4@1:11" (E error, W warning, then code, line and column), space-separated.
inline QString dumpDiagnostics(const std::vector<CssDiagnostic>& diagnostics) {
    QStringList parts;
    for (const CssDiagnostic& diagnostic : diagnostics) {
        // The code prints as its enum integer, so renumbering CssDiagnosticCode changes every
        // expected string. An empty list gives an empty string.
        parts.append(QStringLiteral("%1%2@%3:%4")
                         .arg(QChar(diagnostic.severity == CssSeverity::Error ? u'E' : u'W'))
                         .arg(static_cast<int>(diagnostic.code))
                         .arg(diagnostic.where.line)
                         .arg(diagnostic.where.column));
    }
    return parts.join(u' ');
}

struct ParsedSheet {
    CssStyleSheet sheet;
    QString dump;
    QString diagnostics;
};

// The parser lives only inside this call, so only its diagnostics survive, already rendered as
// text.
inline ParsedSheet parseSheet(const QString& text, const CssFilter& filter = {}) {
    ParsedSheet parsed;
    CssParser parser(text);
    parser.parseInto(parsed.sheet, filter);
    parsed.dump = dumpCssSheet(parsed.sheet);
    parsed.diagnostics = dumpDiagnostics(parser.diagnostics());
    return parsed;
}

#include "css/css_element.h"

#include <map>

// A node of a small in-memory document for matching and cascade tests.
struct TestNode {
    QString name;
    std::map<QString, QString> attributes;
    // This pointer does not own its target, so the node tree must outlive every element built on
    // it. nullptr marks the root.
    const TestNode* parent = nullptr;
    // Set by hand; nothing checks it against the parent's children.
    bool firstChild = false;
};

// Holds a reference to its node, so a TestElement must not outlive the node.
class TestElement : public CssElement {
public:
    explicit TestElement(const TestNode& node) : node_(node) {}
    QString name() const override { return node_.name; }
    QString attribute(QLatin1StringView name) const override {
        const auto found = node_.attributes.find(QString(name));
        // A missing attribute gives a null QString; hasAttribute separates that case from a
        // present but empty value.
        return found != node_.attributes.end() ? found->second : QString();
    }
    bool hasAttribute(QLatin1StringView name) const override {
        return node_.attributes.count(QString(name)) != 0;
    }
    bool isFirstChild() const override { return node_.firstChild; }
    std::unique_ptr<CssElement> parent() const override {
        // Each call wraps the parent node in a new element, so ancestors are walked by calling
        // parent() repeatedly until it returns nullptr.
        return node_.parent ? std::make_unique<TestElement>(*node_.parent) : nullptr;
    }

private:
    const TestNode& node_;
};
