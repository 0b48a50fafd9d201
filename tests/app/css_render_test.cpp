// Small pages whose look CSS 2.1 settles, through zembra-render --layout on both XHTML phones:
// the selectors, the four-side shorthands and em lengths as a user's page meets them; colours
// and importance down to the pixels.
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "render_run.h"
#include "test_files.h"

namespace {

// Writes page.html in dir, made of the style sheet and the body; empty when it cannot.
QString writePage(const QTemporaryDir& dir, const QString& sheet, const QString& body) {
    const QString path =
        writeTestFile(dir, QStringLiteral("page.html"), xhtmlPageBytes(sheet, body));
    if (path.isEmpty())
        ADD_FAILURE() << "cannot write the page";
    return path;
}

// The layout of a page made of the style sheet and the body, on the device, after the keys.
QString layoutOf(const char* device, const QString& sheet, const QString& body,
                 const QString& keys = {}) {
    QTemporaryDir dir;
    const QString path = writePage(dir, sheet, body);
    const RenderRun run = runRenderer({"--device", device, "--keys", keys, "--layout", path});
    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
    return run.out;
}

// The phone's picture with that page shown on the device.
QImage pictureOf(const char* device, const QString& sheet, const QString& body) {
    QTemporaryDir dir;
    const QString path = writePage(dir, sheet, body);
    const QString out = dir.filePath(QStringLiteral("shot.png"));
    const RenderRun run = runRenderer({"--device", device, "--out", out, path});
    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
    return QImage(out);
}

// Pixels of exactly that colour in the picture.
int countColour(const QImage& picture, QRgb colour) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            count += (picture.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        }
    }
    return count;
}

// The text run holding word: its colour and its left edge.
QRegularExpressionMatch textRun(const QString& layout, const QString& word) {
    return QRegularExpression("\n *text \\S+ (\\d+),\\d+ [^\n]* color=(\\S+) [^\n]*\"" + word +
                              "\"")
        .match(layout);
}

QString colourOfText(const QString& layout, const QString& word) {
    const QRegularExpressionMatch run = textRun(layout, word);
    return run.hasMatch() ? run.captured(2) : QStringLiteral("none");
}

int leftOfText(const QString& layout, const QString& word) {
    const QRegularExpressionMatch run = textRun(layout, word);
    return run.hasMatch() ? run.captured(1).toInt() : -1;
}

TEST(CssRender, Css21_5_SelectorsReachTheElementsTheyName) {
    const QString sheet = QStringLiteral(
        "div span {color:#ff0000} div > i {color:#00ff00} .b {color:#0000ff} "
        "*.c {color:#ff00ff} p:first-child {color:#00ffff}");
    const QString body = QStringLiteral(
        "<div><p>first</p><p><span>deep</span> <i>grand</i></p><b class='a b'>listed</b>"
        "<b class='c'>starred</b> plain</div>");
    for (const char* device : {"1", "2"}) {
        const QString layout = layoutOf(device, sheet, body);
        EXPECT_EQ(colourOfText(layout, "deep"), "#ff0000") << qPrintable(layout);
        EXPECT_NE(colourOfText(layout, "grand"), "#00ff00") << qPrintable(layout);
        EXPECT_EQ(colourOfText(layout, "listed"), "#0000ff") << qPrintable(layout);
        EXPECT_EQ(colourOfText(layout, "starred"), "#ff00ff") << qPrintable(layout);
        EXPECT_NE(colourOfText(layout, "plain"), "#ff00ff") << qPrintable(layout);
        EXPECT_EQ(colourOfText(layout, "first"), "#00ffff") << qPrintable(layout);
    }
}

TEST(CssRender, Css21_5_11_3_TheFocusedLinkTakesTheFocusRules) {
    const QString sheet = QStringLiteral("a:focus {color:#ff0000}");
    const QString body =
        QStringLiteral("<p><a href='x.html'>one</a></p><p><a href='y.html'>two</a></p>");
    for (const char* device : {"1", "2"}) {
        const QString layout = layoutOf(device, sheet, body, QStringLiteral("DOWN DOWN"));
        EXPECT_NE(colourOfText(layout, "one"), "#ff0000") << qPrintable(layout);
        EXPECT_EQ(colourOfText(layout, "two"), "#ff0000") << qPrintable(layout);
    }
}

TEST(CssRender, Css21_8_3_MarginShorthandGivesTheLeftSideLast) {
    for (const char* device : {"1", "2"}) {
        const QString layout = layoutOf(device, QStringLiteral("#m {margin: 0 0 0 40px}"),
                                        QStringLiteral("<p>plain</p><p id='m'>moved</p>"));
        ASSERT_GE(leftOfText(layout, "plain"), 0) << qPrintable(layout);
        EXPECT_EQ(leftOfText(layout, "moved"), leftOfText(layout, "plain") + 40)
            << qPrintable(layout);
    }
}

TEST(CssRender, Css21_4_3_2_EmLengthsFollowTheFontSize) {
    // 2.5em at 20px is 50px; 4em at half of 20px is 40px; 3ex at 20px is 30px.
    const QString sheet = QStringLiteral(
        "p {margin: 0} #a {font-size: 20px; margin-left: 2.5em} div {font-size: 20px} "
        "#b {font-size: 0.5em; margin-left: 4em} #c {font-size: 20px; margin-left: 3ex}");
    const QString body = QStringLiteral(
        "<p>plain</p><p id='a'>wide</p><div><p id='b'>half</p></div><p id='c'>ex</p>");
    for (const char* device : {"1", "2"}) {
        const QString layout = layoutOf(device, sheet, body);
        const int plain = leftOfText(layout, "plain");
        ASSERT_GE(plain, 0) << qPrintable(layout);
        EXPECT_EQ(leftOfText(layout, "wide"), plain + 50) << qPrintable(layout);
        EXPECT_EQ(leftOfText(layout, "half"), plain + 40) << qPrintable(layout);
        EXPECT_EQ(leftOfText(layout, "ex"), plain + 30) << qPrintable(layout);
    }
}

TEST(CssRender, Css21_5_8_1_AttributeSelectorsAndLinkPseudoClasses) {
    // The page is in the history of the run that shows it: a link to itself is visited.
    const QString sheet = QStringLiteral(
        "a[href] {color:#ff0000} [title~=b] {color:#0000ff} a:visited {color:#800080}");
    const QString body = QStringLiteral(
        "<p><a href='other.html'>link</a> <a name='n'>named</a> <span title='a b'>titled</span> "
        "<a href='page.html'>self</a></p>");
    for (const char* device : {"1", "2"}) {
        const QString layout = layoutOf(device, sheet, body);
        EXPECT_EQ(colourOfText(layout, "link"), "#ff0000") << qPrintable(layout);
        EXPECT_NE(colourOfText(layout, "named"), "#ff0000") << qPrintable(layout);
        EXPECT_EQ(colourOfText(layout, "titled"), "#0000ff") << qPrintable(layout);
        EXPECT_EQ(colourOfText(layout, "self"), "#800080") << qPrintable(layout);
    }
}

TEST(CssRender, Css21_4_3_6_ColourValuesReachThePixels) {
    const QString sheet = QStringLiteral(
        "div {margin: 0} #a {background-color: rgb(100%, 50%, 0%)} "
        "#b {background-color: orange} #c {background-color: ButtonFace} "
        "#d {background-color: rgb(300, 0, 0, 0)}");
    const QString body = QStringLiteral(
        "<div id='a'>a</div><div id='b'>b</div><div id='c'>c</div><div id='d'>d</div>");
    for (const char* device : {"1", "2"}) {
        const QImage picture = pictureOf(device, sheet, body);
        ASSERT_FALSE(picture.isNull());
        EXPECT_GT(countColour(picture, qRgb(0xff, 0x80, 0x00)), 1000) << device;
        EXPECT_GT(countColour(picture, qRgb(0xff, 0xa5, 0x00)), 1000) << device;
        EXPECT_GT(countColour(picture, qRgb(0xd4, 0xd0, 0xc8)), 1000) << device;
        EXPECT_EQ(countColour(picture, qRgb(0xff, 0x00, 0x00)), 0) << device;
    }
}

TEST(CssRender, Css21_6_4_2_ImportantOutweighsTheStyleAttribute) {
    const QString sheet = QStringLiteral(
        "#i {background-color: #ff0000 !important} "
        "#n {background-color: #00ff00}");
    const QString body = QStringLiteral(
        "<div id='i' style='background-color: #0000ff'>i</div>"
        "<div id='n' style='background-color: #ffff00'>n</div>");
    for (const char* device : {"1", "2"}) {
        const QImage picture = pictureOf(device, sheet, body);
        ASSERT_FALSE(picture.isNull());
        EXPECT_GT(countColour(picture, qRgb(0xff, 0x00, 0x00)), 1000) << device;
        EXPECT_EQ(countColour(picture, qRgb(0x00, 0x00, 0xff)), 0) << device;
        EXPECT_GT(countColour(picture, qRgb(0xff, 0xff, 0x00)), 1000) << device;
        EXPECT_EQ(countColour(picture, qRgb(0x00, 0xff, 0x00)), 0) << device;
    }
}

}  // namespace
