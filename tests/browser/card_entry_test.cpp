#include "browser_fixture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class LinesMirror : public WmlContextMirror {
public:
    void clearLines() override { lines.clear(); }
    void appendLine(const QString& line) override { lines.append(line); }
    void removeLine(int index) override { lines.removeAt(index); }
    void insertLine(int index, const QString& line) override { lines.insert(index, line); }
    void refreshLines() override {}
    QStringList lines;
};

const QByteArray kTwoCards =
    "<wml><card><p>First</p></card><card id=\"card2\"><p>Second</p></card></wml>";

TEST(CardEntry, WithoutFragmentTheFirstCardIsShownEvenWithoutId) {
    BrowserFixture f;
    ASSERT_TRUE(f.show(kTwoCards));
    EXPECT_TRUE(f.browser->hasCard());
    EXPECT_EQ(f.browser->currentCardId(), "");
    EXPECT_TRUE(f.rowTexts().contains("First"));
    EXPECT_TRUE(f.notices.notices.empty());
}

TEST(CardEntry, FragmentsMatchCaseSensitively) {
    BrowserFixture f;
    ASSERT_TRUE(f.show(kTwoCards, "card2"));
    EXPECT_TRUE(f.rowTexts().contains("Second"));
    // The same deck again with the wrong case: a warning, and the card stays.
    EXPECT_FALSE(f.browser->showCard(f.deck.get(), "Card2"));
    ASSERT_EQ(f.notices.notices.size(), 1u);
    const Notice& notice = f.notices.notices[0];
    EXPECT_EQ(notice.caption, "Attention");
    EXPECT_EQ(notice.icon, NoticeIcon::Warning);
    EXPECT_EQ(notice.text,
              "File ./src/browser, line 286:\nNo card with id 'Card2' in the document");
    EXPECT_EQ(f.browser->currentCardId(), "card2");
    EXPECT_TRUE(f.rowTexts().contains("Second"));
}

TEST(CardEntry, AnUnknownCardOfANewDeckLeavesNoCardBehind) {
    BrowserFixture f;
    ASSERT_TRUE(f.show(kTwoCards));
    XmlDocument other = parseDeck(kTwoCards);
    EXPECT_FALSE(f.browser->showCard(other.get(), "nope"));
    EXPECT_FALSE(f.browser->hasCard());
    EXPECT_EQ(f.browser->cardAsText(), "");
}

TEST(CardEntry, DecksWithoutWmlRootOrCardsShowNothing) {
    BrowserFixture f;
    EXPECT_FALSE(f.show("<html><body/></html>"));
    EXPECT_TRUE(f.notices.notices.empty());
    EXPECT_FALSE(f.show("<wml><template/></wml>"));
    ASSERT_EQ(f.notices.notices.size(), 1u);
    EXPECT_FALSE(f.browser->hasCard());
}

TEST(CardEntry, NewContextEmptiesTheVariablesAndTheView) {
    BrowserFixture f;
    LinesMirror mirror;
    f.browser->context().setMirror(&mirror);
    f.browser->context().setVariable("x", "1");
    ASSERT_TRUE(f.show(oneCardDeck("<p>$(x)</p>")));
    EXPECT_EQ(mirror.lines, QStringList{"$(x)=1"});
    EXPECT_FALSE(f.browser->contextWasReset());
    EXPECT_TRUE(f.rowTexts().contains("1"));

    ASSERT_TRUE(f.show(oneCardDeck("<p>[$(x)]</p>", "newcontext=\"true\"")));
    EXPECT_TRUE(f.browser->context().names().isEmpty());
    EXPECT_TRUE(mirror.lines.isEmpty());
    EXPECT_TRUE(f.browser->contextWasReset());
    EXPECT_TRUE(f.rowTexts().contains("[]"));
    f.browser->context().setMirror(nullptr);
}

TEST(CardEntry, ACardDoReplacesTheTemplateDoInPlace) {
    BrowserFixture f;
    ASSERT_TRUE(
        f.show("<wml><template>"
               "<do type=\"accept\" name=\"a\" label=\"T\"><go href=\"#t\"/></do>"
               "<do type=\"options\" name=\"b\"><prev/></do></template>"
               "<card><do type=\"accept\" name=\"a\" label=\"C\"><go href=\"#c\"/></do>"
               "<do type=\"help\"><refresh/></do><p>x</p></card></wml>"));
    const auto& tasks = f.browser->cardState().doTasks;
    ASSERT_EQ(tasks.size(), 3u);
    EXPECT_EQ(tasks[0].name, "a");
    EXPECT_EQ(tasks[0].href, "#c");
    EXPECT_EQ(tasks[0].label, "C");
    EXPECT_EQ(tasks[1].name, "b");
    EXPECT_EQ(tasks[1].kind, TaskKind::Prev);
    EXPECT_EQ(tasks[2].name, "help");
    EXPECT_EQ(tasks[2].kind, TaskKind::Refresh);
}

TEST(CardEntry, EntryEventsRunOnlyWhenEventsAreFollowed) {
    const QByteArray deck = oneCardDeck("<p>Shown</p>", "onenterforward=\"#next\"");
    {
        BrowserFixture f;
        f.setMain("phone.follow_events", "0");
        ASSERT_TRUE(f.show(deck));
        EXPECT_TRUE(f.tasks.empty());
        EXPECT_TRUE(f.rowTexts().contains("Shown"));
    }
    {
        BrowserFixture f;
        f.setMain("phone.follow_events", "1");
        ASSERT_TRUE(f.show(deck));
        ASSERT_EQ(f.tasks.size(), 1u);
        EXPECT_EQ(f.tasks[0].kind, TaskKind::Go);
        EXPECT_EQ(f.tasks[0].href, "#next");
        EXPECT_FALSE(f.rowTexts().contains("Shown"));
    }
}

TEST(CardEntry, AnOneventInTheCardReplacesTheTemplatesBinding) {
    BrowserFixture f;
    f.setMain("phone.follow_events", "1");
    ASSERT_TRUE(
        f.show("<wml><template onenterforward=\"#t\"/><card>"
               "<onevent type=\"onenterforward\"><go href=\"#e\"/></onevent>"
               "<onevent type=\"onpick\"><go href=\"#p\"/></onevent></card></wml>"));
    ASSERT_EQ(f.tasks.size(), 1u);
    EXPECT_EQ(f.tasks[0].href, "#e");
}

TEST(CardEntry, TheTimerCountsInUnitsOfPhoneTimerTicks) {
    const QByteArray deck = oneCardDeck("<timer value=\"3\"/><p>t</p>", "ontimer=\"#later\"");
    const struct {
        const char* phoneTimer;
        int divisor;
        int ticksToFire;
    } cases[] = {{"0", 1, 3}, {"1", 1, 3}, {"10", 10, 30}};
    for (const auto& c : cases) {
        BrowserFixture f;
        f.setMain("phone.follow_events", "1");
        f.set("phone.timer", c.phoneTimer);
        ASSERT_TRUE(f.show(deck));
        EXPECT_EQ(f.browser->cardState().timerDivisor, c.divisor) << c.phoneTimer;
        for (int tick = 1; tick < c.ticksToFire; ++tick) {
            f.browser->onTick();
        }
        EXPECT_TRUE(f.tasks.empty()) << c.phoneTimer;
        f.browser->onTick();
        ASSERT_EQ(f.tasks.size(), 1u) << c.phoneTimer;
        EXPECT_EQ(f.tasks[0].href, "#later");
    }
}

TEST(CardEntry, OpenAndCloseActionsRunAroundReentry) {
    BrowserFixture f;
    f.set("card.onopen", "open");
    f.set("card.onclose", "close");
    ASSERT_TRUE(f.show(kTwoCards));
    EXPECT_EQ(f.actions.filter(QRegularExpression("^(open|close)$")), QStringList{"open"});
    f.actions.clear();
    f.browser->redisplayCard();
    EXPECT_EQ(f.actions.filter(QRegularExpression("^(open|close)$")),
              (QStringList{"close", "open"}));
}

TEST(CardEntry, CardAsTextWrapsAtEightyColumns) {
    BrowserFixture f;
    const QByteArray longWord(100, 'w');
    ASSERT_TRUE(
        f.show(oneCardDeck("<p>Hello  <b>bold</b>\n<a href=\"#x\">link</a><br/>next</p>"
                           "<p>" +
                           longWord + "</p><pre>a\n  b</pre>")));
    const QString expected = "Hello bold link\r\nnext\r\n" + QString(80, 'w') + "\r\n" +
                             QString(20, 'w') + "\r\na\r\n  b\r\n\r\n";
    EXPECT_EQ(f.browser->cardAsText(), expected);
    f.browser->closeDeck();
    EXPECT_EQ(f.browser->cardAsText(), "");
}

}  // namespace
