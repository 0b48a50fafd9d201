// The XHTML examples through zembra-render on the two colour phones, as a user runs it: their
// text, their layout dump, the focus look of a link, the timed refresh and a form sent.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "render_run.h"

namespace {

const QString kExamples = QStringLiteral(ZEMBRA_SOURCE_DIR "/examples/xhtml/");

RenderRun render(const QString& device, const QString& example, const QStringList& more = {}) {
    return runRenderer(QStringList{"--device", device} + more + QStringList{kExamples + example});
}

// Pixels of exactly that colour in the picture.
int countColour(const QImage& picture, QRgb colour) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            count += (line[x] & 0xFFFFFF) == (colour & 0xFFFFFF);
    }
    return count;
}

TEST(XhtmlRender, EachExampleShowsItsTextAndLayoutOnBothColourPhones) {
    const struct {
        const char* example;
        const char* text;
    } examples[] = {
        {"news.html", "Ferry back on timetable"},
        {"marquee.html", "the lighthouse is open to everyone"},
        {"list.html", "Winter apples"},
        {"refresh.html", "Harbour Rovers 2 : 1"},
        {"tables.html", "Mackerel\t2.80"},
        {"forms.html", "Find:"},
    };
    for (const char* device : {"1", "2"}) {
        for (const auto& e : examples) {
            const RenderRun text = render(device, e.example, {"--text"});
            ASSERT_EQ(text.exitCode, 0) << e.example << " " << qPrintable(text.err);
            EXPECT_TRUE(text.out.contains(e.text)) << e.example << qPrintable(text.out);
            const RenderRun layout = render(device, e.example, {"--layout"});
            ASSERT_EQ(layout.exitCode, 0) << e.example << " " << qPrintable(layout.err);
            EXPECT_TRUE(layout.out.contains("body")) << e.example << qPrintable(layout.out);
        }
    }
}

TEST(XhtmlRender, TheLinkedAndImportedSheetsShapeTheNewsPage) {
    const RenderRun run = render("1", "news.html", {"--layout", "--log"});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    // The masthead's background from news.css, the h3 colour from base.css it imports.
    EXPECT_TRUE(run.out.contains(QRegularExpression("block div [^\n]* background=#1f4e79")))
        << qPrintable(run.out);
    EXPECT_TRUE(run.out.contains(QRegularExpression("block h3 [^\n]* color=#1f4e79")))
        << qPrintable(run.out);
    EXPECT_FALSE(run.out.contains("Style sheet not used")) << qPrintable(run.out);
}

TEST(XhtmlRender, TablesShowAsGridsAndTheWideOneScrollsSideways) {
    for (const char* device : {"1", "2"}) {
        const RenderRun run = render(device, "tables.html", {"--layout"});
        ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
        EXPECT_EQ(run.out.count(QRegularExpression("\n *table table ")), 3) << qPrintable(run.out);
        EXPECT_TRUE(run.out.contains(QRegularExpression("caption caption [^\n]*\n *line")))
            << qPrintable(run.out);
        EXPECT_TRUE(run.out.contains(QRegularExpression("cell td [^\n]* span=1x2")))
            << qPrintable(run.out);
        EXPECT_TRUE(run.out.contains(QRegularExpression("cell td [^\n]* span=2x1")))
            << qPrintable(run.out);
        // The tide table is wider than either screen.
        const QRegularExpression wide("\n *table table \\d+,\\d+ (\\d+)x");
        int widest = 0;
        for (auto match = wide.globalMatch(run.out); match.hasNext();)
            widest = std::max(widest, match.next().captured(1).toInt());
        EXPECT_GT(widest, 240) << qPrintable(run.out);
    }
}

TEST(XhtmlRender, AFocusedLinkShowsTheDevicesFocusColours) {
    QTemporaryDir dir;
    const QString plain = dir.filePath("plain.png");
    const QString focused = dir.filePath("focused.png");
    ASSERT_EQ(render("1", "list.html", {"--out", plain}).exitCode, 0);
    ASSERT_EQ(render("1", "list.html", {"--keys", "DOWN", "--out", focused}).exitCode, 0);
    // a:selected of the Colour 176's default sheet: white on #245cc4.
    const QRgb focusBackground = qRgb(0x24, 0x5c, 0xc4);
    const int before = countColour(QImage(plain), focusBackground);
    const int after = countColour(QImage(focused), focusBackground);
    EXPECT_GT(after - before, 200) << before << " " << after;
}

TEST(XhtmlRender, TheMarqueeRunsThroughItsBandOnTicks) {
    QTemporaryDir dir;
    QList<QImage> shots;
    for (const char* ticks : {"0", "20"}) {
        const QString out = dir.filePath(QStringLiteral("m%1.png").arg(ticks));
        ASSERT_EQ(render("1", "marquee.html", {"--ticks", ticks, "--out", out}).exitCode, 0);
        shots.append(QImage(out));
    }
    EXPECT_NE(shots[0], shots[1]);
    // The band stays where it is: only its text moved.
    const QRgb band = qRgb(0xff, 0xcc, 0x00);
    EXPECT_GT(countColour(shots[0], band), 1000);
    EXPECT_GT(countColour(shots[1], band), 1000);
}

TEST(XhtmlRender, TheRefreshPageMovesOnOnlyWhenRedirectionsAreFollowed) {
    const RenderRun followed = render("2", "refresh.html", {"--ticks", "40", "--text"});
    ASSERT_EQ(followed.exitCode, 0) << qPrintable(followed.err);
    EXPECT_TRUE(followed.out.contains("Harbour Town News")) << qPrintable(followed.out);

    QTemporaryDir dir;
    QFile shipped(QStringLiteral(ZEMBRA_DATA_DIR "/zembra.cfg"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QByteArray config = shipped.readAll();
    config.replace("phone.follow_redirects=1", "phone.follow_redirects=0");
    QFile own(dir.filePath("zembra.cfg"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write(config);
    own.close();
    const RenderRun stayed =
        render("2", "refresh.html", {"--config", own.fileName(), "--ticks", "40", "--text"});
    ASSERT_EQ(stayed.exitCode, 0) << qPrintable(stayed.err);
    EXPECT_TRUE(stayed.out.contains("Harbour Rovers")) << qPrintable(stayed.out);
}

TEST(XhtmlRender, TheSearchFormIsFilledInAndSentByKeys) {
    // Past the login's four items, the search text and the four options of the select, which
    // this phone shows on the page, to the sport box; then the best radio button, and past the
    // three topics (the last one scrolled to) to Search.
    const QString toSport = QStringList(11, "DOWN").join(' ');
    const QString keys = toSport + " OK DOWN DOWN OK DOWN DOWN DOWN DOWN DOWN OK";
    const RenderRun boxes = render("2", "forms.html", {"--keys", toSport + " OK", "--layout"});
    ASSERT_EQ(boxes.exitCode, 0) << qPrintable(boxes.err);
    // news was checked by the page, sport by OK.
    EXPECT_EQ(boxes.out.count(QRegularExpression("checkbox input [^\n]* checked")), 2)
        << qPrintable(boxes.out);
    // The focused text input (the login's user) is framed in the device's focus colour.
    QTemporaryDir dir;
    const QString plain = dir.filePath("plain.png");
    const QString focused = dir.filePath("focused.png");
    ASSERT_EQ(render("1", "forms.html", {"--out", plain}).exitCode, 0);
    ASSERT_EQ(render("1", "forms.html", {"--keys", "DOWN", "--out", focused}).exitCode, 0);
    const QRgb focus = qRgb(0x24, 0x5c, 0xc4);
    EXPECT_GT(countColour(QImage(focused), focus) - countColour(QImage(plain), focus), 100);
    const RenderRun sent = render("2", "forms.html", {"--keys", keys, "--text"});
    ASSERT_EQ(sent.exitCode, 0) << qPrintable(sent.err);
    EXPECT_TRUE(sent.out.contains("Ferry back on timetable")) << qPrintable(sent.out);
}

TEST(XhtmlRender, TheLayoutOfAWmlCardIsItsRowsAndItems) {
    const RenderRun run =
        runRenderer({"--device", "1", "--layout", ZEMBRA_SOURCE_DIR "/examples/wml/links.wml"});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    EXPECT_TRUE(run.out.startsWith("row 0 top=0")) << qPrintable(run.out);
    EXPECT_TRUE(run.out.contains("item 0 kind=0")) << qPrintable(run.out);
}

TEST(XhtmlRender, APhoneWithoutXhtmlSaysSo) {
    const RenderRun run = render("0", "news.html");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains("This phone does not support XHTML")) << qPrintable(run.err);
}

}  // namespace
