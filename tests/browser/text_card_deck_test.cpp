#include "markup/text_card_deck.h"
#include "browser_fixture.h"

#include <gtest/gtest.h>

namespace {

// The program's own cards carry texts from servers and parser messages: markup, references,
// CDATA ends and dollar signs in them reach the phone as the characters they are.
TEST(TextCardDeck, ThePhoneShowsTheTextsAsTheyAre) {
    const QString title = QStringLiteral("A & B <i> $(t)");
    const QStringList paragraphs = {QStringLiteral("Type <b>&amp;</b> ]]> \"q\""),
                                    QStringLiteral("Line 3: caf\u00e9 &#65; $(x) costs $$5")};
    BrowserFixture f;
    f.browser->context().setVariable("t", "variable");
    f.browser->context().setVariable("x", "variable");
    f.deck = textCardDeck(title, paragraphs);
    ASSERT_TRUE(f.browser->showCard(f.deck.get(), QString()));
    EXPECT_EQ(f.browser->cardView().activeTitle().titleText(), title);
    EXPECT_EQ(f.browser->cardAsText().split("\r\n", Qt::SkipEmptyParts), paragraphs);
}

}  // namespace
