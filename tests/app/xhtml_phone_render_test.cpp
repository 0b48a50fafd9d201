// The phone around an XHTML page, through zembra-render on both XHTML phones: the Options menu
// and its items, the middle soft key as the focus moves, selects whose options stand on the
// page, and what a page's meta elements say of its cookies and its caching.
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "loopback_http_server.h"
#include "render_run.h"
#include "screen_words.h"
#include "test_files.h"

namespace {

const QByteArray kXhtml = "Content-Type: application/vnd.wap.xhtml+xml\r\n";

QByteArray page(const QByteArray& head, const QByteArray& body) {
    return "<?xml version=\"1.0\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\"><head>"
           "<title>t</title>" +
           head + "</head><body>" + body + "</body></html>";
}

QByteArray xhtmlReply(const QByteArray& body, const QByteArray& headers = {}) {
    return httpReply("200 OK", kXhtml + headers, body);
}

// The page at address after the keys, printed as text, with the test's server answering.
RenderRun textAfterKeys(const char* device, const QString& keys, const QString& address) {
    const RenderRun run =
        runRendererServing({"--device", device, "--keys", keys, "--text", address});
    EXPECT_EQ(run.exitCode, 0) << device << " " << qPrintable(keys) << qPrintable(run.err);
    return run;
}

// Where the device draws its middle soft key on the phone picture (widget.mid.frame).
QRect middleSoftKey(const char* device) {
    const QString file =
        QStringLiteral(ZEMBRA_DATA_DIR "/devices/%1.cfg")
            .arg(QLatin1String(device) == "1" ? "colour176/colour176" : "large240/large240");
    QFile cfg(file);
    if (!cfg.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ADD_FAILURE() << "cannot read " << qPrintable(file);
        return {};
    }
    int x = 0, y = 0, width = 0, height = 0;
    const struct {
        const char* key;
        int* value;
    } keys[] = {{"widget.mid.frame.x=", &x},
                {"widget.mid.frame.y=", &y},
                {"widget.mid.frame.width=", &width},
                {"widget.mid.frame.height=", &height}};
    while (!cfg.atEnd()) {
        const QByteArray line = cfg.readLine().trimmed();
        for (const auto& key : keys) {
            if (line.startsWith(key.key))
                *key.value = line.mid(qsizetype(qstrlen(key.key))).toInt();
        }
    }
    return QRect(x, y, width, height);
}

const char* const kXhtmlPhones[] = {"1", "2"};

TEST(XhtmlPhoneRender, TheOptionsMenuOfAPageRunsItsItemsAndCloses) {
    const struct {
        const char* keys;
        const char* shown;
        const char* hidden;
        int secondLoads;
    } cases[] = {
        // Back, the first item, returns to the page before.
        {"DOWN OK LTWIDGET OK", "Harbour", "Lighthouse", 1},
        // Reload, the second, fetches the page shown again.
        {"DOWN OK LTWIDGET DOWN OK", "Lighthouse", "Harbour", 2},
        // CANCEL and the right soft key close the menu: the page takes the keys again.
        {"LTWIDGET CANCEL DOWN OK", "Lighthouse", "Harbour", 1},
        {"LTWIDGET RTWIDGET DOWN OK", "Lighthouse", "Harbour", 1},
    };
    for (const char* device : kXhtmlPhones) {
        for (const auto& c : cases) {
            LoopbackHttpServer server;
            server.add("/first.html",
                       xhtmlReply(page({}, "<p>Harbour front <a href=\"second.html\">On</a></p>")));
            server.add("/second.html", xhtmlReply(page({}, "<p>Lighthouse walk</p>")));
            const RenderRun run = textAfterKeys(device, c.keys, server.address("/first.html"));
            expectScreenWords(run, {c.shown}, {c.hidden}, c.keys);
            EXPECT_EQ(server.requestsFor("/second.html"), c.secondLoads) << device << c.keys;
        }
    }
}

TEST(XhtmlPhoneRender, TheMiddleSoftKeyFollowsTheFocusOverALinkToAPartOfThePage) {
    QTemporaryDir dir;
    QByteArray filler;
    for (int i = 0; i < 30; ++i)
        filler += "<p>Line " + QByteArray::number(i) + " of the tide table</p>";
    const QString file = writeTestFile(dir, "part.html",
                                       page({}, "<p><a href=\"#end\">To the end</a></p>" + filler +
                                                    "<p><a name=\"end\">End</a></p>"));
    for (const char* device : kXhtmlPhones) {
        QList<QImage> shots;
        for (const char* keys : {"", "DOWN", "DOWN OK"}) {
            const QString out = dir.filePath(QStringLiteral("shot%1.png").arg(shots.size()));
            const RenderRun run =
                runRenderer({"--device", device, "--keys", keys, "--out", out, file});
            ASSERT_EQ(run.exitCode, 0) << device << " " << keys << qPrintable(run.err);
            shots.append(QImage(out));
        }
        const QRect key = middleSoftKey(device);
        ASSERT_FALSE(key.isEmpty());
        // "Go" while the link has the focus; nothing once the page moved to the part.
        EXPECT_NE(shots[0].copy(key), shots[1].copy(key)) << device;
        EXPECT_EQ(shots[0].copy(key), shots[2].copy(key)) << device;
        // The page did move: the screen shows another part of it.
        EXPECT_NE(shots[0], shots[2]) << device;
    }
}

TEST(XhtmlPhoneRender, TheLarge240ShowsASelectsOptionsOnThePageAndOkPicksThem) {
    // The items: Apple, Pear, Plum (in an option group), Send, Undo.
    const struct {
        const char* what;
        const char* select;
        const char* keys;
        const char* marks;   // of Apple, Pear and Plum as the text shows them
        const char* toSend;  // from where the keys left the focus
        const char* sent;
    } cases[] = {
        {"as the page chose", "<select name=\"s\">", "", "( ) (*) ( )", "DOWN DOWN DOWN DOWN OK",
         "s=b"},
        {"a single select keeps one", "<select name=\"s\">", "DOWN DOWN DOWN OK", "( ) ( ) (*)",
         "DOWN OK", "s=c"},
        {"a multiple select adds to it", "<select name=\"s\" multiple=\"multiple\">", "DOWN OK",
         "[x] [x] [ ]", "DOWN DOWN DOWN OK", "s=a,b"},
        {"reset gives back the page's choice", "<select name=\"s\">",
         "DOWN OK DOWN DOWN DOWN DOWN OK", "( ) (*) ( )", "UP OK", "s=b"},
    };
    for (const auto& c : cases) {
        LoopbackHttpServer server;
        server.add(
            "/form.html",
            xhtmlReply(page({}, QByteArray("<form action=\"sent.html\"><p>Fruit:</p>") + c.select +
                                    "<option value=\"a\">Apple</option>"
                                    "<option value=\"b\" selected=\"selected\">Pear</option>"
                                    "<optgroup label=\"Stone\">"
                                    "<option value=\"c\">Plum</option></optgroup></select>"
                                    "<p><input type=\"submit\" name=\"go\" value=\"Send\"/>"
                                    "<input type=\"reset\" value=\"Undo\"/></p></form>")));
        server.add("/sent.html", xhtmlReply(page({}, "<p>Thank you</p>")));
        const RenderRun shown = textAfterKeys("2", c.keys, server.address("/form.html"));
        expectScreenWords(shown, {"Stone"}, {}, c.what);
        QStringList marks;
        const QRegularExpression mark(R"(([\(\[][ x*][\)\]])\s*(Apple|Pear|Plum))");
        for (auto match = mark.globalMatch(shown.out); match.hasNext();)
            marks << match.next().captured(1);
        EXPECT_EQ(marks.join(' '), QString(c.marks)) << c.what << "\n" << qPrintable(shown.out);
        const RenderRun sent = textAfterKeys("2", (QString(c.keys) + ' ' + c.toSend).trimmed(),
                                             server.address("/form.html"));
        expectScreenWords(sent, {"Thank you"}, {}, c.what);
        const QByteArray request = server.lastRequestFor("/sent.html");
        EXPECT_TRUE(request.startsWith("GET /sent.html?" + QByteArray(c.sent) + "&go=Send "))
            << c.what << "\n"
            << request.constData();
    }
}

TEST(XhtmlPhoneRender, ACookieAPageSetsInAMetaIsSentBackOnTheNextRequests) {
    for (const char* device : kXhtmlPhones) {
        LoopbackHttpServer server;
        server.add(
            "/shop/page.html",
            xhtmlReply(page("<meta http-equiv=\"Set-Cookie\" content=\"flavour=mint\"/>"
                            "<meta http-equiv=\"set-cookie\" content=\"size=large; path=/\"/>",
                            "<p><a href=\"next.html\">Next</a> <a href=\"/top.html\">Top</a>"
                            "</p>")));
        server.add("/shop/next.html", xhtmlReply(page({}, "<p>Next page</p>")));
        server.add("/top.html", xhtmlReply(page({}, "<p>Top page</p>")));
        textAfterKeys(device, "DOWN OK", server.address("/shop/page.html"));
        const QByteArray next = server.lastRequestFor("/shop/next.html");
        EXPECT_TRUE(next.contains("flavour=mint")) << device << "\n" << next.constData();
        EXPECT_TRUE(next.contains("size=large")) << device << "\n" << next.constData();
        // Without a path of its own a cookie stays in the folder of the page that set it.
        textAfterKeys(device, "DOWN DOWN OK", server.address("/shop/page.html"));
        const QByteArray top = server.lastRequestFor("/top.html");
        EXPECT_TRUE(top.contains("size=large")) << device << "\n" << top.constData();
        EXPECT_FALSE(top.contains("flavour")) << device << "\n" << top.constData();
    }
}

TEST(XhtmlPhoneRender, ACacheControlMetaDecidesWhetherGoingBackFetchesThePageAgain) {
    const struct {
        const char* what;
        QByteArray serverHeader;
        QByteArray meta;
        int loads;
    } cases[] = {
        {"kept as the server says", "Cache-Control: max-age=3600\r\n", {}, 1},
        {"no-cache over the server's lifetime", "Cache-Control: max-age=3600\r\n", "no-cache", 2},
        {"no-store over the server's lifetime", "Cache-Control: max-age=3600\r\n", "no-store", 2},
        {"a lifetime the server gave none", {}, "max-age=600", 1},
        {"the server's no lifetime alone", {}, {}, 2},
    };
    for (const char* device : kXhtmlPhones) {
        for (const auto& c : cases) {
            LoopbackHttpServer server;
            const QByteArray meta =
                c.meta.isEmpty()
                    ? QByteArray()
                    : "<meta http-equiv=\"Cache-Control\" content=\"" + c.meta + "\"/>";
            server.add("/page.html",
                       xhtmlReply(page(meta, "<p>Ferry times <a href=\"next.html\">Next</a></p>"),
                                  c.serverHeader));
            server.add("/next.html", xhtmlReply(page({}, "<p>Next page</p>")));
            const RenderRun run =
                textAfterKeys(device, "DOWN OK BACK", server.address("/page.html"));
            expectScreenWords(run, {"Ferry"}, {"Next page"}, c.what);
            EXPECT_EQ(server.requestsFor("/page.html"), c.loads) << device << " " << c.what;
        }
    }
}

}  // namespace
