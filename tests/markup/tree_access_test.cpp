#include "markup/tree_access.h"
#include "markup/libxml_types.h"

#include <gtest/gtest.h>

namespace {

XmlDocument parse(const char* text) {
    return XmlDocument(xmlReadMemory(text, int(strlen(text)), nullptr, "UTF-8", XML_PARSE_NONET));
}

const char* kDeck =
    "<wml><card id='c1'><p>Hi <b>bold</b><!--note--> there<![CDATA[ <raw> ]]></p>"
    "<p><x><select id='deep'/></x><select id='second'/></p>"
    "<p> \t\r\n<i/><img alt='' src='a.png'/></p></card></wml>";

}  // namespace

TEST(TreeAccess, ElementsAndRoots) {
    const XmlDocument doc = parse(kDeck);
    ASSERT_TRUE(doc);
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    EXPECT_TRUE(isElement(root, "wml"));
    EXPECT_FALSE(isElement(root, "WML"));
    EXPECT_FALSE(isElement(nullptr, "wml"));
    EXPECT_TRUE(hasWmlRoot(doc.get()));
    EXPECT_FALSE(hasHtmlRoot(doc.get()));
    EXPECT_FALSE(hasWmlRoot(nullptr));

    const XmlDocument page = parse("<?xml version='1.0'?><!--c--><html><body/></html>");
    EXPECT_TRUE(hasHtmlRoot(page.get()));
    EXPECT_FALSE(hasWmlRoot(page.get()));
    EXPECT_TRUE(hasWmlRoot(parse("<WML><CARD/></WML>").get()));
}

TEST(TreeAccess, FindElementShallowAndDeep) {
    const XmlDocument doc = parse(kDeck);
    const xmlNode* card = findElement(xmlDocGetRootElement(doc.get()), "card");
    ASSERT_TRUE(card);
    EXPECT_EQ(findElement(card, "select"), nullptr);  // grandchildren are not children
    const xmlNode* deep = findElement(card, "select", Search::Deep);
    ASSERT_TRUE(deep);
    EXPECT_EQ(getAttribute(deep, "id"), "deep");  // inside an earlier child beats a later sibling
    EXPECT_EQ(findElement(nullptr, "p"), nullptr);
    EXPECT_EQ(findElement(card, "nothing", Search::Deep), nullptr);
}

TEST(TreeAccess, TextAndFormatting) {
    const XmlDocument doc = parse(kDeck);
    const xmlNode* card = findElement(xmlDocGetRootElement(doc.get()), "card");
    const xmlNode* p = findElement(card, "p");
    EXPECT_EQ(textContent(p, 0), "Hi  there <raw> ");
    EXPECT_EQ(textContent(p, kTextOfElements), "Hi bold there <raw> ");
    EXPECT_EQ(textContent(p, kTextOfComments), "Hi note there <raw> ");
    EXPECT_EQ(textContent(p, kTextOfElements | kTextOfComments), "Hi boldnote there <raw> ");
    EXPECT_EQ(textContent(findElement(card, "img", Search::Deep)), "");

    const xmlNode* blankP = p->next->next;
    ASSERT_TRUE(isElement(blankP, "p"));
    EXPECT_FALSE(isNonBlankText(blankP->children));
    EXPECT_TRUE(isNonBlankText(p->children));
    EXPECT_FALSE(isNonBlankText(p));
    EXPECT_TRUE(isInlineFormatting(findElement(p, "b")));
    EXPECT_TRUE(isInlineFormatting(findElement(blankP, "i")));
    EXPECT_FALSE(isInlineFormatting(p));
}

TEST(TreeAccess, Attributes) {
    const XmlDocument doc = parse(kDeck);
    const xmlNode* img = findElement(xmlDocGetRootElement(doc.get()), "img", Search::Deep);
    ASSERT_TRUE(img);
    EXPECT_EQ(getAttribute(img, "src"), "a.png");
    EXPECT_EQ(getAttribute(img, "alt"), "");
    EXPECT_EQ(getAttribute(img, "title"), "");
    EXPECT_TRUE(hasAttribute(img, "alt"));
    EXPECT_FALSE(hasAttribute(img, "title"));
    EXPECT_FALSE(hasAttribute(nullptr, "alt"));
}
