// The CSS engine on generated input: parsing a 1 MB and a 100 KB sheet of many rules that use
// every property (the time per byte should not grow with the size: the ratio printed after the
// table should stay near 10), and the computed styles of 10 000 elements against 1 000
// selectors, with the parts that make it up measured apart: matching every selector, matching
// through the rule index, and the whole cascade with its merges and attribute parsing.
#include "cpu_times_reporter.h"
#include "css/css_cascade.h"
#include "css/css_parser.h"
#include "css/css_rule_index.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <string>

namespace {

// One valid declaration for every property of the table.
const char* const kDeclarations[] = {"background: #fff url(a.png) no-repeat",
                                     "background-attachment: fixed",
                                     "background-color: red",
                                     "background-image: url(b.gif)",
                                     "background-position: center 10%",
                                     "background-repeat: repeat-x",
                                     "border: 1px solid blue",
                                     "border-bottom: 2px dashed",
                                     "border-bottom-color: #abc",
                                     "border-bottom-style: dotted",
                                     "border-bottom-width: thin",
                                     "border-color: red green",
                                     "border-left: thick",
                                     "border-left-color: navy",
                                     "border-left-style: groove",
                                     "border-left-width: 3px",
                                     "border-right: 1px red",
                                     "border-right-color: teal",
                                     "border-right-style: ridge",
                                     "border-right-width: medium",
                                     "border-style: inset outset",
                                     "border-top: 1px solid",
                                     "border-top-color: lime",
                                     "border-top-style: double",
                                     "border-top-width: 2px",
                                     "border-width: 1px 2px 3px",
                                     "clear: both",
                                     "cursor: pointer",
                                     "display: block",
                                     "float: left",
                                     "position: relative",
                                     "visibility: hidden",
                                     "height: 20px",
                                     "line-height: 1.5em",
                                     "max-height: 40px",
                                     "max-width: 90%",
                                     "min-height: 2px",
                                     "min-width: 4px",
                                     "width: 50%",
                                     "font: italic bold 12px Arial, serif",
                                     "font-family: Verdana, sans-serif",
                                     "font-size: small",
                                     "font-size-adjust: 0.5",
                                     "font-stretch: wider",
                                     "font-style: italic",
                                     "font-variant: small-caps",
                                     "font-weight: 700",
                                     "font-margin-bottom: 1px",
                                     "font-margin-left: 1px",
                                     "font-margin-right: 1px",
                                     "font-margin-top: 1px",
                                     "content: \"x\"",
                                     "counter-increment: c",
                                     "counter-reset: c",
                                     "quotes: '<' '>'",
                                     "list-style: square inside",
                                     "list-style-image: url(dot.png)",
                                     "list-style-position: outside",
                                     "list-style-type: decimal",
                                     "marker-offset: 2px",
                                     "margin: 1px 2px 3px 4px",
                                     "margin-bottom: 1px",
                                     "margin-left: auto",
                                     "margin-right: 2px",
                                     "margin-top: 1cm",
                                     "outline: 1px dotted invert",
                                     "outline-color: red",
                                     "outline-style: solid",
                                     "outline-width: thin",
                                     "padding: 2px 4px",
                                     "padding-bottom: 1px",
                                     "padding-left: 1mm",
                                     "padding-right: 1pc",
                                     "padding-top: 0.5in",
                                     "bottom: 0",
                                     "clip: auto",
                                     "left: 3px",
                                     "overflow: hidden",
                                     "right: auto",
                                     "top: 1px",
                                     "vertical-align: middle",
                                     "z-index: 4",
                                     "border-collapse: collapse",
                                     "border-spacing: 2px",
                                     "caption-side: top",
                                     "empty-cells: show",
                                     "table-layout: fixed",
                                     "color: rgb(10, 20, 30)",
                                     "direction: ltr",
                                     "letter-spacing: 1px",
                                     "text-align: center",
                                     "text-decoration: underline",
                                     "text-indent: 10%",
                                     "text-transform: uppercase",
                                     "unicode-bidi: embed",
                                     "white-space: nowrap",
                                     "word-spacing: 2px",
                                     "-wap-marquee: marquee",
                                     "-wap-marquee-style: scroll",
                                     "-wap-marquee-loop: infinite",
                                     "-wap-marquee-dir: ltr",
                                     "-wap-marquee-speed: fast",
                                     "-wap-access-key: 1",
                                     "-wap-input-format: \"*N\"",
                                     "-wap-input-required: true"};

QString selectorFor(int i) {
    switch (i % 5) {
        case 0:
            return QStringLiteral("p.c%1").arg(i % 60);
        case 1:
            return QStringLiteral("#id%1").arg(i % 250);
        case 2:
            return QStringLiteral("div span.k%1").arg(i % 40);
        case 3:
            return QStringLiteral("h%1, em, a:selected").arg(i % 6);
        default:
            return QStringLiteral(".c%1").arg(i % 60);
    }
}

QString generatedSheet(qsizetype size) {
    QString text;
    text.reserve(size + 1024);
    std::size_t next = 0;
    for (int i = 0; text.size() < size; ++i) {
        text += selectorFor(i) + QStringLiteral(" {\n");
        for (int k = 0; k < 8; ++k, ++next) {
            text += QStringLiteral("  ") +
                    QString::fromLatin1(kDeclarations[next % std::size(kDeclarations)]) +
                    QStringLiteral(";\n");
        }
        text += QStringLiteral("}\n/* rule ") + QString::number(i) + QStringLiteral(" */\n");
    }
    return text;
}

void BM_ParseSheet(benchmark::State& state) {
    const QString text = generatedSheet(state.range(0));
    for (auto _ : state) {
        CssParser parser(text);
        CssStyleSheet sheet;
        parser.parseInto(sheet);
        benchmark::DoNotOptimize(sheet.selectors().data());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ParseSheet)->Arg(100 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond);

// A document of 10 000 elements: a spine of nested divs with paragraphs, spans and links.
struct Document {
    struct Node : CssElement {
        QString tag;
        QString cls;
        QString id;
        QString style;
        const Node* up = nullptr;
        bool first = false;
        QString name() const override { return tag; }
        bool isFirstChild() const override { return first; }
        QString attribute(QLatin1StringView key) const override {
            if (key == QLatin1StringView("class"))
                return cls;
            if (key == QLatin1StringView("id"))
                return id;
            if (key == QLatin1StringView("style"))
                return style;
            return {};
        }
        std::unique_ptr<CssElement> parent() const override {
            if (!up)
                return nullptr;
            auto copy = std::make_unique<Node>(*up);
            return copy;
        }
    };
    std::vector<Node> nodes;

    Document() {
        static const char* const tags[] = {"div", "p", "span", "a", "em", "h2"};
        nodes.resize(10000);
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            Node& node = nodes[i];
            node.tag = QString::fromLatin1(tags[i % std::size(tags)]);
            if (i % 3 == 0)
                node.cls = QStringLiteral("c%1").arg(i % 60);
            if (i % 7 == 0)
                node.cls = QStringLiteral("k%1").arg(i % 40);
            if (i % 11 == 0)
                node.id = QStringLiteral("id%1").arg(i % 250);
            if (i % 13 == 0)
                node.style = QStringLiteral("color: red; margin-left: 2px");
            node.up = i == 0 ? nullptr : &nodes[(i - 1) / 4];
            node.first = i > 0 && (i - 1) % 4 == 0;
        }
    }
};

// Distinct selectors of every kind; about one element in three matches one of them.
QString sheetOfSelectors(int count) {
    QString text;
    for (int i = 0; i < count; ++i) {
        QString selector;
        switch (i % 5) {
            case 0:
                selector = QStringLiteral("p.c%1").arg(i);
                break;
            case 1:
                selector = QStringLiteral("#id%1").arg(i);
                break;
            case 2:
                selector = QStringLiteral("div span.k%1").arg(i);
                break;
            case 3:
                selector = QStringLiteral("em.c%1, a:selected").arg(i);
                break;
            default:
                selector = QStringLiteral(".c%1").arg(i);
                break;
        }
        text += selector + QStringLiteral(" { ") +
                QString::fromLatin1(kDeclarations[i % std::size(kDeclarations)]) +
                QStringLiteral(" }\n");
    }
    return text;
}

struct CascadeFixture {
    Document document;
    CssStyleSheet defaults;
    CssStyleSheet sheet;
    CssStyleSheet mandatory;
    CascadeFixture() {
        CssParser(QStringLiteral("p { margin: 2px } a { color: blue } h2 { font-size: large }"))
            .parseInto(defaults);
        CssParser(sheetOfSelectors(1000)).parseInto(sheet);
        CssParser(QStringLiteral("input { font-size: medium }")).parseInto(mandatory);
    }
};

CascadeFixture& fixture() {
    static CascadeFixture shared;
    return shared;
}

void BM_MatchEverySelector(benchmark::State& state) {
    CascadeFixture& f = fixture();
    for (auto _ : state) {
        std::size_t matched = 0;
        for (const auto& node : f.document.nodes) {
            CssAncestry ancestry(node);
            matched += cssMatchingRules(f.sheet, ancestry, u"", CssMultiPart::Allowed).size();
        }
        benchmark::DoNotOptimize(matched);
    }
    state.counters["selectors"] = double(f.sheet.selectors().size());
    state.counters["elements"] = double(f.document.nodes.size());
}
BENCHMARK(BM_MatchEverySelector)->Unit(benchmark::kMillisecond);

void BM_MatchIndexed(benchmark::State& state) {
    CascadeFixture& f = fixture();
    CssRuleIndex index;
    index.update(f.sheet);
    for (auto _ : state) {
        std::size_t matched = 0;
        for (const auto& node : f.document.nodes) {
            CssAncestry ancestry(node);
            matched += index.matchingRules(f.sheet, ancestry, u"", CssMultiPart::Allowed).size();
        }
        benchmark::DoNotOptimize(matched);
    }
}
BENCHMARK(BM_MatchIndexed)->Unit(benchmark::kMillisecond);

void BM_ComputedStyles(benchmark::State& state) {
    CascadeFixture& f = fixture();
    const CssCascade cascade(f.defaults, f.sheet, f.mandatory);
    for (auto _ : state) {
        std::vector<CssDeclarationBlock> styles(f.document.nodes.size());
        for (std::size_t i = 0; i < f.document.nodes.size(); ++i) {
            const CssDeclarationBlock* parent = i == 0 ? nullptr : &styles[(i - 1) / 4];
            styles[i] = cascade.computedStyle(f.document.nodes[i], u"", parent);
        }
        benchmark::DoNotOptimize(styles.data());
    }
}
BENCHMARK(BM_ComputedStyles)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    CpuTimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("parse 1 MB / 100 KB (processor time)", "BM_ParseSheet/1048576",
                        "BM_ParseSheet/102400", " (10.24 when linear; goal <= 11)");
    benchmark::Shutdown();
    return 0;
}
