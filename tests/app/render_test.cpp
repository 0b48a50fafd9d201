// zembra-render end to end, as a user runs it.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <QRegularExpression>

#include <gtest/gtest.h>

#include "render_run.h"

namespace {

class RenderTest : public testing::Test {
protected:
    void SetUp() override {
        QFile file(dir.filePath("deck.wml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "<?xml version=\"1.0\"?>\n<wml><card id=\"c\" title=\"T\">"
            "<p>Hello</p></card></wml>\n");
        deck = file.fileName();
    }
    QTemporaryDir dir;
    QString deck;
};

TEST_F(RenderTest, WritesThePhoneOfEachShippedDevice) {
    for (const char* device : {"0", "1", "2", "zembra colour 176"}) {
        const QString shot = dir.filePath(QString("shot-%1.png").arg(device));
        const RenderRun run = runRenderer({"--device", device, "--out", shot, "--log", deck});
        ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
        EXPECT_TRUE(run.out.contains("Local file loaded: " + deck)) << qPrintable(run.out);
        const QImage picture(shot);
        ASSERT_FALSE(picture.isNull()) << device;
        EXPECT_GT(picture.width(), 96);
        EXPECT_GT(picture.height(), picture.width());  // a phone stands upright
    }
}

TEST_F(RenderTest, EveryExampleDeckRendersOnEveryDevice) {
    const QDir examples(QString(ZEMBRA_SOURCE_DIR) + "/examples/wml");
    const QStringList decks = examples.entryList({"*.wml"}, QDir::Files);
    ASSERT_FALSE(decks.isEmpty());
    for (const QString& name : decks) {
        for (const char* device : {"0", "1", "2"}) {
            const QString shot = dir.filePath("example.png");
            QFile::remove(shot);
            const RenderRun run =
                runRenderer({"--device", device, "--text", "--out", shot, examples.filePath(name)});
            EXPECT_EQ(run.exitCode, 0) << qPrintable(name) << " " << qPrintable(run.err);
            EXPECT_FALSE(run.out.trimmed().isEmpty()) << qPrintable(name);
            EXPECT_FALSE(QImage(shot).isNull()) << qPrintable(name);
        }
    }
}

TEST_F(RenderTest, VersionNeedsNoAddress) {
    const RenderRun run = runRenderer({"--version"});
    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
    EXPECT_TRUE(QRegularExpression("^zembra-render \\d+\\.\\d+\\s*$").match(run.out).hasMatch())
        << qPrintable(run.out);
}

TEST_F(RenderTest, FailuresExitNonZeroWithAClearMessage) {
    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{dir.filePath("absent.wml")}, "Error reading local file: "},
        {{"--device", "9", deck}, "No device 9; the devices are 0 \"Zembra Mono 96\""},
        {{"--config", dir.filePath("none.cfg"), deck}, "Can't read the configuration file"},
        {{}, "No address given."},
    };
    for (const auto& c : cases) {
        const RenderRun run = runRenderer(c.arguments);
        EXPECT_NE(run.exitCode, 0) << qPrintable(c.arguments.join(' '));
        EXPECT_TRUE(run.err.contains(c.message)) << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains("zembra-render: ")) << qPrintable(run.err);
    }
}

}  // namespace
