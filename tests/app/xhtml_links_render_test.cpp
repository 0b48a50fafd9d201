// Links in every kind of box, the printed text of a page and the devices' default sheets,
// through zembra-render on both XHTML phones, as a user drives them with keys.
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

#include "render_run.h"
#include "screen_words.h"
#include "test_files.h"

namespace {

// The device arguments of the two XHTML phones that every test here runs against.
const char* const kXhtmlPhones[] = {"1", "2"};

// A folder of XHTML pages, each made of a body and an optional style sheet.
class Site {
public:
    // A page is written from its sheet and body into the folder under name. On failure the error
    // is recorded without stopping the test, and the empty path is returned.
    QString add(const QString& name, const QString& body, const QString& sheet = {}) {
        const QString path = writeTestFile(dir_, name, xhtmlPageBytes(sheet, body));
        if (path.isEmpty())
            ADD_FAILURE() << "cannot write " << qPrintable(name);
        return path;
    }

private:
    // Pages of one Site share this folder, so plain hrefs such as "news.html" reach the sibling
    // pages; QTemporaryDir removes the folder when the Site is destroyed.
    QTemporaryDir dir_;
};

RenderRun render(const char* device, const QString& page, const QString& keys, const char* output) {
    // Keys are passed as one space-separated string, for example "DOWN DOWN OK" or "@3"; output is
    // the mode flag, such as "--text" or "--layout".
    const RenderRun run =
        runRenderer({"--device", device, "--keys", keys, QString::fromLatin1(output), page});
    // A non-zero exit is recorded with the renderer's stderr, and the run is still returned, so
    // checks on its output go on.
    EXPECT_EQ(run.exitCode, 0) << device << " " << qPrintable(run.err);
    return run;
}

// The layout line of the block an element makes, with its background.
QString blockBackground(const QString& layout, const QString& element, const QString& word) {
    // Matches a "block <element>" line carrying background=, followed within three lines by a line
    // holding the quoted word, and captures the background value. "none" also covers a block with
    // no background field.
    const QRegularExpressionMatch block =
        QRegularExpression("\n *block " + element + " [^\n]* background=(\\S+)[^\n]*\n" +
                           "(?:[^\n]*\n){0,2}[^\n]*\"" + word + "\"")
            .match(layout);
    return block.hasMatch() ? block.captured(1) : QStringLiteral("none");
}

// The text run holding word: its left edge, width, colour and font.
QRegularExpressionMatch textRun(const QString& layout, const QString& word) {
    // Captures are (1) the run's x, (2) its width, (3) its colour and (4) the font as
    // "name",size,style; the quoted word must end the line.
    return QRegularExpression(R"(\n *text \S+ (\d+),\d+ (\d+)x[^\n]* color=(\S+) )"
                              R"([^\n]*font=("[^"]*",\d+,\S+)[^\n]*")" +
                              word + "\"")
        .match(layout);
}

// How far the middle of the text run holding word stands right of the middle of its line.
int offCentre(const QString& layout, const QString& word) {
    // A "line" record with x,y and WxH, whose next line holds the quoted word.
    const QRegularExpressionMatch line =
        QRegularExpression(R"(\n *line \S+ (\d+),\d+ (\d+)x\d+\n[^\n]*")" + word + "\"")
            .match(layout);
    const QRegularExpressionMatch run = textRun(layout, word);
    if (!line.hasMatch() || !run.hasMatch()) {
        ADD_FAILURE() << "no line of " << qPrintable(word);
        // 1000 is far outside the ±1 tolerance the caller checks, so a missing line also fails
        // there.
        return 1000;
    }
    // Each middle is x + width/2, computed as (2x + w)/2 in integer division. For a line at x 0,
    // 240 wide (middle 120), and a run at x 100, 41 wide ((200+41)/2 = 120), the result is 0.
    return (2 * run.captured(1).toInt() + run.captured(2).toInt()) / 2 -
           (2 * line.captured(1).toInt() + line.captured(2).toInt()) / 2;
}

// The first DOWN focuses the first link, so n DOWNs reach link n. Going past the last and back UP
// ends on Sport, and "@3" follows the link with accesskey 3 without moving the focus.
TEST(XhtmlLinks, AMenuOfBlockLinksIsWalkedWithDownAndFollowedWithOk) {
    Site site;
    const QString menu = site.add(
        "menu.html",
        "<div class=\"menu\"><a href=\"news.html\">News</a><a href=\"sport.html\">Sport</a>"
        "<a href=\"weather.html\" accesskey=\"3\">Weather</a></div>",
        ".menu a { display: block; border-bottom: 1px solid #c0c0c0; }");
    site.add("news.html", "<p>Harbour news page</p>");
    site.add("sport.html", "<p>Rovers sport page</p>");
    site.add("weather.html", "<p>Fog weather page</p>");
    const struct {
        const char* keys;
        const char* shown;
    } walks[] = {
        {"DOWN OK", "Harbour news page"},
        {"DOWN DOWN OK", "Rovers sport page"},
        {"DOWN DOWN DOWN UP OK", "Rovers sport page"},
        {"@3", "Fog weather page"},
    };
    const char* const pages[] = {"Harbour news page", "Rovers sport page", "Fog weather page"};
    for (const char* device : kXhtmlPhones) {
        for (const auto& walk : walks) {
            const RenderRun run = render(device, menu, walk.keys, "--text");
            // The two page texts not expected in this walk are passed as the second list, so a
            // jump to the wrong page is caught.
            QStringList others;
            for (const char* page : pages) {
                if (QString::fromLatin1(page) != walk.shown) {
                    others << page;
                }
            }
            expectScreenWords(run, {walk.shown}, others, walk.keys);
        }
    }
}

TEST(XhtmlLinks, AFocusedBlockLinkShowsTheFocusLookAcrossItsBox) {
    Site site;
    const QString menu =
        site.add("menu.html",
                 "<div class=\"menu\"><a href=\"a.html\">First</a><a href=\"b.html\">Second</a>"
                 "</div>",
                 ".menu a { display: block; }");
    const struct {
        const char* device;
        const char* focus;  // the background of a:selected in the device's default sheet
    } phones[] = {{"1", "#245cc4"}, {"2", "#127a88"}};
    for (const auto& phone : phones) {
        // Without keys Second has no block background; after DOWN DOWN it has the device's focus
        // colour across its block, First loses it, and Second's text turns white.
        const QString plain = render(phone.device, menu, "", "--layout").out;
        const QString second = render(phone.device, menu, "DOWN DOWN", "--layout").out;
        EXPECT_EQ(blockBackground(plain, "a", "Second"), "none") << qPrintable(plain);
        EXPECT_EQ(blockBackground(second, "a", "Second"), phone.focus) << qPrintable(second);
        EXPECT_EQ(blockBackground(second, "a", "First"), "none") << qPrintable(second);
        EXPECT_EQ(textRun(second, "Second").captured(3), "#ffffff") << qPrintable(second);
    }
}

// Each pass adds one DOWN, so target n must be reached with exactly n DOWNs, which tests the focus
// order as well as each display kind; "Top" must be gone after following the link.
TEST(XhtmlLinks, LinksOfEveryDisplayTakeTheFocusInPageOrder) {
    Site site;
    const QString page = site.add(
        "kinds.html",
        "<p>Top</p>"
        "<a href=\"marquee.html\" style=\"display: -wap-marquee\">Ferry news running by</a>"
        "<ul><li><a href=\"item.html\" style=\"display: list-item\">Item link</a></li></ul>"
        "<table><tr><td>Price</td><td><a href=\"cell.html\">Cell link</a></td></tr>"
        "<tr><td><a href=\"own.html\" style=\"display: table-cell\">Own cell</a></td></tr></table>"
        "<div style=\"display: -wap-marquee\"><a href=\"inside.html\">Inside marquee</a></div>");
    const char* const targets[] = {"marquee.html", "item.html", "cell.html", "own.html",
                                   "inside.html"};
    for (const char* target : targets) {
        site.add(target, QStringLiteral("<p>Reached %1</p>").arg(target));
    }
    for (const char* device : kXhtmlPhones) {
        QString keys;
        for (const char* target : targets) {
            keys += QStringLiteral("DOWN ");
            const RenderRun run = render(device, page, keys + "OK", "--text");
            expectScreenWords(run, {QStringLiteral("Reached %1").arg(target)}, {"Top"},
                              qPrintable(keys));
        }
    }
}

TEST(XhtmlText, PrintsWhatTheLayoutShows) {
    Site site;
    const QString page =
        site.add("text.html",
                 "<p>Visible words</p><p style=\"display: none\">Secret words</p>"
                 "<div class=\"gone\">Hidden <b>class</b></div>"
                 "<ol style=\"list-style-type: lower-roman\"><li>Oats</li><li>Rye</li></ol>"
                 "<ol style=\"list-style-type: upper-alpha\"><li>Apple</li><li>Banana</li></ol>"
                 "<ul style=\"list-style-type: lower-alpha\"><li>Cod</li></ul>"
                 "<ul style=\"list-style-type: none\"><li>Bare</li></ul>"
                 "<table><caption>Prices</caption><caption>Ignored caption</caption>"
                 "<tr><td>Hake</td><td class=\"gone\">Secret cell</td><td>3</td></tr>"
                 "<tr class=\"gone\"><td>Secret row</td></tr></table>",
                 ".gone { display: none }");
    for (const char* device : kXhtmlPhones) {
        const RenderRun run = render(device, page, "", "--text");
        // Empty lines are dropped, so only the order and content of the printed lines count.
        // Hidden elements, the second caption and the hidden cell and row are absent; list markers
        // follow list-style-type, including a. on a ul; and a row's cells are joined by a tab.
        EXPECT_EQ(run.out.split('\n', Qt::SkipEmptyParts),
                  QStringList({"Visible words", "i. Oats", "ii. Rye", "A. Apple", "B. Banana",
                               "a. Cod", "Bare", "Prices", "Hake\t3"}))
            << qPrintable(run.out);
    }
}

TEST(XhtmlDeviceSheets, OnlyAnchorsWithAnHrefLookLikeLinksAndCentringElementsCentre) {
    Site site;
    const QString page =
        site.add("sheet.html",
                 "<p><a id=\"top\">Named place</a> and <a href=\"x.html\">Real link</a></p>"
                 "<center>Mid</center>"
                 "<table><tr><th>Heading</th></tr><tr><td>Cod and chips</td></tr></table>");
    for (const char* device : kXhtmlPhones) {
        const QString layout = render(device, page, "", "--layout").out;
        const QRegularExpressionMatch named = textRun(layout, "Named place");
        const QRegularExpressionMatch link = textRun(layout, "Real link");
        // The plain run between the two anchors includes its spaces, so the regex looks for " and
        // " with both of them.
        const QRegularExpressionMatch plain = textRun(layout, " and ");
        ASSERT_TRUE(named.hasMatch() && link.hasMatch() && plain.hasMatch()) << qPrintable(layout);
        // An anchor with only an id must match plain text in both colour and font, while the real
        // link differs in colour and its font field ends in ",u".
        EXPECT_EQ(named.captured(3), plain.captured(3)) << qPrintable(layout);
        EXPECT_EQ(named.captured(4), plain.captured(4)) << qPrintable(layout);
        EXPECT_NE(link.captured(3), plain.captured(3)) << qPrintable(layout);
        EXPECT_TRUE(link.captured(4).endsWith(",u")) << qPrintable(layout);
        for (const char* centred : {"Mid", "Heading"}) {
            // A tolerance of one pixel absorbs the rounding of the two halved widths.
            EXPECT_LE(std::abs(offCentre(layout, centred)), 1) << centred << qPrintable(layout);
        }
    }
}

}  // namespace
