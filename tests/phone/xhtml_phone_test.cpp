// XHTML pages from a web server on the phone of a started session: style sheets that fail or
// never answer, error pages, and the phone window's keys on the page.
#include "app/session.h"
#include "config/config_store.h"
#include "core/key_codes.h"
#include "core/notice.h"
#include "loopback_http_server.h"
#include "net/encodings.h"
#include "phone/input_window.h"
#include "phone/phone_child.h"
#include "phone/phone_display.h"
#include "phone/zm_phone.h"
#include "phone_on_session.h"
#include "xhtml_browser/xhtml_view.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

QByteArray page(const QByteArray& head, const QByteArray& body) {
    return httpReply("200 OK", "Content-Type: text/html\r\n",
                     "<html><head>" + head + "</head><body>" + body + "</body></html>");
}

QByteArray sheet(const QByteArray& css) {
    return httpReply("200 OK", "Content-Type: text/css\r\n", css);
}

class XhtmlPhoneTest : public PhoneOnSession<testing::Test> {
protected:
    void SetUp() override { startOnPhone(1); }

    void open(const QByteArray& path) {
        QSignalSpy finished(&session, &Session::loadFinished);
        session.openAddress(server.address(path));
        ASSERT_TRUE(finished.wait(20000));
    }
    // Runs the event loop until done says so or the time is up.
    bool runUntil(const std::function<bool()>& done, int ms = 10000) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            display.applyArrivedResources();
        }
        return done();
    }
    bool trafficHas(const QString& text) {
        for (int i = 0; i < session.traffic().lineCount(); ++i) {
            if (session.traffic().line(i).contains(text))
                return true;
        }
        return false;
    }

    LoopbackHttpServer server;
};

TEST_F(XhtmlPhoneTest, LinkedAndImportedSheetsAreFetchedAndTheirRulesApply) {
    server.add("/p.html", page("<link type=\"text/css\" href=\"css/a.css\"/>", "<p>Styled</p>"));
    server.add("/css/a.css", sheet("@import \"b.css\"; h1 { color: red }"));
    server.add("/css/b.css", sheet("p { background-color: #00ff00 }"));
    open("/p.html");
    ASSERT_TRUE(runUntil([&] { return display.hasContent(); }));
    EXPECT_EQ(server.requestsFor("/css/a.css"), 1);
    EXPECT_EQ(server.requestsFor("/css/b.css"), 1);
    EXPECT_TRUE(display.showsXhtml());
    EXPECT_TRUE(display.layoutDump().contains("00ff00", Qt::CaseInsensitive))
        << display.layoutDump().toStdString();
    EXPECT_EQ(session.statusText(), "Done");
}

TEST_F(XhtmlPhoneTest, AMissingSheetLeavesThePageShownAndTheTrafficViewSaysWhy) {
    server.add("/p.html", page("<link type=\"text/css\" href=\"gone.css\"/>", "<p>Plain</p>"));
    open("/p.html");
    ASSERT_TRUE(runUntil([&] { return display.hasContent(); }));
    EXPECT_TRUE(trafficHas("404 Not Found"));
    EXPECT_TRUE(trafficHas("Style sheet not used, the server answered 404: " +
                           server.address("/gone.css")));
    EXPECT_TRUE(display.contentText().contains("Plain"));
}

TEST_F(XhtmlPhoneTest, ASheetThatNeverAnswersWaitsUntilStopOrItsTimeOut) {
    server.add("/p.html", page("<link type=\"text/css\" href=\"slow.css\"/>", "<p>Late</p>"));
    server.hold("/slow.css", sheet("p { color: red }"));
    open("/p.html");
    EXPECT_FALSE(runUntil([&] { return display.hasContent(); }, 500));
    session.stop();
    EXPECT_TRUE(runUntil([&] { return display.hasContent(); }));

    config.setInt("http.timeout.recv", 300);
    server.add("/q.html", page("<link type=\"text/css\" href=\"slow2.css\"/>", "<p>Later</p>"));
    server.hold("/slow2.css", sheet("p { color: red }"));
    open("/q.html");
    ASSERT_TRUE(runUntil([&] { return display.hasContent(); }));
    EXPECT_TRUE(display.contentText().contains("Later"));
}

TEST_F(XhtmlPhoneTest, AnErrorReplyWithAnHtmlBodyIsShownAsThatPage) {
    server.add("/missing.html",
               httpReply("404 Not Found", "Content-Type: text/html\r\n",
                         "<html><head><title>Not here</title></head>"
                         "<body><p>No such page on this server.</p></body></html>"));
    open("/missing.html");
    ASSERT_TRUE(runUntil([&] { return display.hasContent(); }));
    EXPECT_TRUE(display.contentText().contains("No such page on this server."));
}

TEST_F(XhtmlPhoneTest, KeysReachThePageAndANewDeckReplacesIt) {
    server.add("/p.html", page("", "<p><a href=\"deck.wml\">deck</a></p>"));
    server.add("/deck.wml", httpReply("200 OK", "Content-Type: text/vnd.wap.wml\r\n",
                                      "<?xml version=\"1.0\"?><wml><card id=\"c\"><p>Card</p>"
                                      "</card></wml>"));
    open("/p.html");
    ASSERT_TRUE(runUntil([&] { return display.hasContent(); }));
    ASSERT_NE(phone->topChild(), nullptr);
    EXPECT_TRUE(phone->topChild()->isPageView());
    phone->pressKey(keycode::kDown, true);
    EXPECT_EQ(display.xhtmlView()->focusedLink(), 0);
    phone->pressKey(keycode::kCancel, true);  // the page stays
    EXPECT_TRUE(display.showsXhtml());
    QSignalSpy finished(&session, &Session::loadFinished);
    phone->pressKey(keycode::kOk, true);
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_FALSE(display.showsXhtml());
    EXPECT_EQ(phone->topChild(), nullptr);
    EXPECT_EQ(display.browser().currentCardId(), "c");
}

// CSS 2.1 5.11.2 and 5.11.3: a link is visited once its address is in the session's history,
// and the focused one is active from OK down on the phone's picture to OK up.
TEST_F(XhtmlPhoneTest, Css21_5_11_LinksAreVisitedByHistoryAndActiveWhileOkIsHeld) {
    const QByteArray style =
        "<style type=\"text/css\">a:link {color:#0000ff} a:visited {color:#800080} "
        "a:focus {color:#00ff00} a:active {color:#ff0000}</style>";
    server.add("/p.html", page(style, "<p><a href=\"q.html\">next</a></p>"));
    server.add("/q.html", page(style, "<p><a href=\"p.html\">back</a></p>"));
    open("/p.html");
    ASSERT_TRUE(runUntil([&] { return display.hasContent(); }));
    EXPECT_TRUE(display.layoutDump().contains("#0000ff")) << display.layoutDump().toStdString();
    open("/q.html");
    ASSERT_TRUE(runUntil([&] { return display.hasContent(); }));
    EXPECT_TRUE(display.layoutDump().contains("#800080")) << display.layoutDump().toStdString();

    phone->pressKey(keycode::kDown, true);
    EXPECT_TRUE(display.layoutDump().contains("#00ff00")) << display.layoutDump().toStdString();
    // Return on the PC keyboard is the phone's OK key.
    QTest::keyPress(phone.get(), Qt::Key_Return);
    EXPECT_TRUE(display.layoutDump().contains("#ff0000")) << display.layoutDump().toStdString();
    QTest::keyRelease(phone.get(), Qt::Key_Return);
    EXPECT_TRUE(display.layoutDump().contains("#00ff00")) << display.layoutDump().toStdString();
}

TEST_F(XhtmlPhoneTest, AMetaCharacterSetDecodesThePageAgainOnce) {
    // "\xC4\xE0" is "Да" in windows-1251; the server names no character set.
    server.add("/ru.html", httpReply("200 OK", "Content-Type: text/html\r\n",
                                     "<html><head><meta http-equiv=\"Content-Type\" "
                                     "content=\"text/html; charset=windows-1251\"/></head>"
                                     "<body><p>\xC4\xE0</p></body></html>"));
    open("/ru.html");
    ASSERT_TRUE(runUntil([&] { return display.hasContent(); }));
    EXPECT_TRUE(display.contentText().contains(QString::fromUtf8("Да")))
        << display.contentText().toStdString();
    EXPECT_EQ(server.requestsFor("/ru.html"), 1);
    EXPECT_EQ(session.documentEncoding(), indexOfCodePage(codePageOfName("windows-1251")));
}

TEST_F(XhtmlPhoneTest, ADeviceSwitchShowsThePageAgainOnTheNewPhone) {
    server.add("/p.html", page("<title>T</title>", "<p><a href=\"#x\">link</a></p>"));
    open("/p.html");
    ASSERT_TRUE(runUntil([&] { return display.hasContent(); }));
    QObject::connect(&session, &Session::deviceChanged, [this] {
        auto next = std::make_unique<ZmPhone>(session);
        next->resize(next->sizeHint());
        display.attach(*next);
        phone = std::move(next);
    });
    ASSERT_TRUE(session.switchDevice(2));
    ASSERT_TRUE(display.showsXhtml());
    EXPECT_TRUE(display.hasContent());
    EXPECT_EQ(display.xhtmlView()->frame().width(), 240);
    ASSERT_NE(phone->topChild(), nullptr);
    EXPECT_TRUE(phone->topChild()->isPageView());
    phone->pressKey(keycode::kDown, true);
    EXPECT_EQ(display.xhtmlView()->focusedLink(), 0);

    // A phone without XHTML has no view; the page is not shown there.
    ASSERT_TRUE(session.switchDevice(0));
    EXPECT_EQ(display.xhtmlView(), nullptr);
    EXPECT_FALSE(display.showsXhtml());
    EXPECT_EQ(session.statusText(), "This phone does not support XHTML");
}

struct EncodingCase {
    const char* charset;
    QByteArray method;
    QByteArray page;  // the form's controls in the page's own bytes
    QByteArray sent;  // the query or body the server receives
};

TEST_F(XhtmlPhoneTest, FormValuesAreSentInThePagesCharacterSet) {
    // A hidden "ré" of "ça" and a text "café" to which the user adds "ü" on the keyboard.
    const QByteArray utf8 =
        "<input type=\"hidden\" name=\"r\xc3\xa9\" value=\"\xc3\xa7"
        "a\"/>"
        "<input name=\"n\" value=\"caf\xc3\xa9\"/>";
    const QByteArray latin =
        "<input type=\"hidden\" name=\"r\xe9\" value=\"\xe7"
        "a\"/>"
        "<input name=\"n\" value=\"caf\xe9\"/>";
    const EncodingCase cases[] = {
        {"utf-8", "get", utf8, "r%c3%a9=%c3%a7a&n=caf%c3%a9%c3%bc"},
        {"utf-8", "post", utf8, "r%c3%a9=%c3%a7a&n=caf%c3%a9%c3%bc"},
        {"windows-1252", "get", latin, "r%e9=%e7a&n=caf%e9%fc"},
        {"windows-1252", "post", latin, "r%e9=%e7a&n=caf%e9%fc"},
    };
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(std::string(c.charset) + " " + c.method.constData());
        server.add(
            "/form.html",
            httpReply(
                "200 OK", "Content-Type: text/html; charset=" + QByteArray(c.charset) + "\r\n",
                "<html><body><form action=\"sent.html\" method=\"" + c.method + "\"><p>" + c.page +
                    "<input type=\"submit\"/></p></form>"
                    "</body></html>"));
        server.add("/sent.html", page("", "<p>Thanks</p>"));
        open("/form.html");
        ASSERT_TRUE(runUntil([&] { return display.hasContent(); }));
        for (const int key : {keycode::kDown, keycode::kOk, 0xFC, keycode::kOk, keycode::kDown})
            phone->pressKey(key, true);
        const int before = server.requestsFor("/sent.html");
        phone->pressKey(keycode::kOk, true);
        ASSERT_TRUE(runUntil([&] { return display.contentText().contains("Thanks"); }));
        EXPECT_EQ(server.requestsFor("/sent.html"), before + 1);
        const QByteArray& request = server.lastRequest();
        if (c.method == "get") {
            EXPECT_TRUE(request.startsWith("GET /sent.html?" + c.sent + " ")) << request.data();
        } else {
            EXPECT_TRUE(request.startsWith("POST /sent.html ")) << request.data();
            EXPECT_TRUE(request.contains("application/x-www-form-urlencoded")) << request.data();
            EXPECT_EQ(server.lastBody(), c.sent);
        }
    }
}

TEST_F(XhtmlPhoneTest, ASelectIsChosenInItsListMenuAndATextAreaInTheInputWindow) {
    server.add("/form.html",
               page("",
                    "<form action=\"sent.html\" method=\"post\"><p><select name=\"s\">"
                    "<option value=\"1\">One</option><option value=\"2\">Two</option>"
                    "</select><textarea name=\"t\" title=\" Your\n note \">a</textarea>"
                    "<input type=\"submit\"/>"
                    "</p></form>"));
    server.add("/sent.html", page("", "<p>Thanks</p>"));
    open("/form.html");
    ASSERT_TRUE(runUntil([&] { return display.hasContent(); }));
    phone->pressKey(keycode::kDown, true);
    phone->pressKey(keycode::kOk, true);
    ASSERT_NE(phone->topChild(), nullptr);
    EXPECT_FALSE(phone->topChild()->isPageView()) << "the list menu is open";
    phone->pressKey(keycode::kDown, true);
    phone->pressKey(keycode::kOk, true);  // picks Two and closes the list
    EXPECT_TRUE(phone->topChild()->isPageView());
    EXPECT_TRUE(display.layoutDump().contains("\"Two\"")) << display.layoutDump().toStdString();
    phone->pressKey(keycode::kDown, true);
    phone->pressKey(keycode::kOk, true);
    EXPECT_FALSE(phone->topChild()->isPageView()) << "the input window is open";
    ASSERT_NE(dynamic_cast<InputWindow*>(phone->topChild()), nullptr);
    EXPECT_EQ(dynamic_cast<InputWindow*>(phone->topChild())->titleText(), "Your note");
    phone->pressKey('b', true);
    phone->pressKey(keycode::kOk, true);  // accepts and closes the window
    EXPECT_TRUE(phone->topChild()->isPageView());
    phone->pressKey(keycode::kDown, true);
    phone->pressKey(keycode::kOk, true);
    ASSERT_TRUE(runUntil([&] { return display.contentText().contains("Thanks"); }));
    EXPECT_EQ(server.lastBody(), "s=2&t=ab");
}

}  // namespace
