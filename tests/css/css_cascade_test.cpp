#include "css/css_cascade.h"
#include "css/css_rule_index.h"
#include "css/css_xml_element.h"
#include "css_test_support.h"

#include <gtest/gtest.h>

#include <libxml/parser.h>

#include <random>

namespace {

// document > html > body > div#main.box > (p.x#a, span > p), and body > (P.note.big, td); the
// first p and the inner p come first among their parent's children.
struct Page {
    TestNode document{"", {}, nullptr};
    TestNode html{"html", {}, &document};
    TestNode body{"body", {}, &html, true};
    TestNode div{"div", {{"class", "box"}, {"id", "main"}}, &body, true};
    TestNode p{"p", {{"class", "x"}, {"id", "a"}}, &div, true};
    TestNode span{"span", {}, &div};
    TestNode deepP{"p", {}, &span, true};
    TestNode note{"P", {{"class", "note\tbig "}}, &body};
    TestNode td{"td", {{"bgcolor", "#ff0000"}, {"style", "background-color:blue"}}, &body};
};

class Cascade : public testing::Test {
protected:
    void sheets(const char* defaults, const char* document, const char* mandatory) {
        CssParser(QString::fromUtf8(defaults)).replaceSheet(defaultSheet);
        CssParser(QString::fromUtf8(document)).replaceSheet(documentSheet);
        CssParser(QString::fromUtf8(mandatory)).replaceSheet(mandatorySheet);
    }
    QString colourOf(const TestNode& node, const char* state = "") {
        const CssDeclarationBlock style =
            cascade.computedStyle(TestElement(node), QString::fromUtf8(state), nullptr);
        const CssDeclaration* colour = style.find(CssProperty::Color);
        return colour ? colour->text : QStringLiteral("none");
    }

    Page page;
    CssStyleSheet defaultSheet;
    CssStyleSheet documentSheet;
    CssStyleSheet mandatorySheet;
    CssCascade cascade{defaultSheet, documentSheet, mandatorySheet};
};

TEST_F(Cascade, SpecificityDecidesThenSheetOrder) {
    struct Case {
        const char* document;
        const char* colour;
    };
    const Case cases[] = {
        {"p {color:red} .x {color:blue}", "blue"},
        {".x {color:blue} p {color:red}", "blue"},
        {"p {color:red} .x {color:blue} #a {color:green}", "green"},
        {"#a {color:green} p.x {color:blue}", "green"},
        {"p {color:red} div p {color:blue}", "blue"},
        {"div p {color:blue} p {color:red}", "blue"},  // two element names outweigh one
        {"p {color:red} p {color:blue}", "blue"},      // equal weights: the later wins
        {"* {color:red}", "red"},
        {"div p {color:blue} * {color:red}", "blue"},  // '*' weighs nothing
        {"P.X#A {color:teal}", "teal"},
        {"#a {color:green} div p.x:first-child {color:blue}", "green"},
        {"html body div p {color:red} .x {color:blue}", "blue"},
    };
    for (const Case& c : cases) {
        sheets("", c.document, "");
        EXPECT_EQ(colourOf(page.p), c.colour) << c.document;
    }
}

// Each case lists the nodes, by the letters below, that the selector reaches.
struct SelectorCase {
    const char* selector;
    const char* reached;
};

class SelectorCases : public Cascade {
protected:
    void check(std::initializer_list<SelectorCase> cases) {
        const std::pair<char, const TestNode*> nodes[] = {
            {'h', &page.html}, {'b', &page.body},  {'d', &page.div},  {'p', &page.p},
            {'s', &page.span}, {'q', &page.deepP}, {'n', &page.note}, {'t', &page.td}};
        for (const SelectorCase& c : cases) {
            sheets("", (std::string(c.selector) + " {color:red}").c_str(), "");
            QString reached;
            for (const auto& [letter, node] : nodes) {
                if (colourOf(*node) == "red") {
                    reached += QChar::fromLatin1(letter);
                }
            }
            EXPECT_EQ(reached, QString::fromUtf8(c.reached)) << c.selector;
        }
    }
};

TEST_F(SelectorCases, Css21_5_3_UniversalSelector) {
    check({{"*", "hbdpsqnt"}, {"*.x", "p"}, {"* p", "pqn"}, {"div *", "psq"}, {"body * p", "pq"}});
}

TEST_F(SelectorCases, Css21_5_5_DescendantSelectors) {
    check({{"div p", "pq"},
           {"body p", "pqn"},
           {"html p", "pqn"},
           {"div span p", "q"},
           {"span div", ""},
           {"body div p", "pq"},
           {"#main P", "pq"},
           {".box *", "psq"}});
}

TEST_F(SelectorCases, Css21_5_6_ChildSelectors) {
    check({{"div > p", "p"},
           {"div>p", "p"},
           {"body > p", "n"},
           {"div > span > p", "q"},
           {"body > div p", "pq"},
           {"body div > p", "p"},
           {"html > div", ""},
           {"div p > p", ""}});
}

TEST_F(SelectorCases, Css21_5_8_3_ClassSelectors) {
    check({{".note", "n"},
           {".big", "n"},
           {"p.note.big", "n"},
           {".big.note", "n"},
           {".note.x", ""},
           {".not", ""},
           {"p.x", "p"},
           {"*.box", "d"},
           {".x.x", "p"}});
}

TEST_F(SelectorCases, Css21_5_9_IdSelectors) {
    check({{"#a", "p"},
           {"#a.x", "p"},
           {"#a.y", ""},
           {"p#a", "p"},
           {"span#a", ""},
           {"#main > #a", "p"}});
}

TEST_F(SelectorCases, Css21_5_11_1_FirstChild) {
    check({{"p:first-child", "pq"},
           {":first-child", "bdpq"},
           {"div > :first-child", "p"},
           {"div :first-child", "pq"},
           {"span:first-child", ""},
           {"html:first-child", ""}});
}

TEST_F(SelectorCases, Css21_5_8_1_AttributeSelectors) {
    check({{"[id]", "dp"},
           {"[class=x]", "p"},
           {"[class=X]", ""},  // values compare exactly
           {"[class~=big]", "n"},
           {"[class~=\"note\"]", "n"},
           {"[class=note]", ""},
           {"[class~=\"\"]", ""},
           {"[bgcolor|=\"#ff0000\"]", "t"},
           {"[style|=background]", "t"},
           {"[style|=back]", ""},
           {"P[CLASS]", "pn"},
           {"[id=main] > [ id = a ]", "p"},
           {"div[id][class] p", "pq"}});
}

TEST_F(Cascade, Css21_5_11_2_LinkPseudoClasses) {
    const TestNode fresh{"a", {{"href", "new.html"}}, &page.body};
    const TestNode seen{"a", {{"href", "seen.html"}}, &page.body};
    const TestNode inside{"em", {}, &seen};
    const TestNode anchor{"a", {{"name", "top"}}, &page.body};
    const TestNode empty{"a", {{"href", ""}}, &page.body};
    sheets("", ":link {color:blue} :visited {color:purple} :visited em {color:red}", "");
    // Without a history no link is visited.
    EXPECT_EQ(colourOf(seen), "blue");
    cascade.setVisitedTest([](const QString& href) { return href == "seen.html"; });
    EXPECT_EQ(colourOf(fresh), "blue");
    EXPECT_EQ(colourOf(seen), "purple");
    EXPECT_EQ(colourOf(inside), "red");
    EXPECT_EQ(colourOf(anchor), "none");
    EXPECT_EQ(colourOf(empty), "none");  // as the layout, which makes no link of it
    EXPECT_EQ(colourOf(page.p), "none");
}

// CSS 2.1 5.11.3: :active while OK is held on the focused item, which keeps its focus.
TEST_F(Cascade, Css21_5_11_3_ActiveHoldsWhileOkIsHeld) {
    sheets("", "p:active {color:red} p:focus {font-weight:bold}", "");
    EXPECT_EQ(colourOf(page.p, "active"), "red");
    EXPECT_EQ(colourOf(page.p, "selected"), "none");
    EXPECT_EQ(colourOf(page.p), "none");
    const CssDeclarationBlock held = cascade.computedStyle(TestElement(page.p), u"active", nullptr);
    EXPECT_NE(held.find(CssProperty::FontWeight), nullptr);
}

// CSS 2.1 5.11.2: :link is an a with an href, in every state; an a that only names a place
// is none, and a later :selected rule of the same specificity wins over it.
TEST_F(Cascade, LinkPseudoClassNamesAnchorsWithAnHref) {
    const TestNode link{"a", {{"href", "next.html"}}, &page.body};
    const TestNode place{"a", {{"id", "top"}}, &page.body};
    const TestNode empty{"a", {{"href", ""}}, &page.body};
    const TestNode span{"span", {}, &link};
    sheets("a:link {color:blue} a:selected {color:white}", "a:link span {color:red}", "");
    EXPECT_EQ(colourOf(link), "blue");
    EXPECT_EQ(colourOf(link, "selected"), "white");
    EXPECT_EQ(colourOf(place), "none");
    EXPECT_EQ(colourOf(empty), "none");
    EXPECT_EQ(colourOf(span), "red");
}

TEST_F(Cascade, StatePseudoClassesApplyToTheStyledElementOnly) {
    sheets("", ":selected {color:lime} div:selected p {color:red}", "");
    EXPECT_EQ(colourOf(page.deepP, "selected"), "lime");
    EXPECT_EQ(colourOf(page.p), "none");
    // CSS 2.1 5.11.3: the element that has the focus.
    sheets("", "p:focus {color:lime} div :focus {color:red}", "");
    EXPECT_EQ(colourOf(page.deepP, "selected"), "red");
    EXPECT_EQ(colourOf(page.note, "selected"), "lime");
    EXPECT_EQ(colourOf(page.p), "none");
}

TEST(CssSelectorTest, Css21_6_4_3_Specificity) {
    const std::pair<const char*, int> cases[] = {
        {"*", 0},
        {"li", 1},
        {"ul li", 2},
        {"ul ol > li", 3},
        {"ul ol li.red", 103},
        {"li.red.level", 201},
        {"#x34y", 10000},
        {"* :first-child", 100},
        {"a.c:d#b e", 10202},
        {"a[href]", 101},
        {"[a][b=c]", 200},
        {"a:link", 101},
        {"[a|=\"b\"]:visited#x", 10200},
    };
    for (const auto& [text, weight] : cases) {
        const ParsedSheet parsed = parseSheet(QString::fromUtf8(text) + " {color:red}");
        ASSERT_EQ(parsed.sheet.selectors().size(), 1u) << text;
        EXPECT_EQ(parsed.sheet.selectors()[0].specificity, weight) << text;
        EXPECT_EQ(parsed.dump.section(u'\n', 0, 0).remove(u'"'),
                  QString::fromUtf8(text).remove(u'"'))
            << text;
    }
}

TEST(CssSelectorTest, UnreadableSelectorsDropTheirGroup) {
    for (const char* text : {"> p", "p >", "p > > a", "p . x", "p:", "p, a > ", "a ~ b", "[", "p[]",
                             "[a=]", "[a b]", "[a=b c]", "[a=1]", "p:[a]", "a = b"}) {
        const ParsedSheet parsed = parseSheet(QString::fromUtf8(text) + " {color:red}");
        EXPECT_TRUE(parsed.sheet.selectors().empty()) << text;
        EXPECT_FALSE(parsed.diagnostics.isEmpty()) << text;
    }
}

// Each case: default, document and mandatory sheets, the td's style attribute, its colour.
TEST_F(Cascade, Css21_6_4_1_ImportanceAndOrigin) {
    struct Case {
        const char* defaults;
        const char* document;
        const char* mandatory;
        const char* style;
        const char* colour;
    };
    const Case cases[] = {
        // The device's defaults are the user agent's: important only among themselves.
        {"td {color:red !important}", "td {color:blue}", "", "", "blue"},
        {"td {color:red !important} td[bgcolor] {color:blue}", "", "", "", "red"},
        // The page's important declarations outweigh its normal ones, style attribute included.
        {"", "td {color:red !important} td[bgcolor] {color:blue}", "", "", "red"},
        {"", "td {color:red !important}", "", "color:blue", "red"},
        {"", "td {color:red !important}", "", "color:blue !important", "blue"},
        {"", "td {color:red !important} td {color:blue !important}", "", "", "blue"},
        // The mandatory sheet stands for the user's important declarations.
        {"", "td {color:red !important}", "td {color:green}", "color:blue !important", "green"},
        {"", "", "td {color:green !important} td {color:teal}", "", "green"},
    };
    for (const Case& c : cases) {
        sheets(c.defaults, c.document, c.mandatory);
        page.td.attributes = {{"bgcolor", "#ff0000"}, {"style", c.style}};
        EXPECT_EQ(colourOf(page.td), c.colour)
            << c.defaults << " | " << c.document << " | " << c.mandatory << " | " << c.style;
    }
    // Presentational attributes are no CSS text: "!important" does not make them important.
    sheets("", "td {background-color:blue}", "");
    page.td.attributes = {{"bgcolor", "red !important"}};
    const CssDeclarationBlock style = cascade.computedStyle(TestElement(page.td), u"", nullptr);
    EXPECT_EQ(dumpCssBlock(style), "background-color: Colour 0xff 'blue'\n");
}

TEST_F(Cascade, EachSourceWinsOverTheOnesBefore) {
    // default < document < presentational attributes < style attribute < mandatory
    sheets("td {color:gray; background-color:yellow; width:1px; height:1px; font-size:small}",
           "td {color:red; background-color:green; width:2px}", "td {font-size:large}");
    page.td.attributes = {{"width", "3"}, {"style", "color:blue"}};
    const CssDeclarationBlock style = cascade.computedStyle(TestElement(page.td), u"", nullptr);
    EXPECT_EQ(dumpCssBlock(style),
              "height: Number 1 '1px'\nbackground-color: Colour 0x8000 'green'\n"
              "width: Number 3 '3'\ncolor: Colour 0xff 'blue'\nfont-size: Keyword 5 'large'\n");

    sheets("", "", "td {background-color:black}");
    page.td.attributes = {{"bgcolor", "#ff0000"}, {"style", "background-color:blue"}};
    EXPECT_EQ(colourOf(page.td), "none");
    EXPECT_EQ(cascade.computedStyle(TestElement(page.td), u"", nullptr)
                  .find(CssProperty::BackgroundColor)
                  ->text,
              "black");
    mandatorySheet.clear();
    EXPECT_EQ(cascade.computedStyle(TestElement(page.td), u"", nullptr)
                  .find(CssProperty::BackgroundColor)
                  ->text,
              "blue");
}

TEST_F(Cascade, DeviceSheetsIgnoreSelectorsOfSeveralParts) {
    sheets("div p {color:red}", "", "div p {color:blue}");
    EXPECT_EQ(colourOf(page.p), "none");
}

TEST_F(Cascade, PresentationalAttributesInOrder) {
    page.div.attributes = {{"align", "center"},   {"width", "50%"},     {"height", "10"},
                           {"border", "2"},       {"valign", "middle"}, {"bgcolor", "silver"},
                           {"style", "width:4px"}};
    EXPECT_EQ(dumpCssBlock(cascade.attributeStyle(TestElement(page.div))),
              "background-color: Colour 0xc0c0c0 'silver'\n"
              "vertical-align: Keyword 6 'middle'\n"
              "border-top-width: Number 2 '2'\nborder-right-width: Number 2 '2'\n"
              "border-bottom-width: Number 2 '2'\nborder-left-width: Number 2 '2'\n"
              "height: Number 10 '10'\ntext-align: Keyword 2 'center'\n"
              "width: Number 4 '4px'\n");
}

TEST_F(Cascade, StyleAttributeProblemsCarryTheDocumentsPlace) {
    page.p.attributes = {{"style", "color: red; white-space: pre; colour: blue"}};
    cascade.setFeatureMask(CssFeatureMask(CssFeatureMask::kAll & ~0x2000));
    CssAttributeReport report;
    report.styleStart = {500, 40, 17};
    const CssDeclarationBlock style = cascade.attributeStyle(TestElement(page.p), &report);
    EXPECT_EQ(dumpCssBlock(style), "color: Colour 0xff0000 'red'\n");
    ASSERT_EQ(report.diagnostics.size(), 1u);
    EXPECT_EQ(formatCssMessage(report.diagnostics[0], "page.html"),
              "Line 40, col 47: Invalid property: colour: blue (page.html)");
    ASSERT_EQ(report.dropped.size(), 1u);
    EXPECT_EQ(formatCssMessage(report.dropped[0], "page.html"),
              "Line 40, col 29: Not supported by the device: white-space: pre (page.html)");
}

TEST_F(Cascade, InheritsFontAndTextPropertiesOnly) {
    CssDeclarationBlock parent;
    CssParser(QStringLiteral("color: red; margin: 3px; font-size: 20px; text-align: right; "
                             "background-color: blue"))
        .parseDeclarations(parent);
    const CssDeclarationBlock style = cascade.computedStyle(TestElement(page.p), u"", &parent);
    EXPECT_EQ(dumpCssBlock(style),
              "color: Colour 0xff0000 'red'\nfont-size: Number 20 '20px'\n"
              "text-align: Keyword 3 'right'\n");
}

TEST_F(Cascade, FeatureMaskFiltersDocumentSheetsAndAttributesOnly) {
    sheets("p {color:red}", "p {color:blue; text-align:center}", "");
    page.p.attributes = {{"class", "x"}, {"style", "text-decoration: underline"}};
    cascade.setFeatureMask(CssFeatureMask(CssFeatureMask::kAll & ~(0x1 | 0x20000)));
    EXPECT_EQ(dumpCssBlock(cascade.computedStyle(TestElement(page.p), u"", nullptr)),
              "color: Colour 0xff0000 'red'\ntext-align: Keyword 2 'center'\n");
}

// The index must give exactly the rules a walk over every selector gives.
TEST(CssRuleIndexTest, AgreesWithTestingEverySelector) {
    std::mt19937 random(7);
    const char* const names[] = {"", "p", "div", "A", "span"};
    const char* const classes[] = {"", "x", "y", "X", "x y"};
    const char* const ids[] = {"", "a", "b"};
    const char* const pseudo[] = {"", "selected", "first-child"};
    const auto pick = [&](const auto& list) {
        return QString::fromUtf8(list[random() % std::size(list)]);
    };
    QString css;
    for (int i = 0; i < 400; ++i) {
        const int parts = 1 + static_cast<int>(random() % 3);
        for (int k = 0; k < parts; ++k) {
            const QString name = pick(names), cls = pick(classes), id = pick(ids),
                          ps = pick(pseudo);
            css += (k ? (random() % 2 ? " " : " > ") : "") +
                   (name.isEmpty() && cls.isEmpty() && id.isEmpty() && ps.isEmpty()
                        ? QStringLiteral("*")
                        : name + (cls.isEmpty() ? "" : "." + QString(cls).replace(u' ', u'.')) +
                              (ps.isEmpty() ? "" : ":" + ps) + (id.isEmpty() ? "" : "#" + id));
        }
        css += QStringLiteral(" { z-index: %1 }\n").arg(i);
    }
    CssStyleSheet sheet;
    CssParser(css).parseInto(sheet);
    ASSERT_GT(sheet.selectors().size(), 100u);
    CssRuleIndex index;
    index.update(sheet);

    std::vector<TestNode> nodes(300);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        nodes[i].name = pick(names);
        nodes[i].attributes = {{"class", pick(classes)}, {"id", pick(ids)}};
        nodes[i].parent = i ? &nodes[random() % i] : nullptr;
        nodes[i].firstChild = random() % 2;
    }
    int matched = 0;
    for (const TestNode& node : nodes) {
        for (const char* state : {"", "selected"}) {
            for (const CssMultiPart multi : {CssMultiPart::Allowed, CssMultiPart::NotAllowed}) {
                const TestElement element(node);
                CssAncestry walk(element);
                CssAncestry indexed(element);
                const auto expected = cssMatchingRules(sheet, walk, QString(state), multi);
                const auto found = index.matchingRules(sheet, indexed, QString(state), multi);
                ASSERT_EQ(found.size(), expected.size());
                for (std::size_t k = 0; k < found.size(); ++k) {
                    EXPECT_EQ(found[k].selector, expected[k].selector);
                    EXPECT_EQ(found[k].specificity, expected[k].specificity);
                }
                matched += static_cast<int>(found.size());
            }
        }
    }
    EXPECT_GT(matched, 300);
}

TEST(CssXmlElementTest, AdaptsALibxml2Tree) {
    const char page[] =
        "<html><body><div class='box'><p id='a' style='color:red'>t</p></div></body></html>";
    const std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> doc(
        xmlReadMemory(page, sizeof page - 1, "page.html", nullptr, XML_PARSE_NONET), xmlFreeDoc);
    ASSERT_TRUE(doc);
    const xmlNode* p = xmlDocGetRootElement(doc.get())->children->children->children;
    CssStyleSheet defaults, document, mandatory;
    CssParser(QStringLiteral(".box p {font-size: 9px} #a {color: blue; text-align: right}"))
        .parseInto(document);
    const CssCascade cascade(defaults, document, mandatory);
    EXPECT_EQ(dumpCssBlock(cascade.computedStyle(CssXmlElement(p), u"", nullptr)),
              "font-size: Number 9 '9px'\ntext-align: Keyword 3 'right'\n"
              "color: Colour 0xff0000 'red'\n");
    EXPECT_TRUE(CssXmlElement(p).parent()->parent()->parent()->parent()->name().isEmpty());
}

}  // namespace
