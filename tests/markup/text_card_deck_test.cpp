#include "markup/text_card_deck.h"
#include "markup/tree_access.h"

#include <gtest/gtest.h>

namespace {

// Texts the program puts on its own cards come from servers and parser messages: markup,
// references and CDATA ends in them stay the characters they are.
TEST(TextCardDeck, TitleAndParagraphsAreLiteralText) {
    const QString title = QStringLiteral("A & B <i>");
    const QStringList paragraphs = {QStringLiteral("Type <b>&amp;</b> ]]> \"q\""),
                                    QStringLiteral("Line 3: caf\u00e9 &#65;")};
    const XmlDocument deck = textCardDeck(title, paragraphs);
    ASSERT_TRUE(hasWmlRoot(deck.get()));
    const xmlNode* card = findElement(xmlDocGetRootElement(deck.get()), "card");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(getAttribute(card, "title"), title);
    QStringList shown;
    for (const xmlNode* child = card->children; child; child = child->next) {
        ASSERT_TRUE(isElement(child, "p"));
        EXPECT_EQ(findElement(child, "b"), nullptr);
        shown << textContent(child);
    }
    EXPECT_EQ(shown, paragraphs);
}

}  // namespace
