// zembra-render against a server started by the test, which answers while the renderer runs.
#include "net/http_credentials.h"

#include "loopback_http_server.h"
#include "render_run.h"

#include <QCoreApplication>
#include <QElapsedTimer>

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

}  // namespace
