#include "browser_fixture.h"
#include "gif_writer.h"

#include <QBuffer>
#include <QImageWriter>

#include <gtest/gtest.h>

namespace {

// A WBMP of width x height, every pixel black.
QByteArray wbmp(int width, int height) {
    QByteArray bytes;
    bytes += char(0);
    bytes += char(0);
    bytes += char(width);
    bytes += char(height);
    bytes += QByteArray(((width + 7) / 8) * height, char(0));
    return bytes;
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

std::vector<ItemKind> kinds(const BrowserFixture& f) {
    std::vector<ItemKind> out;
    for (const CardItem& item : f.browser->cardState().items) {
        out.push_back(item.kind);
    }
    return out;
}

TEST(CardLayout, ACommentKeepsTheNextSpaceOnlyAfterInvisibleNodesWhenAsked) {
    for (const char* afterInvisible : {"0", "1"}) {
        BrowserFixture f;
        f.set("p.space.after_invisible", afterInvisible);
        f.set("p.space.after_item", "1");
        ASSERT_TRUE(f.show(oneCardDeck("<p>A<!-- note --> B</p>")));
        EXPECT_EQ(f.rowTexts(), QString(afterInvisible[0] == '1' ? "A B\n\n" : "AB\n\n"))
            << afterInvisible;
    }
}

TEST(CardLayout, PreIsAParagraphWhenPreModeSaysSo) {
    const QByteArray deck = oneCardDeck("<pre>a   b\n\tc</pre>");
    const struct {
        const char* mode;
        const char* rows;
    } cases[] = {{"1", "a b c\n\n"}, {"0", "a   b\n  c\n\n"}};
    for (const auto& c : cases) {
        BrowserFixture f;
        f.set("pre.mode", c.mode);
        f.set("pre.tab", "2");
        ASSERT_TRUE(f.show(deck));
        EXPECT_EQ(f.rowTexts(), c.rows) << c.mode;
    }
}

TEST(CardLayout, ALinkSplitsAtImagesOnlyWithLinkMode2) {
    const QByteArray deck =
        oneCardDeck("<p><a href=\"#n\">Next<img src=\"i.wbmp\" alt=\"i\"/></a></p>");
    const struct {
        const char* mode;
        size_t items;
    } cases[] = {{"2", 2}, {"0", 1}};
    for (const auto& c : cases) {
        BrowserFixture f;
        f.set("a.mode", c.mode);
        f.set("img.accept", "image/vnd.wap.wbmp");
        f.resources.add("i.wbmp", "image/vnd.wap.wbmp", wbmp(8, 8));
        ASSERT_TRUE(f.show(deck));
        EXPECT_EQ(kinds(f), std::vector<ItemKind>(c.items, ItemKind::Link)) << c.mode;
        EXPECT_TRUE(f.rowTexts().startsWith("Next[img 8x8]")) << f.dump().toStdString();
    }
}

TEST(CardLayout, ImageAcceptListDecidesWhichPicturesShow) {
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QByteArray deck =
        oneCardDeck("<p><img src=\"p.jpg\" alt=\"photo\"/><img src=\"p.png\" alt=\"png\"/></p>");
    BrowserFixture f;
    f.set("img.accept", "image/png image/gif");
    f.set("img.alt.mode", "0");
    f.resources.add("p.jpg", "image/jpeg", encoded(picture, "JPEG"));
    f.resources.add("p.png", "image/png", encoded(picture, "PNG"));
    ASSERT_TRUE(f.show(deck));
    EXPECT_EQ(f.rowTexts().section('\n', 0, 0), "[photo][img 6x4]");
}

TEST(CardLayout, AltBoxTakesTheAnnouncedPictureSizeOnlyWhenAsked) {
    const QByteArray deck =
        oneCardDeck("<p><img src=\"gone.png\" alt=\"x\" width=\"60\" height=\"40\"/></p>");
    QSize rows[2];
    for (int mode : {0, 1}) {
        BrowserFixture f;
        f.set(":img/alt.mode", QString::number(mode));
        ASSERT_TRUE(f.show(deck));
        const CardLine& row = f.browser->cardView().row(0);
        rows[mode] = QSize(row.usedWidth, row.height);
    }
    EXPECT_LT(rows[0].height(), 40);
    EXPECT_GE(rows[1].width(), 60);
    EXPECT_GE(rows[1].height(), 40);
}

TEST(CardLayout, MarqueeItemsOnlyForRowsWiderThanTheView) {
    const struct {
        QByteArray text;
        size_t items;
    } cases[] = {{"Short", 0}, {QByteArray(200, 'x') + " end", 1}};
    for (const auto& c : cases) {
        BrowserFixture f;
        f.set("p.nowrap.type", "running");
        ASSERT_TRUE(f.show(oneCardDeck("<p mode=\"nowrap\">" + c.text + "</p>")));
        EXPECT_EQ(kinds(f), std::vector<ItemKind>(c.items, ItemKind::Marquee))
            << f.dump().toStdString();
    }
}

TEST(CardLayout, NowrapTypesShapeTheRow) {
    const QByteArray deck = oneCardDeck("<p mode=\"nowrap\">" + QByteArray(60, 'y') + " z</p>");
    for (const char* type : {"hscroll", "running", "framed", "other", "none"}) {
        BrowserFixture f;
        f.set("p.nowrap.type", type);
        ASSERT_TRUE(f.show(deck));
        const CardView& view = f.browser->cardView();
        const int width = view.viewWidth();
        if (QByteArray(type) == "none") {
            EXPECT_GT(view.rowCount(), 2) << type;
            EXPECT_LE(view.row(0).usedWidth, width);
        } else {
            EXPECT_GT(view.row(0).usedWidth, width) << type;
            EXPECT_TRUE(view.row(0).trace().endsWith(" z") || view.row(0).trace().endsWith("z"))
                << type;
        }
        if (QByteArray(type) == "framed" || QByteArray(type) == "other") {
            EXPECT_EQ(view.row(0).usedWidth % width, 0) << type;
        }
    }
}

TEST(CardLayout, AWordWiderThanTheViewIsCutAtTheViewWidth) {
    BrowserFixture f;
    f.set("p.space.after_break", "0");
    ASSERT_TRUE(f.show(oneCardDeck("<p>" + QByteArray(300, 'm') + " second</p>")));
    const CardView& view = f.browser->cardView();
    ASSERT_GE(view.rowCount(), 3);
    int cut = 0;
    for (int i = 0; i < view.rowCount(); ++i) {
        EXPECT_LE(view.row(i).usedWidth, view.viewWidth());
        cut += int(view.row(i).trace().count('m'));
    }
    EXPECT_EQ(cut, 300);
    EXPECT_EQ(view.row(view.rowCount() - 2).trace(), "second");
}

TEST(CardLayout, AWrappedRowStartsWithoutItsSpaceWhenAfterBreakIsZero) {
    for (const char* afterBreak : {"0", "1"}) {
        BrowserFixture f;
        f.set("p.space.after_break", afterBreak);
        ASSERT_TRUE(
            f.show(oneCardDeck("<p>alpha beta gamma delta epsilon zeta eta theta iota "
                               "kappa lambda mu nu xi omicron pi rho sigma</p>")));
        const CardView& view = f.browser->cardView();
        ASSERT_GT(view.rowCount(), 2);
        EXPECT_EQ(view.row(1).trace().startsWith(' '), afterBreak[0] == '1') << afterBreak;
    }
}

TEST(CardLayout, FocusMovesRedrawOnlyTheTwoItems) {
    BrowserFixture f;
    ASSERT_TRUE(
        f.show(oneCardDeck("<p><a href=\"#1\">one</a> <a href=\"#2\">two</a></p><p>plain</p><p><a "
                           "href=\"#3\">three</a></p>")));
    const auto& items = f.browser->cardState().items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(items[0].drawnFocused);
    EXPECT_EQ(f.browser->cardState().pendingTask.href, "#1");
    f.browser->focusNext();
    EXPECT_FALSE(items[0].drawnFocused);
    EXPECT_TRUE(items[1].drawnFocused);
    EXPECT_EQ(f.browser->cardState().pendingTask.href, "#2");
    f.browser->focusNext();
    EXPECT_TRUE(items[2].drawnFocused);
    // The rows look as after a full layout: the partial redraws left nothing behind.
    const QString afterMoves = f.rowTexts();
    f.browser->focusPrevious();
    f.browser->focusPrevious();
    EXPECT_TRUE(items[0].drawnFocused);
    EXPECT_EQ(f.rowTexts(), afterMoves);
    EXPECT_EQ(f.rowTexts(), "one two\nplain\nthree\n\n");
}

TEST(CardLayout, AnimatedImagesAdvanceOnTicks) {
    GifSpec desc;
    desc.width = 4;
    desc.height = 4;
    desc.globalTable = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    for (int frame = 0; frame < 2; ++frame) {
        GifFrameSpec f;
        f.width = 4;
        f.height = 4;
        f.indices.assign(16, std::uint8_t(frame));
        f.delay = 10;
        desc.frames.push_back(f);
    }
    BrowserFixture f;
    f.set("img.animation.time", "1");
    f.resources.add("a.gif", "image/gif", writeGif(desc));
    ASSERT_TRUE(f.show(oneCardDeck("<p><img src=\"a.gif\" alt=\"a\"/></p>")));
    const QImage before = f.browser->renderScreen();
    bool changed = false;
    for (int tick = 0; tick < 30 && !changed; ++tick) {
        f.browser->onTick();
        changed = f.browser->renderScreen() != before;
    }
    EXPECT_TRUE(changed);
}

}  // namespace
