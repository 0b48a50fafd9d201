// The XHTML view on a shipped colour device: showing a page once its sheets are there,
// fragments, links, access keys, the timed refresh, and forms: boxes picked by OK and
// submission.
#include "xhtml_browser/xhtml_view.h"
#include "config/config_store.h"
#include "config/device_catalogue.h"
#include "config/phone_config.h"
#include "core/key_codes.h"
#include "core/notice.h"
#include "markup/libxml_types.h"
#include "recording_navigator.h"
#include "xhtml_view_fixture.h"

#include <gtest/gtest.h>

#include <libxml/parser.h>

#include <memory>

namespace {

// The sheet stays in resources.pending, so the first resourceArrived still finds it missing and
// nothing is laid out. Only after pending is cleared does the next arrival build the content. The
// empty notices list shows that waiting on a sheet is not reported as a problem.
TEST_F(XhtmlViewTest, ThePageShowsOnceItsStyleSheetHasArrived) {
    resources.add("http://h/site/s.css", "p { color: red }");
    resources.pending.insert("http://h/site/s.css");
    show(
        "<html><head><link type=\"text/css\" href=\"s.css\"/></head><body><p>Hi</p></body>"
        "</html>");
    EXPECT_FALSE(view().hasContent());
    EXPECT_TRUE(view().isWaitingForSheets());
    view().resourceArrived();
    EXPECT_FALSE(view().hasContent());
    resources.pending.clear();
    view().resourceArrived();
    EXPECT_TRUE(view().hasContent());
    EXPECT_TRUE(view().contentText().contains("Hi"));
    EXPECT_TRUE(notices.notices.empty());
}

// The second argument to show is the fragment. Scrolling is checked against anchorY, and "nowhere"
// names no anchor, so the view falls back to offset 0.
TEST_F(XhtmlViewTest, AFragmentScrollsToItsAnchorAndAnUnknownOneToTheTop) {
    show(longPage(), "part");
    const int part = anchorY("part");
    // The anchor must lie below the first screenful; otherwise an offset of 0 would pass without
    // any scroll having happened.
    ASSERT_GT(part, view().viewRect().height());
    EXPECT_EQ(view().scrollOffset().y(), part);
    show(longPage(), "nowhere");
    EXPECT_EQ(view().scrollOffset().y(), 0);
}

TEST_F(XhtmlViewTest, ALinkToAPlaceOfThePageScrollsWithoutARequest) {
    show(longPage());
    view().onKey(keycode::kDown);
    EXPECT_EQ(view().focusedLink(), 0);
    // The first DOWN focuses link 0, and the one recorded action sets the middle soft key's label
    // for that link.
    EXPECT_EQ(actions, QStringList{"setmwidget go"});
    view().onKey(keycode::kOk);
    EXPECT_EQ(actions.last(), "openurl");
    // Running the queued openurl command follows the focused link. A link to #part on the same
    // page goes to navigator.fragments, not to requests.
    view().execute(ActionCommand{action::kOpenUrl, {}});
    EXPECT_TRUE(navigator.requests.empty());
    ASSERT_EQ(navigator.fragments.size(), 1u);
    EXPECT_EQ(navigator.fragments[0].address.text, "http://h/site/page.html#part");
    EXPECT_EQ(view().scrollOffset().y(), anchorY("part"));
    // After the jump no link keeps the focus, so the index drops to -1.
    EXPECT_EQ(view().focusedLink(), -1);
    // The middle soft key said what OK did on the link; it says nothing once the focus went.
    EXPECT_EQ(actions.last(), "setmwidget");
}

TEST_F(XhtmlViewTest, LinksElsewhereAndToTheSamePageWithAQueryAreRequested) {
    show(longPage());
    // With the second argument true, the access key '2' both focuses link 1 and queues openurl, as
    // the following checks show.
    view().onChar('2', true);  // the access key focuses and follows
    EXPECT_EQ(view().focusedLink(), 1);
    EXPECT_EQ(actions.last(), "openurl");
    view().execute(ActionCommand{action::kOpenUrl, {}});
    ASSERT_EQ(navigator.requests.size(), 1u);
    EXPECT_EQ(navigator.requests[0].address.text, "http://h/site/other.html");

    const int last = int(view().layout()->links().size()) - 1;
    // The 200-press bound makes a focus that never reaches the last link fail at the ASSERT
    // instead of looping forever.
    for (int press = 0; press < 200 && view().focusedLink() != last; ++press)
        view().onKey(keycode::kDown);
    ASSERT_EQ(view().focusedLink(), last);
    view().execute(ActionCommand{action::kOpenUrl, {}});
    ASSERT_EQ(navigator.requests.size(), 2u);
    // The last link points at this same page but carries a query, so it is requested rather than
    // treated as a jump within the page.
    EXPECT_EQ(navigator.requests[1].address.text, "http://h/site/page.html?q=1");
}

TEST_F(XhtmlViewTest, ATimedRefreshIsFollowedOnlyWhenAllowedAndNeverAfterZeroSeconds) {
    // Each case gives the meta content, the phone.follow_redirects setting and whether a request
    // is expected.
    const struct {
        const char* content;
        int follow;
        bool followed;
    } cases[] = {
        {"3; url=next.html", 1, true},
        {"3; url=next.html", 0, false},
        {"0; url=next.html", 1, false},
    };
    for (const auto& c : cases) {
        navigator.requests.clear();
        main.setInt("phone.follow_redirects", c.follow);
        // Dropping the view gives each case a fresh view with the setting just written.
        view_.reset();
        show(QByteArray("<html><head><meta http-equiv=\"Refresh\" content=\"") + c.content +
             "\"/></head><body><p>x</p></body></html>");
        // In the next test a one-second refresh fires on the tenth tick. So 29 ticks stay short of
        // three seconds, and 100 ticks in all pass it.
        tick(29);
        EXPECT_TRUE(navigator.requests.empty()) << c.content;
        tick(71);
        ASSERT_EQ(navigator.requests.size(), c.followed ? 1u : 0u) << c.content;
        if (c.followed) {
            EXPECT_EQ(navigator.requests[0].address.text, "http://h/site/next.html");
        }
    }
}

TEST_F(XhtmlViewTest, ARefreshCountsWholeSecondsFromWhenItsPageIsShown) {
    main.setInt("phone.follow_redirects", 1);
    show("<html><body><p>before</p></body></html>");
    // These seven ticks pass before the refreshing page is shown and must not count towards its
    // one second.
    tick(7);  // most of a second spent on the page before
    show(
        "<html><head><meta http-equiv=\"Refresh\" content=\"1; url=next.html\"/></head>"
        "<body><p>x</p></body></html>");
    // Nine ticks after showing, the second is not yet over. The tenth tick is the one that brings
    // the request.
    tick(9);
    EXPECT_TRUE(navigator.requests.empty());
    tick(1);
    EXPECT_EQ(navigator.requests.size(), 1u);
}

TEST_F(XhtmlViewTest, BackGoesBackAndTheWholePageIsOnePicture) {
    show(longPage());
    // BACK is passed to the navigator as one back step.
    view().onKey(keycode::kBack);
    EXPECT_EQ(navigator.backs, 1);
    const QImage page = view().contentPicture();
    // The picture covers the whole laid-out page, not just the visible rect. longPage is more than
    // three screens tall.
    EXPECT_EQ(page.size(), view().layout()->pageSize());
    EXPECT_GT(page.height(), view().viewRect().height() * 3);
    // The body of the Colour 176's default sheet is white, the page's bottom-right corner too.
    EXPECT_EQ(page.pixel(page.width() - 1, page.height() - 1), qRgb(255, 255, 255));
}

TEST_F(XhtmlViewTest, AMetaCharacterSetAsksForTheDocumentAgainBeforeAnythingIsShown) {
    show(
        "<html><head><meta http-equiv=\"Content-Type\" "
        "content=\"text/html; charset=windows-1251\"/></head><body><p>x</p></body></html>");
    // The meta charset makes the view ask the navigator to reread the document in that encoding,
    // and it shows nothing of the first read.
    EXPECT_EQ(navigator.rereads, std::vector<QByteArray>{"windows-1251"});
    EXPECT_FALSE(view().hasContent());
}

TEST_F(XhtmlViewTest, APagesOwnCookiesAndCachingReachThePipelineOnceWhenItIsShown) {
    resources.add("http://h/site/s.css", "p { color: red }");
    resources.pending.insert("http://h/site/s.css");
    // The three cookie metas test case-insensitive header names and a blank value, which yields no
    // cookie. The padded cache-control value reaches the navigator trimmed.
    show(
        "<html><head><meta http-equiv=\"Set-Cookie\" content=\"a=1\"/>"
        "<meta http-equiv=\"SET-COOKIE\" content=\"b=2; path=/\"/>"
        "<meta http-equiv=\"Set-Cookie\" content=\" \"/>"
        "<meta http-equiv=\"cache-control\" content=\" no-cache \"/>"
        "<link type=\"text/css\" href=\"s.css\"/></head><body><p>x</p></body></html>");
    // The cookies and caching are only checked after the pending sheet arrives and the page is
    // shown.
    resources.pending.clear();
    view().resourceArrived();
    ASSERT_TRUE(view().hasContent());
    EXPECT_EQ(navigator.cookies, QStringList({"a=1", "b=2; path=/"}));
    EXPECT_EQ(navigator.cacheControls, QStringList{"no-cache"});
}

// One form-submission case: what labels the trace, keys is replayed against the page, and the rest
// is compared with the single request the navigator receives. method is compared as a plain
// number: the cases expect 0 for the get form and 5 for the post forms.
struct Submission {
    const char* what;
    QByteArray form;  // the body of the page
    QByteArray keys;  // d for DOWN, o for OK
    int codePage;
    int method;
    QString address;
    QByteArray body;
};

// First case: the focus runs q, then boxes 1 and 2, so OK on "ddd" toggles box 2; "dd" then
// reaches the submit and OK sends it. The old query in the action is replaced. Second case: OK on
// radio b unchecks a. The nameless "Send" adds no pair for itself, and "other" is not sent. Third
// case: é goes out as %e9 in code page 1252, OK unchecks the box so it is left out, and "/post"
// resolves against the host root.
TEST_F(XhtmlViewTest, OkOnASubmitButtonSendsItsFormsValues) {
    const Submission cases[] = {
        {"GET to the action: hidden, text, checked boxes joined, the focused button",
         "<form action=\"find.html?old=1\" method=\"get\"><input type=\"HIDDEN\" name=\"h\" "
         "value=\"x y\"/><input name=\"q\" value=\"abc\"/><input type=\"checkbox\" name=\"c\" "
         "value=\"1\" checked=\"TRUE\"/><input type=\"checkbox\" name=\"c\" value=\"2\"/><input "
         "type=\"checkbox\" name=\"c\" value=\"3\" checked=\"yes\"/><input type=\"submit\" "
         "name=\"go\" value=\"Go\"/></form>",
         "dddoddo", 65001, 0, "http://h/site/find.html?h=x+y&q=abc&c=1,2&go=Go", ""},
        {"POST in any case, without action, to the page itself; a radio button unchecks its "
         "group",
         "<form method=\"PoSt\"><input type=\"radio\" name=\"r\" value=\"a\" "
         "checked=\"checked\"/><input type=\"radio\" name=\"r\" value=\"b\"/><input "
         "type=\"radio\" name=\"s\" value=\"k\" checked=\"checked\"/><input type=\"submit\" "
         "value=\"Send\"/><input type=\"submit\" name=\"other\" value=\"Not me\"/></form>",
         "ddoddo", 65001, 5, "http://h/site/page.html", "r=b&s=k"},
        {"values in the page's code page; an unchecked box and nameless inputs send nothing",
         "<form action=\"/post\" method=\"post\"><input type=\"hidden\" name=\"n\" "
         "value=\"\xc3\xa9\"/><input type=\"hidden\" value=\"lost\"/><input "
         "type=\"checkbox\" name=\"c\" value=\"1\" checked=\"checked\"/><input "
         "type=\"submit\"/></form>",
         "dodo", 1252, 5, "http://h/post", "n=%e9"},
    };
    // The controls' click actions (inputpick, submit) run as the phone would run them.
    executeActions = true;
    // navigator.codePage sets the encoding each case's values are sent in.
    for (const Submission& c : cases) {
        SCOPED_TRACE(c.what);
        navigator.requests.clear();
        navigator.codePage = c.codePage;
        show("<html><body><p>" + c.form + "</p></body></html>");
        for (char key : c.keys)
            view().onKey(key == 'd' ? keycode::kDown : keycode::kOk);
        ASSERT_EQ(navigator.requests.size(), 1u);
        const NavigationRequest& request = navigator.requests.front();
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.address.text, c.address);
        EXPECT_EQ(request.body, c.body);
    }
}

// Three controls stand outside any form, and all three become links. The password's "abc" shows as
// three asterisks in the dump.
TEST_F(XhtmlViewTest, BoxesShowTheirStateAndOutsideAFormSubmitNothing) {
    executeActions = true;
    show(
        "<html><body><p><input type=\"checkbox\" name=\"c\" value=\"1\"/><input "
        "type=\"password\" name=\"p\" value=\"abc\"/><input type=\"submit\" value=\"Go\"/>"
        "</p></body></html>");
    ASSERT_EQ(view().layout()->links().size(), 3u);
    EXPECT_FALSE(view().layoutDump().contains(" checked"));
    EXPECT_TRUE(view().layoutDump().contains("\"***\""));
    view().onKey(keycode::kDown);
    // OK on the checkbox toggles its checked flag: the first press sets it and the second clears
    // it.
    view().onKey(keycode::kOk);
    EXPECT_TRUE(view().layout()->links()[0].checked);
    EXPECT_TRUE(view().layoutDump().contains("checkbox input"));
    EXPECT_TRUE(view().layoutDump().contains(" checked"));
    view().onKey(keycode::kOk);
    EXPECT_FALSE(view().layout()->links()[0].checked);
    view().onKey(keycode::kDown);
    view().onKey(keycode::kDown);
    // OK on a submit button outside a form sends no request.
    view().onKey(keycode::kOk);
    EXPECT_TRUE(navigator.requests.empty());
}

// The page's text from the navigator puts a style attribute's problem at its place in the page.
TEST_F(XhtmlViewTest, StyleAttributeMessagesPointIntoThePagesText) {
    const QByteArray page =
        "<html><body>\n<p>a <b\n  style=\"color: red; colr: blue\">b</b></p>"
        "</body></html>";
    // Setting navigator.text supplies the page's source text, so the message can be placed by line
    // and column in it.
    navigator.text = QString::fromUtf8(page);
    show(page);
    EXPECT_TRUE(
        log.messages.contains("Line 3, col 22: Invalid property: colr: blue "
                              "(style attribute of <b>)"))
        << log.messages.join('\n').toStdString();
}

}  // namespace
