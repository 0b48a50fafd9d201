// Any bytes as a style sheet: the tokenizer, the rule parser with a feature mask taken from the
// first byte, the declaration parser of style attributes, the imports, each declaration
// checked again on its own, and the cascade of the sheet over a small page in every state.
// The tokens must cover the text exactly, in order.
#include "css/css_cascade.h"
#include "css/css_check.h"
#include "css/css_parser.h"
#include "css/css_style_dump.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void checkTokens(const QString& text, const std::vector<CssToken>& tokens) {
    require(!tokens.empty() && tokens.back().kind == CssTokenKind::End);
    QString joined;
    std::uint32_t position = 0;
    for (const CssToken& token : tokens) {
        require(token.where.position == position);
        require(token.kind == CssTokenKind::End || !token.text.isEmpty());
        position += static_cast<std::uint32_t>(token.text.size());
        joined += token.text;
    }
    require(joined == text);
}

// html > body > (a[href] > em, p[lang|class|style]), the p's style attribute being the text.
struct Node : CssElement {
    Node(const char* tag, std::vector<std::pair<const char*, QString>> attributes, const Node* up,
         bool first)
        : tag(tag), attributes(std::move(attributes)), up(up), first(first) {}

    const char* tag;
    std::vector<std::pair<const char*, QString>> attributes;
    const Node* up;
    bool first;

    QString name() const override { return QString::fromLatin1(tag); }
    QString attribute(QLatin1StringView key) const override {
        for (const auto& [name, value] : attributes) {
            if (key == QLatin1StringView(name)) {
                return value;
            }
        }
        return {};
    }
    bool hasAttribute(QLatin1StringView key) const override {
        for (const auto& attribute : attributes) {
            if (key == QLatin1StringView(attribute.first)) {
                return true;
            }
        }
        return false;
    }
    bool isFirstChild() const override { return first; }
    std::unique_ptr<CssElement> parent() const override {
        return up ? std::make_unique<Node>(*up) : nullptr;
    }
};

void cascadeOverAPage(const CssStyleSheet& sheet, const QString& text, CssFeatureMask mask) {
    const Node html("html", {}, nullptr, false);
    const Node body("body", {}, &html, true);
    const Node link("a", {{"href", QStringLiteral("x.html")}}, &body, true);
    const Node em("em", {}, &link, true);
    const Node p(
        "p", {{"lang", QStringLiteral("en-GB")}, {"class", QStringLiteral("a b")}, {"style", text}},
        &body, false);
    const CssStyleSheet empty;
    CssCascade cascade(sheet, sheet, empty);
    cascade.setFeatureMask(mask);
    cascade.setVisitedTest([](const QString& href) { return href.size() % 2 == 0; });
    for (const QStringView state : {u"", u"selected", u"active"}) {
        CssDeclarationBlock parent;
        for (const Node* node : {&html, &body, &link, &em, &p}) {
            parent = cascade.computedStyle(*node, state, &parent);
            for (const CssDeclaration& declaration : parent.declarations()) {
                require(!declaration.important);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const int mask = data[0] & 1 ? CssFeatureMask::kAll : (data[0] * 0x1111) & CssFeatureMask::kAll;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    std::vector<CssDroppedDeclaration> dropped;
    const CssFilter filter{CssFeatureMask(mask), &dropped};

    CssParser parser(text);
    checkTokens(text, parser.tokens());
    (void)parser.imports();
    CssStyleSheet sheet;
    parser.parseInto(sheet, filter);
    parser.parseInto(sheet, filter);  // a second sheet text merging into the first
    CssDeclarationBlock attribute;
    parser.parseDeclarations(attribute, filter);
    for (const CssDiagnostic& diagnostic : parser.diagnostics()) {
        require(!formatCssMessage(diagnostic, QStringLiteral("x.css")).isEmpty());
    }

    for (const CssSelector& selector : sheet.selectors()) {
        require(selector.block >= 0 &&
                static_cast<std::size_t>(selector.block) < sheet.blocks().size());
        for (const CssDeclaration& declaration : sheet.blockOf(selector).declarations()) {
            CssDeclarationBlock again;
            const CssRawDeclaration raw{cssPropertyName(declaration.property),
                                        declaration.text,
                                        declaration.kind,
                                        declaration.number,
                                        0,
                                        {}};
            (void)checkDeclaration(again, raw, filter);
        }
    }
    (void)dumpCssSheet(sheet);
    cascadeOverAPage(sheet, text, CssFeatureMask(mask));
    return 0;
}
