// zembra-render --keys: keys pressed after the page is shown.
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "render_run.h"
#include "test_files.h"

namespace {

class RenderKeysTest : public testing::Test {
protected:
    void SetUp() override {
        deck = writeTestFile(dir, "links.wml",
                             "<?xml version=\"1.0\"?>\n<wml><card id=\"c\"><p>"
                             "<a href=\"#a\">First</a><br/><a href=\"#two\">Second</a><br/>"
                             "<a href=\"#c\">Third</a></p></card>"
                             "<card id=\"two\"><p>Card two here</p></card></wml>\n");
        ASSERT_FALSE(deck.isEmpty());
    }

    // The phone picture after pressing keys on the colour device.
    QImage shot(const QString& keys) {
        const QString out = dir.filePath("shot.png");
        QFile::remove(out);
        QStringList arguments{"--device", "1", "--out", out};
        if (!keys.isNull())
            arguments << "--keys" << keys;
        const RenderRun run = runRenderer(arguments << deck);
        EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
        return QImage(out);
    }

    QTemporaryDir dir;
    QString deck;
};

TEST_F(RenderKeysTest, KeysMoveTheFocus) {
    const QImage first = shot(QString());
    ASSERT_FALSE(first.isNull());
    const QImage second = shot("DOWN");
    const QImage third = shot("DOWN DOWN");
    EXPECT_NE(second, first);
    EXPECT_NE(third, second);
    // Up again: the first link is focused as at the start.
    EXPECT_EQ(shot("DOWN UP"), first);
    // Keys of no meaning on a card change nothing.
    EXPECT_EQ(shot("CANCEL x"), first);
}

TEST_F(RenderKeysTest, OkFollowsTheFocusedLinkToAnotherCard) {
    const RenderRun start = runRenderer({"--device", "1", "--text", deck});
    EXPECT_TRUE(start.out.contains("First")) << qPrintable(start.out);
    const RenderRun run = runRenderer({"--device", "1", "--text", "--keys", "DOWN OK", deck});
    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
    EXPECT_TRUE(run.out.contains("Card two here")) << qPrintable(run.out);
    EXPECT_FALSE(run.out.contains("First")) << qPrintable(run.out);
    EXPECT_NE(shot("DOWN OK"), shot(QString()));
}

TEST_F(RenderKeysTest, KeypadPressesFindTheirKeysWhateverTheWindowsZoom) {
    const QString access = writeTestFile(dir, "access.wml",
                                         "<?xml version=\"1.0\"?>\n<wml><card id=\"c\"><p>"
                                         "<a href=\"#two\" accesskey=\"5\">Second</a></p></card>"
                                         "<card id=\"two\"><p>Card two here</p></card></wml>\n");
    ASSERT_FALSE(access.isEmpty());
    // The window's settings with the phone shown at 200 %.
    const QString zoomed = dir.filePath("zoomed.cfg");
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZEMBRA_DATA_DIR "/zembra.cfg"), zoomed));
    QFile settings(zoomed);
    ASSERT_TRUE(settings.open(QIODevice::Append));
    settings.write("phone.zoom=200\n");
    settings.close();
    const RenderRun run =
        runRenderer({"--config", zoomed, "--device", "1", "--text", "--keys", "@5", access});
    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
    EXPECT_TRUE(run.out.contains("Card two here")) << qPrintable(run.out);
}

TEST_F(RenderKeysTest, AnUnknownKeyNameIsRefused) {
    const RenderRun run = runRenderer({"--keys", "DOWN Down", deck});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("Unknown key 'Down'")) << qPrintable(run.err);
}

}  // namespace
