// Forms end to end through zembra-render on every shipped device: a select chosen through
// its list menu or on the card, text typed with multi-tap on the keypad, and the values
// arriving on the next card; an XHTML login form sent to a server.
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "loopback_http_server.h"
#include "render_run.h"

namespace {

const QByteArray kDeck =
    "<?xml version=\"1.0\"?>\n<wml><card id=\"f\"><p>"
    "<select name=\"c\" title=\"Colour\"><option value=\"r\">Red</option>"
    "<option value=\"g\">Green</option></select>"
    "<input name=\"n\"/><a href=\"#r\">Go</a></p></card>"
    "<card id=\"r\"><p>C=$(c) N=$(n)</p></card></wml>\n";

TEST(RenderForms, ValuesTypedAndChosenArriveOnTheNextCard) {
    QTemporaryDir dir;
    QFile file(dir.filePath("form.wml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kDeck);
    file.close();
    // Keypad key 2 types 2 a b c and key 3 types 3 d e f: three presses each give "be".
    const QString typing = "@2 @2 @2 @3 @3 @3";
    const struct {
        const char* device;
        QString keys;
    } cases[] = {
        // A list menu opened from the select's button; the input window for typing.
        {"0", "OK DOWN OK DOWN OK " + typing + " OK DOWN OK"},
        // A list menu; typing starts editing the field in place, DOWN accepts.
        {"1", "OK DOWN OK DOWN " + typing + " DOWN DOWN OK"},
        // The options on the card; the field in place.
        {"2", "DOWN OK DOWN " + typing + " DOWN DOWN OK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        const RenderRun run = runRenderer(
            {"--device", c.device, "--text", "--keys", c.keys, "--ticks", "10", file.fileName()});
        EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
        EXPECT_TRUE(run.out.contains("C=g N=be")) << qPrintable(run.out);
    }
}

TEST(RenderForms, ClosingAListWithoutChoosingKeepsTheValue) {
    QTemporaryDir dir;
    QFile file(dir.filePath("form.wml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kDeck);
    file.close();
    // DOWN moves to Green, CANCEL closes the list: Red stays.
    const RenderRun run = runRenderer(
        {"--device", "1", "--text", "--keys", "OK DOWN CANCEL DOWN DOWN OK", file.fileName()});
    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
    EXPECT_TRUE(run.out.contains("C=r N=")) << qPrintable(run.out);
}

TEST(RenderForms, AKeypadKeyThePhoneLacksIsRefused) {
    const RenderRun run =
        runRenderer({"--device", "0", "--keys", "@%",
                     QStringLiteral(ZEMBRA_SOURCE_DIR "/examples/wml/forms.wml")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("No key of this phone types '%'")) << qPrintable(run.err);
}

TEST(RenderForms, AnXhtmlLoginIsFilledInOnTheKeypadAndSentToTheServer) {
    LoopbackHttpServer server;
    server.add("/login.html",
               httpReply("200 OK", "Content-Type: application/xhtml+xml\r\n",
                         "<html><head><title>Login</title></head><body><form action=\"welcome\" "
                         "method=\"post\"><p>User: <input name=\"user\"/><br/>Password: <input "
                         "type=\"password\" name=\"pw\"/><br/><input type=\"submit\" "
                         "value=\"Log in\"/></p></form></body></html>"));
    server.add("/welcome", httpReply("200 OK", "Content-Type: text/html\r\n",
                                     "<html><body><p>Welcome back</p></body></html>"));
    // Key 2 types 2 a b c, key 3 types 3 d e f, key 5 types 5 j k l.
    const QString keys = "DOWN OK @2 @2 @2 @3 @3 @3 OK DOWN OK @5 @5 @5 @5 OK DOWN OK";
    for (const char* device : {"1", "2"}) {
        SCOPED_TRACE(device);
        const RenderRun run = runRendererServing({"--device", device, "--text", "--keys", keys,
                                                  "--ticks", "10", server.address("/login.html")});
        EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
        EXPECT_TRUE(run.out.contains("Welcome back")) << qPrintable(run.out);
        EXPECT_TRUE(server.lastRequest().startsWith("POST /welcome "))
            << server.lastRequest().data();
        EXPECT_EQ(server.lastBody(), "user=be&pw=l");
    }
}

}  // namespace
