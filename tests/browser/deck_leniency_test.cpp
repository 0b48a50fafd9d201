// Decks as real sites wrote them: HTML leftovers and upper-case names lose no text.
#include "browser/deck_leniency.h"
#include "browser_fixture.h"
#include "core/key_codes.h"
#include "markup/tree_access.h"

#include <gtest/gtest.h>

namespace {

QString screenText(const BrowserFixture& f) {
    return f.rowTexts().simplified();
}

}  // namespace

TEST(DeckLeniency, TextInsideElementsWmlDoesNotKnowIsShownInPlace) {
    const struct {
        const char* body;
        const char* shown;  // the rows' text, white space collapsed
    } cases[] = {
        {"<p><font size=\"4\">Hello</font> world</p>", "Hello world"},
        {"<center><p>Centred</p></center>", "Centred"},
        {"<p>one<div>two</div>three</p>", "onetwothree"},
        {"<p><span><font color=\"red\"><b>Deep</b></font></span> text</p>", "Deep text"},
        {"<p><font/>empty <font></font>fonts</p>", "empty fonts"},
        {"<body><p>In a body</p></body>", "In a body"},
        {"<p><table columns=\"1\"><tr><td><font>Cell</font></td></tr></table></p>", "Cell"},
        {"<P ALIGN=\"center\">Upper <B>bold</B><BR/>row</P>", "Upper bold row"},
        {"<p>Shown<script>hidden()</script><style>p{}</style><title>Title</title></p>", "Shown"},
        {"Loose <b>text</b><br/><a href=\"#b\">link</a>\n<p>Para</p> after <do type=\"accept\">"
         "<go href=\"#b\"/></do>",
         "Loose text link Para after"},
        {"<font>In a card</font>", "In a card"},
    };
    for (const auto& c : cases) {
        MessageLines messages;
        BrowserFixture f;
        ASSERT_TRUE(f.show(oneCardDeck(c.body))) << c.body;
        EXPECT_EQ(screenText(f), c.shown) << c.body;
        EXPECT_EQ(f.browser->cardAsText().simplified(), c.shown) << c.body;
    }
}

TEST(DeckLeniency, AnUnknownElementInsideALinkIsPartOfTheLink) {
    BrowserFixture f;
    ASSERT_TRUE(f.show(oneCardDeck("<p><a href=\"#b\"><font>Go</font> <span>on</span></a></p>")));
    ASSERT_EQ(f.browser->cardState().items.size(), 1u);
    EXPECT_EQ(f.browser->cardState().items[0].kind, ItemKind::Link);
    EXPECT_EQ(screenText(f), "Go on");
}

TEST(DeckLeniency, AnUpperCaseDeckIsReadAsWml) {
    const QByteArray deck =
        "<?xml version=\"1.0\"?>\n<WML>\n"
        "<TEMPLATE><DO TYPE=\"prev\" LABEL=\"Back\"><PREV/></DO></TEMPLATE>\n"
        "<CARD ID=\"a\" TITLE=\"First\">\n"
        "<P><A HREF=\"#b\">HERE</A> and <A HREF=\"#c\">there</A></P>\n</CARD>\n"
        "<Card Id=\"b\"><ONEVENT TYPE=\"onenterforward\"><GO HREF=\"#a\"/></ONEVENT>"
        "<P>Card B</P></Card></WML>";
    BrowserFixture f;
    f.setMain("phone.follow_events", "0");
    ASSERT_TRUE(f.show(deck));
    EXPECT_EQ(screenText(f), "HERE and there");
    ASSERT_EQ(f.browser->cardState().items.size(), 2u);
    ASSERT_EQ(f.browser->cardState().doTasks.size(), 1u);
    EXPECT_EQ(f.browser->cardState().doTasks[0].kind, TaskKind::Prev);
    f.actions.clear();
    f.browser->onKey(keycode::kOk);
    EXPECT_FALSE(f.actions.isEmpty());  // the link's click action
    EXPECT_EQ(f.browser->cardState().pendingTask.kind, TaskKind::Go);
    EXPECT_EQ(f.browser->cardState().pendingTask.href, "#b");
    ASSERT_TRUE(f.browser->showCard(f.deck.get(), "b"));
    EXPECT_EQ(screenText(f), "Card B");
    EXPECT_EQ(f.browser->cardState().onEnterForwardTask.href, "#a");
}

TEST(DeckLeniency, EachRecoveryIsWarnedOnceWithTheLineOfItsFirstOccurrence) {
    const QByteArray deck =
        "<?xml version=\"1.0\"?>\n<wml><card>\n"
        "<p><font>a</font>\n<A HREF=\"#x\">b</A></p>\n"
        "<p><font>c</font><A HREF=\"#y\">d</A><center>e</center></p>\n"
        "<p><script>f</script></p></card></wml>";
    MessageLines messages;
    BrowserFixture f;
    ASSERT_TRUE(f.show(deck));
    EXPECT_EQ(
        messages.lines,
        QStringList({"3: Unknown element <font>: its content is shown (2)",
                     "4: Element <A> is read as <a> (2)", "4: Attribute HREF is read as href (2)",
                     "5: Unknown element <center>: its content is shown (2)"}));
    // Entering the recovered deck again has nothing more to recover.
    messages.lines.clear();
    readDeckLeniently(f.deck.get());
    ASSERT_TRUE(f.browser->showCard(f.deck.get(), {}));
    EXPECT_TRUE(messages.lines.isEmpty()) << messages.lines.join('\n').toStdString();
    EXPECT_EQ(screenText(f), "a b cde");
}

TEST(DeckLeniency, ATreeWithoutAWmlRootIsLeftAlone) {
    const XmlDocument page = parseDeck("<html><body><font>x</font></body></html>");
    MessageLines messages;
    readDeckLeniently(page.get());
    EXPECT_TRUE(messages.lines.isEmpty());
    const xmlNode* body = xmlDocGetRootElement(page.get())->children;
    EXPECT_TRUE(isElement(body->children, "font"));
}
