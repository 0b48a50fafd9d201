#include "xhtml_fixture.h"

#include "markup/tree_access.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    const char* name;
    const char* body;
    const char* text;
};

const TextCase kTextCases[] = {
    {"blocks", "<p>one  two\n three</p><div>four</div>five", "one two three\r\nfour\r\nfive\r\n"},
    {"inline", "<p>a <b>bold</b> <i>and</i> <a href=\"x\">link</a></p>", "a bold and link\r\n"},
    {"break", "<p>line<br/>next<br/><br/>gap</p>", "line\r\nnext\r\n\r\ngap\r\n"},
    {"pre", "<pre>keep  this\n  indent</pre>", "keep  this\r\n  indent\r\n"},
    {"ordered", "<ol><li>x</li><li>y</li></ol>", "1. x\r\n2. y\r\n"},
    {"unordered", "<ul><li>x</li><li>y</li></ul>", "* x\r\n* y\r\n"},
    {"table",
     "<table><tr><td>a</td><td>b c</td></tr><tbody><tr><th>d</th><td><p>e</p><p>f</p></td></tr>"
     "</tbody></table>after",
     "a\tb c\r\nd\te f\r\nafter\r\n"},
    {"hidden", "<p>shown<script>no()</script><input value=\"v\"/></p>", "shown\r\n"},
    {"headings", "<h1>Title</h1><h2>Sub</h2>text", "Title\r\nSub\r\ntext\r\n"},
    {"empty", "", ""},
};

class PlainText : public testing::TestWithParam<TextCase> {};

TEST_P(PlainText, OfTheBody) {
    const TextCase& c = GetParam();
    XmlDocument tree = parseDeck(XhtmlFixture::page(c.body));
    const xmlNode* body = findElement(xmlDocGetRootElement(tree.get()), "body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(xhtmlPlainText(body), QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(Pages, PlainText, testing::ValuesIn(kTextCases),
                         [](const testing::TestParamInfo<TextCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(PlainTextBounds, DeepNestingIsWalkedWithoutRecursion) {
    XmlDocument tree = parseDeck(XhtmlFixture::page("<div>top</div>"));
    xmlNode* node = xmlFirstElementChild(findElement(xmlDocGetRootElement(tree.get()), "body"));
    for (int i = 0; i < 100000; ++i) {
        node = xmlNewChild(node, nullptr, BAD_CAST(i % 2 ? "span" : "div"),
                           i == 99999 ? BAD_CAST "bottom" : nullptr);
    }
    const QString text = xhtmlPlainText(findElement(xmlDocGetRootElement(tree.get()), "body"));
    EXPECT_TRUE(text.startsWith("top\r\n"));
    EXPECT_TRUE(text.endsWith("bottom\r\n"));
}

}  // namespace
