// Copy text of a laid-out page: what the boxes show, paragraphs on lines of their own.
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
    // Markers as the layout draws them, whatever the list element.
    {"roman", "<ol style=\"list-style-type: lower-roman\"><li>x</li><li>y</li></ol>",
     "a. x\r\nb. y\r\n"},
    {"upper", "<ul style=\"list-style-type: upper-alpha\"><li>x</li><li>y</li></ul>",
     "A. x\r\nB. y\r\n"},
    {"bulleted", "<ol style=\"list-style-type: disc\"><li>x</li></ol>", "* x\r\n"},
    {"unmarked", "<ul style=\"list-style-type: none\"><li>x</li><li>y</li></ul>", "x\r\ny\r\n"},
    {"table", "<table><tr><td>a</td><td>b c</td></tr></table>after", "a\tb c\r\nafter\r\n"},
    // Only the first caption is laid out.
    {"captions",
     "<table><caption>First</caption><caption>Second</caption><tr><td>x</td></tr></table>",
     "First\r\nx\r\n"},
    {"hidden",
     "<p>shown<script>no()</script><span style=\"display: none\">secret</span></p>"
     "<div style=\"display: none\">Secret words</div>",
     "shown\r\n"},
    {"hidden_table_parts",
     "<table><caption style=\"display: none\">Cap</caption><tr><td>a</td>"
     "<td style=\"display: none\">secret</td><td>b</td></tr>"
     "<tr style=\"display: none\"><td>gone</td></tr></table>",
     "a\tb\r\n"},
    {"empty", "", ""},
};

class CopyText : public testing::TestWithParam<TextCase> {};

TEST_P(CopyText, OfTheLaidOutPage) {
    const TextCase& c = GetParam();
    XhtmlFixture fixture;
    fixture.show(XhtmlFixture::page(c.body));
    EXPECT_EQ(fixture.layout->copyText(), QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(Pages, CopyText, testing::ValuesIn(kTextCases),
                         [](const testing::TestParamInfo<TextCase>& info) {
                             return std::string(info.param.name);
                         });

// The screen wraps a paragraph onto several rows; the copy joins them again, with the blank
// it wrapped at, and a word cut for being wider than the line without one.
TEST(CopyTextWrapping, JoinsTheLinesAParagraphWrapsOnto) {
    XhtmlFixture fixture;
    const char* words = "Ferries leave the harbour every hour until the evening";
    const char* word = "Supercalifragilisticexpialidocious";
    fixture.show(XhtmlFixture::page(QByteArray("<p>") + words + "</p><p>" + word + "</p>"), 60);
    EXPECT_GT(fixture.layout->screenRows().size(), 4);
    EXPECT_EQ(fixture.layout->copyText(),
              QString::fromLatin1(words) + "\r\n" + QString::fromLatin1(word) + "\r\n");
}

TEST(CopyTextBounds, DeepNestingIsLaidOutWithoutRecursion) {
    XhtmlFixture fixture;
    fixture.show(XhtmlFixture::page("<div>top</div>"));
    xmlNode* node = xmlFirstElementChild(const_cast<xmlNode*>(fixture.body));
    for (int i = 0; i < 100000; ++i) {
        node = xmlNewChild(node, nullptr, BAD_CAST(i % 2 ? "span" : "div"),
                           i == 99999 ? BAD_CAST "bottom" : nullptr);
    }
    fixture.layout->layOut(fixture.body, fixture.viewWidth());
    const QString text = fixture.layout->copyText();
    EXPECT_TRUE(text.startsWith("top")) << qPrintable(text.left(80));
    EXPECT_TRUE(text.endsWith("bottom\r\n")) << qPrintable(text.right(80));
}

}  // namespace
