// The WML rebuild of decks that are not well-formed: the tree a lenient handset reads, dumped
// as text, and its bounds on hostile input.
#include "markup/wml_soup_builder.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QByteArrayList>

namespace {

// "name[attribute=value](children)", text in quotes, siblings apart by a space.
QByteArray dump(const xmlNode* node) {
    QByteArrayList siblings;
    for (; node; node = node->next) {
        if (node->type == XML_TEXT_NODE) {
            siblings += '"' + QByteArray(reinterpret_cast<const char*>(node->content)) + '"';
            continue;
        }
        QByteArray out = reinterpret_cast<const char*>(node->name);
        for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
            out += QByteArray("[") + reinterpret_cast<const char*>(attribute->name) + "=" +
                   reinterpret_cast<const char*>(attribute->children->content) + "]";
        }
        if (node->children)
            out += "(" + dump(node->children) + ")";
        siblings += out;
    }
    return siblings.join(' ');
}

QByteArray rebuilt(const QByteArray& text) {
    const std::atomic<bool> stop{false};
    const XmlDocument document = buildWmlSoup(text, stop);
    if (!document)
        return "(none)";
    return dump(xmlDocGetRootElement(document.get()));
}

TEST(WmlSoupBuilder, BuildsTheTreeALenientHandsetReads) {
    const struct {
        const char* fault;
        QByteArray text;
        QByteArray tree;
    } cases[] = {
        {"stray end tag before the first card",
         "<wml></card><card id=\"a\"><p>words</p></card></wml>", R"(wml(card[id=a](p("words"))))"},
        {"unclosed br", "<wml><card><p>one<br>two</p></card></wml>",
         R"(wml(card(p("one" br "two"))))"},
        {"unclosed input and img, card never closed",
         "<wml><card><p>A: <input name=\"n\"> b <img src=\"i.wbmp\" alt=\"x\"> c",
         R"(wml(card(p("A: " input[name=n] " b " img[src=i.wbmp][alt=x] " c"))))"},
        {"mismatched end tag", "<wml><card><p><b>x</p><p>y</p></card></wml>",
         R"(wml(card(p(b("x")) p("y"))))"},
        {"end tag of nothing open", "<wml><card><p>x</i>y</p></card></wml>",
         R"(wml(card(p("xy"))))"},
        {"a card closes the open card", "<wml><card id=\"a\"><p>one<card id=\"b\"><p>two</wml>",
         R"(wml(card[id=a](p("one")) card[id=b](p("two"))))"},
        {"a p closes the open p", "<wml><card><p>one<p>two</card></wml>",
         R"(wml(card(p("one") p("two"))))"},
        {"a table inside p", "<wml><card><p><table columns=2><tr><td>a<td>b</tr></table>",
         R"(wml(card(p(table[columns=2](tr(td("a") td("b")))))))"},
        {"upper case and unquoted attributes",
         "<WML><CARD ID=a TITLE='T 1'><P ALIGN=center>x<BR/>y</P></CARD></WML>",
         R"(wml(card[id=a][title=T 1](p[align=center]("x" br "y"))))"},
        {"everything before the deck is skipped",
         "<?xml version=\"1.0\"?>ml PUBLIC junk</card><!DOCTYPE wml [<!ENTITY a \"b\">]>"
         "<!-- note --><wml><card><p>x</p></card></wml>trailing",
         R"(wml(card(p("x")) "trailing"))"},
        {"references, CDATA, a lone <, a quote never closed",
         "<wml><card><p>a&amp;b&nbsp;&bogus; <![CDATA[<i>]]> 1 < 2 <a href=\"x>go</a>",
         "wml(card(p(\"a&b\xC2\xA0&bogus; <i> 1 < 2 \" a[href=x](\"go\"))))"},
        {"a reference in an attribute", "<wml><card><p><a href=\"x?a=1&amp;b=&lt;\">go</a>",
         R"(wml(card(p(a[href=x?a=1&b=<]("go")))))"},
        {"no deck at all", "<html><p>text</p></html>", "(none)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rebuilt(c.text), c.tree) << c.fault;
}

TEST(WmlSoupBuilder, HostileNestingAndStrayEndTagsStayBounded) {
    QByteArray text = "<wml><card><p>";
    text += QByteArray("<x>").repeated(100000) + "deep" + QByteArray("</y>").repeated(100000);
    text += "</p><p>after</p></card></wml>";
    const std::atomic<bool> stop{false};
    const XmlDocument document = buildWmlSoup(text, stop);
    ASSERT_TRUE(document);
    int depth = 0;
    const xmlNode* deepest = xmlDocGetRootElement(document.get());
    while (deepest->children && deepest->children->type == XML_ELEMENT_NODE) {
        deepest = deepest->children;
        ++depth;
    }
    EXPECT_EQ(depth + 1, 256);
    ASSERT_TRUE(deepest->children);
    EXPECT_STREQ(reinterpret_cast<const char*>(deepest->children->content), "deep");
    // The stray end tags closed nothing; the next p is the card's second child.
    const xmlNode* card = xmlDocGetRootElement(document.get())->children;
    ASSERT_TRUE(card->children && card->children->next);
    EXPECT_STREQ(reinterpret_cast<const char*>(card->children->next->children->content), "after");
}

TEST(WmlSoupBuilder, ATagOfManyAttributesKeepsTheFirstOfEachName) {
    QByteArray tag = "<wml><card id=\"a\"";
    for (int i = 0; i < 100000; ++i)
        tag += " n" + QByteArray::number(i % 50000) + "=" + QByteArray::number(i);
    EXPECT_TRUE(rebuilt(tag + "><p>x").endsWith(R"([n49999=49999](p("x"))))")) << "bounded";
}

TEST(WmlSoupBuilder, AStoppedBuildGivesNoTree) {
    const std::atomic<bool> stop{true};
    EXPECT_FALSE(buildWmlSoup("<wml><card><p>x</p></card></wml>", stop));
}

}  // namespace
