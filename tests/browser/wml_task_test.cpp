// WML tasks as the action commands run them: go requests, assignments, prev, refresh, do.
#include "browser_fixture.h"
#include "recording_navigator.h"

#include <gtest/gtest.h>

namespace {

class WmlTaskTest : public testing::Test {
protected:
    void SetUp() override {
        // The browser runs the tasks itself; only the skin's actions are recorded.
        WmlPhoneHooks hooks;
        hooks.runAction = [this](const QString& action) { f.actions.append(action); };
        f.browser->setPhoneHooks(hooks);
        f.browser->setNavigator(&navigator);
    }

    void run(int id, const QStringList& arguments = {}) {
        f.browser->runCommand(ActionCommand{id, arguments});
    }
    // The one request the last command made.
    NavigationRequest onlyRequest() {
        EXPECT_EQ(navigator.requests.size(), 1u);
        return navigator.requests.empty() ? NavigationRequest() : navigator.requests.front();
    }
    QString variable(const QString& name) const { return f.browser->context().getVariable(name); }

    BrowserFixture f;
    RecordingNavigator navigator;
};

TEST_F(WmlTaskTest, GoTasksBecomeRequests) {
    const QByteArray deck = oneCardDeck(
        "<do type='accept' name='frag'><go href='#c2'/></do>"
        "<do type='accept' name='other'><go href='sub/other.wml?a=1#x'/></do>"
        "<do type='accept' name='var'><go href='$(dest)'/></do>"
        "<do type='accept' name='post'><go method='post' href='next.wml?x=1'>"
        "<postfield name='y' value='a b&amp;c=$(v)'/></go></do>"
        "<do type='accept' name='upper'><go method='POST' href='next.wml?x=1'>"
        "<postfield name='y' value='1'/><postfield name='z' value=''/></go></do>"
        "<do type='accept' name='headers'><go href='h.wml' sendreferer='true' "
        "accept-charset='utf-8' cache-control='no-cache'/></do>"
        "<p>x</p>");
    const struct {
        const char* name;
        const char* address;
        int method;
        const char* body;
        const char* headers;
    } cases[] = {
        {"frag", "file:///decks/deck.wml#c2", 0, "", ""},
        {"other", "file:///decks/sub/other.wml?a=1#x", 0, "", ""},
        {"var", "file:///elsewhere/far.wml", 0, "", ""},
        {"post", "file:///decks/next.wml", 5, "x=1&y=a+b%26c%3d%c3%a9", ""},
        {"upper", "file:///decks/next.wml?x=1&y=1&z=", 0, "", ""},
        {"headers", "file:///decks/h.wml", 0, "",
         "Referer: file:///decks/deck.wml|Accept-Charset: utf-8|Cache-Control: no-cache"},
    };
    ASSERT_TRUE(f.show(deck));
    f.browser->context().setVariable("dest", "/elsewhere/far.wml");
    f.browser->context().setVariable("v", QString::fromUtf8("é"));
    for (const auto& c : cases) {
        navigator.requests.clear();
        run(action::kDo, {c.name});
        const NavigationRequest request = onlyRequest();
        EXPECT_EQ(request.address.text, c.address) << c.name;
        EXPECT_EQ(request.method, c.method) << c.name;
        EXPECT_EQ(request.body, QByteArray(c.body)) << c.name;
        QStringList headers;
        for (qsizetype i = 0; i < request.headerNames.size(); ++i)
            headers << request.headerNames[i] + ": " + request.headerValues[i];
        EXPECT_EQ(headers.join('|'), c.headers) << c.name;
    }
}

TEST_F(WmlTaskTest, FormDataTakesTheDocumentsCodePage) {
    navigator.codePage = 1252;
    ASSERT_TRUE(
        f.show(oneCardDeck("<do type='accept' name='d'><go href='n.wml'>"
                           "<postfield name='$(n)' value='\xc3\xa9'/></go></do>")));
    f.browser->context().setVariable("n", "name");
    run(action::kDo, {"d"});
    EXPECT_EQ(onlyRequest().address.query, "name=%e9");
}

TEST_F(WmlTaskTest, ATaskAppliesItsOwnAssignmentsOnceBeforeItActs) {
    f.browser->context().setVariable("a", "before");
    ASSERT_TRUE(
        f.show(oneCardDeck("<do type='accept' name='d'><go href='#n'><setvar name='a' value='do'/>"
                           "<setvar name='b' value='$(a)'/></go></do>"
                           "<p><anchor>link<go href='#l'><setvar name='a' value='link'/>"
                           "<setvar name='c' value='link'/></go></anchor></p>")));
    f.browser->setEntryDirection(EntryDirection::Backward);
    run(action::kDo, {"d"});
    EXPECT_EQ(f.browser->entryDirection(), EntryDirection::Forward);
    // Values are substituted when the task is read, so b took the value a had then.
    EXPECT_EQ(variable("a"), "do");
    EXPECT_EQ(variable("b"), "before");
    EXPECT_EQ(variable("c"), "");
    EXPECT_EQ(onlyRequest().address.fragment, "n");

    // The focused link's task is the pending one that openurl runs.
    navigator.requests.clear();
    ASSERT_TRUE(
        f.show(oneCardDeck("<p><anchor>link<go href='#l'><setvar name='a' "
                           "value='link'/></go></anchor></p>")));
    run(action::kOpenUrl);
    EXPECT_EQ(variable("a"), "link");
    EXPECT_EQ(onlyRequest().address.fragment, "l");
}

TEST_F(WmlTaskTest, CommandsThatFindNothingDoNothing) {
    ASSERT_TRUE(f.show(oneCardDeck("<p>no links</p>")));
    run(action::kDo, {"missing"});
    run(action::kOpenUrl);
    run(action::kSetVar);
    run(action::kSubmit);
    run(action::kOpenList);
    EXPECT_TRUE(navigator.requests.empty());
    EXPECT_TRUE(f.browser->context().names().isEmpty());
    run(action::kSetVar, {"x"});
    EXPECT_TRUE(f.browser->context().names().isEmpty());
    run(action::kSetVar, {"x", "1"});
    EXPECT_EQ(variable("x"), "1");
    run(action::kReload);
    EXPECT_EQ(navigator.reloads, 1);
}

TEST_F(WmlTaskTest, PrevGoesBackAndAsksAfterANewContext) {
    ASSERT_TRUE(
        f.show(oneCardDeck("<do type='prev' name='p'><prev><setvar name='s' "
                           "value='1'/></prev></do><p>x</p>")));
    navigator.backPossible = false;
    run(action::kPrev);
    EXPECT_EQ(navigator.backs, 0);
    // With nowhere to go, the next card is still entered forwards.
    EXPECT_EQ(f.browser->entryDirection(), EntryDirection::Forward);
    navigator.backPossible = true;
    run(action::kDo, {"p"});
    EXPECT_EQ(navigator.backs, 1);
    EXPECT_EQ(variable("s"), "1");
    EXPECT_EQ(f.browser->entryDirection(), EntryDirection::Backward);
    run(action::kOpenUrl);  // the pending task is the prev
    EXPECT_EQ(navigator.backs, 2);

    ASSERT_TRUE(f.show(oneCardDeck("<p>fresh</p>", "newcontext='true'")));
    f.browser->setEntryDirection(EntryDirection::Forward);
    f.notices.answers = {Answer{1, false}};  // No
    run(action::kPrev);
    ASSERT_EQ(f.notices.questions.size(), 1u);
    EXPECT_EQ(f.notices.questions[0].notice.text,
              "The context of the WML deck is empty!\nAre you sure to go back?");
    EXPECT_EQ(f.notices.questions[0].notice.caption, "Attention");
    EXPECT_EQ(navigator.backs, 2);
    EXPECT_EQ(f.browser->entryDirection(), EntryDirection::Forward);
    run(action::kPrev);  // Yes, the default answer
    EXPECT_EQ(navigator.backs, 3);
}

TEST_F(WmlTaskTest, RefreshEntersTheCardAgainWithTheNewValues) {
    ASSERT_TRUE(f.show(
        oneCardDeck("<onevent type='onenterforward'><go href='#away'/></onevent>"
                    "<do type='accept' name='r'><refresh><setvar name='n' value='2'/></refresh>"
                    "</do><p>n=$(n)</p>",
                    "newcontext='true'")));
    // The entry event went away instead of showing the card.
    ASSERT_EQ(navigator.requests.size(), 1u);
    run(action::kDo, {"r"});
    EXPECT_EQ(variable("n"), "2");
    EXPECT_TRUE(f.rowTexts().contains("n=2")) << qPrintable(f.rowTexts());
    // No entry event on a refresh.
    EXPECT_EQ(navigator.requests.size(), 1u);
    EXPECT_EQ(f.browser->entryDirection(), EntryDirection::Forward);
}

TEST_F(WmlTaskTest, EventsAndTimersRunTheirTasks) {
    f.browser->setEntryDirection(EntryDirection::Backward);
    ASSERT_TRUE(
        f.show(oneCardDeck("<onevent type='onenterbackward'><prev>"
                           "<setvar name='seen' value='yes'/></prev></onevent><p>x</p>")));
    EXPECT_EQ(navigator.backs, 1);
    EXPECT_EQ(variable("seen"), "yes");

    f.set("phone.timer", "1");
    ASSERT_TRUE(f.show(oneCardDeck("<timer value='2'/><p>x</p>", "ontimer='#later'")));
    f.browser->onTick();
    EXPECT_TRUE(navigator.requests.empty());
    f.browser->onTick();
    EXPECT_EQ(onlyRequest().address.fragment, "later");
}

TEST_F(WmlTaskTest, AutomaticNavigationsStopAfterSixteenInARowUntilTheUserActs) {
    TrafficLines traffic;
    const auto bringRequestedCards = [&] {
        // The pipeline brings the card each request asked for.
        for (size_t brought = 0; brought < navigator.requests.size() && brought < 100; ++brought) {
            f.browser->showLoadedCard(f.deck.get(), "c");
        }
    };
    ASSERT_TRUE(f.show(oneCardDeck("<p>Here</p>", "onenterforward='#c'")));
    bringRequestedCards();
    EXPECT_EQ(navigator.requests.size(), 16u);
    EXPECT_TRUE(f.rowTexts().contains("Here"));
    ASSERT_FALSE(traffic.lines.isEmpty());
    EXPECT_TRUE(traffic.lines.back().startsWith("Stopped after 16 automatic navigations"));

    // A key lets the events go on; so does a card the user loads.
    navigator.requests.clear();
    f.browser->userActed();
    f.browser->showLoadedCard(f.deck.get(), "c");
    EXPECT_EQ(navigator.requests.size(), 1u);
    navigator.requests.clear();
    f.browser->showLoadedCard(f.deck.get(), "c");
    EXPECT_EQ(navigator.requests.size(), 1u);

    // Timers count too.
    f.set("phone.timer", "1");
    ASSERT_TRUE(
        f.show(oneCardDeck("<timer value='1'/><onevent type='ontimer'><refresh/>"
                           "</onevent><p>t</p>")));
    f.browser->userActed();
    traffic.lines.clear();
    for (int tick = 0; tick < 40; ++tick) {
        f.browser->onTick();
    }
    EXPECT_EQ(traffic.lines.size(), 1u);
    EXPECT_TRUE(traffic.lines.value(0).startsWith("Stopped after 16 automatic navigations"));
}

TEST_F(WmlTaskTest, ACardDoReplacesTheTemplatesOfTheSameName) {
    ASSERT_TRUE(
        f.show("<?xml version='1.0'?><wml><template><do type='accept' name='d'>"
               "<go href='#template'/></do></template><card id='c'>"
               "<do type='accept' name='d'><go href='#card'/></do><p>x</p></card></wml>"));
    run(action::kDo, {"d"});
    EXPECT_EQ(onlyRequest().address.fragment, "card");
}

}  // namespace
