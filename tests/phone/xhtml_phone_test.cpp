// XHTML pages from a web server on the phone of a started session: style sheets that fail or
// never answer, error pages, and the phone window's keys on the page.
#include "app/session.h"
#include "config/config_store.h"
#include "core/key_codes.h"
#include "core/notice.h"
#include "loopback_http_server.h"
#include "net/encodings.h"
#include "phone/phone_child.h"
#include "phone/phone_display.h"
#include "phone/zm_phone.h"
#include "phone_on_session.h"
#include "xhtml_browser/xhtml_view.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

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

}  // namespace
