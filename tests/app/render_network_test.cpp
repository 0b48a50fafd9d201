// zembra-render against a server started by the test, which answers while the renderer runs.
#include "net/http_credentials.h"

#include "loopback_http_server.h"
#include "render_run.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// As runRenderer(), but the test's event loop keeps serving meanwhile.
RenderRun runRendererServing(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(ZEMBRA_BIN_DIR "/zembra-render"), arguments);
    QElapsedTimer clock;
    clock.start();
    while (process.state() != QProcess::NotRunning && clock.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        process.waitForFinished(10);
    }
    RenderRun run;
    if (process.state() != QProcess::NotRunning)
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

TEST(RenderNetwork, UserOptionAnswersThePasswordQuestionWithoutShowingIt) {
    LoopbackHttpServer server;
    const QByteArray deck = "<?xml version=\"1.0\"?><wml><card><p>Inside</p></card></wml>";
    const QByteArray type = "Content-Type: text/vnd.wap.wml\r\n";
    server.add("/private.wml",
               httpReply("401 Unauthorized", type + "WWW-Authenticate: Basic realm=\"z\"\r\n",
                         "<?xml version=\"1.0\"?><wml><card><p>Refused</p></card></wml>"));
    server.guard("/private.wml", "Authorization: " + basicAuthorization("ann", "s3cret"),
                 httpReply("200 OK", type, deck));
    const RenderRun run = runRendererServing(
        {"--user", "ann:s3cret", "--text", "--log", server.address("/private.wml")});
    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
    EXPECT_TRUE(run.out.contains("Inside")) << qPrintable(run.out);
    EXPECT_EQ(server.requestsFor("/private.wml"), 2);
    for (const QString& secret :
         {QString("s3cret"), QString(QByteArray("ann:s3cret").toBase64())}) {
        EXPECT_FALSE(run.out.contains(secret));
        EXPECT_FALSE(run.err.contains(secret));
    }
}

// A page sets going two linked sheets, a third that one of them imports and a picture; the
// renderer draws it only once all of them are in, though the second sheet is slow to come.
TEST(RenderNetwork, DrawsThePageOnceEverySheetAndPictureItSetGoingArrived) {
    LoopbackHttpServer server;
    server.add("/page.html",
               httpReply("200 OK", "Content-Type: application/vnd.wap.xhtml+xml\r\n",
                         "<?xml version=\"1.0\"?>\n"
                         "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>S</title>"
                         "<link rel=\"stylesheet\" type=\"text/css\" href=\"first.css\"/>"
                         "<link rel=\"stylesheet\" type=\"text/css\" href=\"second.css\"/>"
                         "</head><body><p class=\"red\">Red words</p>"
                         "<p class=\"green\">Green words</p>"
                         "<p>Shown <span class=\"gone\">Hidden</span> end</p>"
                         "<p><img src=\"dot.png\" alt=\"Dot\"/></p></body></html>"));
    const QByteArray css = "Content-Type: text/css\r\n";
    server.add("/first.css", httpReply("200 OK", css, ".red { color: #c00000 }"));
    server.delay("/second.css",
                 httpReply("200 OK", css, "@import \"third.css\";\n.green { color: #00a000 }"),
                 400);
    server.add("/third.css", httpReply("200 OK", css, ".gone { display: none }"));
    QImage dot(12, 9, QImage::Format_RGB32);
    dot.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && dot.save(&buffer, "PNG"));
    server.add("/dot.png", httpReply("200 OK", "Content-Type: image/png\r\n", png));

    const RenderRun run =
        runRendererServing({"--device", "1", "--text", "--layout", server.address("/page.html")});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    EXPECT_TRUE(run.out.startsWith("Red words\nGreen words\nShown end\n")) << qPrintable(run.out);
    EXPECT_FALSE(run.out.contains("Hidden")) << qPrintable(run.out);
    EXPECT_TRUE(run.out.contains(QRegularExpression("text p [^\n]* color=#c00000 [^\n]*\"Red")))
        << qPrintable(run.out);
    EXPECT_TRUE(run.out.contains(QRegularExpression("text p [^\n]* color=#00a000 [^\n]*\"Green")))
        << qPrintable(run.out);
    EXPECT_TRUE(run.out.contains(QRegularExpression("picture img \\d+,\\d+ 12x9")))
        << qPrintable(run.out);
    for (const char* path : {"/first.css", "/second.css", "/third.css", "/dot.png"})
        EXPECT_EQ(server.requestsFor(path), 1) << path;
}

}  // namespace
