// The layout tree of small pages as text dumps, compared with the dumps kept in expected/.
// Run with ZEMBRA_REWRITE_FIXTURES=1 to write them again after an intended change.
#include "xhtml_fixture.h"

#include "css/css_xml_element.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

struct DumpCase {
    const char* name;
    const char* body;
    const char* css = "";
    int width = 0;  // 0: the device's XHTML window
};

const DumpCase kDumpCases[] = {
    {"nested_blocks", "<div class=\"outer\">outer<div class=\"inner\">inner</div>after</div>",
     ".outer { margin-left: 4px; margin-top: 3px; padding-left: 5px; padding-top: 2px;"
     " border-left-width: 2px; border-left-style: solid; border-left-color: red;"
     " border-bottom-width: 3px; border-bottom-style: double; background-color: #ffff00 }"
     ".inner { margin-left: 6px; padding-bottom: 4px; border-top-width: 1px;"
     " border-top-style: dashed; color: #008000 }"},
    {"inline_backgrounds",
     "<div class=\"grey\">plain <span class=\"mark\">marked <b>bold</b></span> plain"
     "<div>inner</div></div>",
     ".grey { background-color: #c0c0c0 } .mark { background-color: #ffff00 }"},
    {"wrap_at_blanks", "<p>one two three four five six seven eight nine ten</p>", "", 80},
    {"word_wider_than_line",
     "<p>tiny xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx end</p>", "", 90},
    {"text_align",
     "<p class=\"l\">left</p><p class=\"c\">centre</p><p class=\"r\">right</p>"
     "<div class=\"half\">half</div>",
     ".l { text-align: left } .c { text-align: center } .r { text-align: right }"
     ".half { width: 50%; text-align: center; background-color: #c0c0c0 }"},
    {"list_markers",
     "<ol><li>one</li><li>two</li><li>three</li></ol>"
     "<ol class=\"alpha\"><li>first</li><li>second</li></ol>"
     "<ul><li>bullet with enough words to wrap onto a second line</li></ul>",
     ".alpha { list-style-type: lower-alpha } ul { list-style-type: disc }"},
    {"display_none",
     "<p>shown <span class=\"gone\">hidden</span>again</p><p class=\"gone\">no</p><p>last</p>",
     ".gone { display: none }"},
    {"background_colour", "<div class=\"red\">red</div><p>plain</p>",
     ".red { background-color: #ff0000; color: white; padding-top: 6px }"},
    {"images",
     "<p>a<img src=\"a.png\" alt=\"A\"/>b</p><p><img src=\"a.png\" width=\"40\" height=\"20\"/></p>"
     "<p><img src=\"missing.png\" alt=\"gone\"/></p>"
     "<p><img src=\"missing.png\" alt=\"boxed\" width=\"30\" height=\"12\"/></p>"},
    {"anchors_and_links",
     "<p><a id=\"x\" name=\"y\">top</a> text <a href=\"next.html\">next page</a></p>"
     "<h1>Head</h1><p><a name=\"end\"/>end</p>"},
    {"pre_hr_br", "<pre>a\tb\n\nc</pre><hr/><p>line<br/>break<br/><br/>two</p>"},
    {"table_content_widths",
     "<table border=\"1\"><tr><td>a</td><td>several words of text that wrap</td></tr>"
     "<tr><td>bb</td><td>c</td></tr></table>"},
    {"table_spans",
     "<table border=\"2\"><tr><td colspan=\"2\">wide</td><td rowspan=\"2\" "
     "valign=\"bottom\">tall</td></tr><tr><td>x</td><td>y</td></tr></table>"},
    {"table_caption_borders",
     "<table class=\"t\"><caption>Prices</caption><tr><th>Fish</th><th>Price</th></tr>"
     "<tr class=\"r\"><td>Cod</td><td>4.20</td></tr></table>",
     ".t { border-left-width: 3px; border-left-style: solid; border-left-color: red;"
     " background-color: #ffff00 } .r { background-color: #c0c0c0 }"},
    {"table_too_wide",
     "<table border=\"1\"><tr><td>Monday</td><td>Tuesday</td><td>Wednesday</td>"
     "<td>Thursday</td><td>Friday</td><td>Saturday</td></tr></table><p>after</p>"},
};

QString expectedPath(const char* name) {
    return QStringLiteral(ZEMBRA_TEST_DIR "/expected/%1.txt").arg(QLatin1StringView(name));
}

class LayoutDump : public testing::TestWithParam<DumpCase> {};

TEST_P(LayoutDump, MatchesExpected) {
    const DumpCase& c = GetParam();
    XhtmlFixture fixture;
    fixture.resources.add("a.png", "image/png", solidPng(10, 8, qRgb(0, 0, 255)));
    fixture.show(XhtmlFixture::page(c.body, c.css), c.width);
    const QString dump = fixture.layout->dump();
    QFile file(expectedPath(c.name));
    if (qEnvironmentVariableIntValue("ZEMBRA_REWRITE_FIXTURES") != 0) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(dump.toUtf8());
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    EXPECT_EQ(dump, QString::fromUtf8(file.readAll()));
}

INSTANTIATE_TEST_SUITE_P(Pages, LayoutDump, testing::ValuesIn(kDumpCases),
                         [](const testing::TestParamInfo<DumpCase>& info) {
                             return std::string(info.param.name);
                         });

// The dump lines of a kind, e.g. all "text" boxes, with their texts.
QStringList linesOf(const QString& dump, const QString& kind) {
    QStringList found;
    for (const QString& line : dump.split(u'\n')) {
        if (line.trimmed().startsWith(kind + u' ')) {
            found.append(line.trimmed());
        }
    }
    return found;
}

// The quoted text that ends a text box's line, after the quoted font face.
QString textOf(const QString& line) {
    const qsizetype face = line.indexOf(QStringLiteral("font=\"")) + 6;
    const qsizetype start = line.indexOf(u'"', line.indexOf(u'"', face) + 1);
    return line.mid(start + 1, line.size() - start - 2);
}

QStringList texts(const XhtmlFixture& fixture) {
    QStringList out;
    for (const QString& line : linesOf(fixture.layout->dump(), QStringLiteral("text"))) {
        out.append(textOf(line));
    }
    return out;
}

// The rules of fitting, which the dumps above show in context, as plain cases.
TEST(LayoutText, WrapsAtBlanksAndCutsOnlyWordsWiderThanALine) {
    XhtmlFixture fixture;
    fixture.show(XhtmlFixture::page("<p>a b</p>"), 14);
    EXPECT_EQ(texts(fixture), QStringList({"a", "b"}));

    fixture.show(XhtmlFixture::page("<p>ab xxxxxxxxxxxxxxxxxxxx</p>"), 60);
    const QStringList pieces = texts(fixture);
    ASSERT_GE(pieces.size(), 3);
    EXPECT_EQ(pieces[0], "ab");  // the long word moves to a line of its own, then is cut
    EXPECT_EQ(pieces.mid(1).join(QString()), "xxxxxxxxxxxxxxxxxxxx");
}

TEST(LayoutText, PreKeepsBlanksAndExpandsTabs) {
    XhtmlFixture fixture;
    ASSERT_EQ(fixture.phone.store().getInt("pre.tab"), 4);
    fixture.show(XhtmlFixture::page("<pre>a\tb</pre>"));
    EXPECT_EQ(texts(fixture), QStringList({"a    b"}));
}

TEST(LayoutLists, MarkersFollowTheListStyleType) {
    XhtmlFixture fixture;
    fixture.show(XhtmlFixture::page(
        "<ol><li>x</li><li>y</li><li>z</li></ol><ol class=\"r\"><li>x</li><li>y</li></ol>"
        "<ol class=\"u\"><li>x</li></ol><ol class=\"n\"><li>x</li></ol>",
        ".r { list-style-type: lower-roman } .u { list-style-type: upper-alpha }"
        ".n { list-style-type: none }"));
    EXPECT_EQ(texts(fixture), QStringList({"1. ", "x", "2. ", "y", "3. ", "z", "a. ", "x", "b. ",
                                           "y", "A. ", "x", "x"}));
}

TEST(LayoutAnchors, IdWinsOverNameAndRepeatedNamesMove) {
    XhtmlFixture fixture;
    fixture.show(XhtmlFixture::page(
        "<p><a id=\"x\" name=\"y\">first</a></p><p>a</p><p>b</p><p><a name=\"x\">again</a></p>"
        "<p><a name=\"z\"/>last</p>"));
    const auto& anchors = fixture.layout->anchors();
    ASSERT_EQ(anchors.size(), 2u);
    EXPECT_EQ(anchors[0].name, "x");
    EXPECT_EQ(anchors[1].name, "z");
    // "x" moved to the paragraph "again", just above "z"
    EXPECT_GT(anchors[0].y, 30);
    EXPECT_LT(anchors[0].y, anchors[1].y);
    const QStringList lines = linesOf(fixture.layout->dump(), "line");
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
        return line.contains(QStringLiteral(",%1 ").arg(anchors[1].y));
    }));
}

TEST(LayoutLinks, RegisteredWithTheirBoxesAndFocusLook) {
    XhtmlFixture fixture;
    const QByteArray page = XhtmlFixture::page(
        "<p>go <a href=\"one.html\" accesskey=\"1\">one</a></p><p><a href=\"two.html\">two "
        "words</a></p><p>after</p>",
        "a:selected { color: #ff0000; font-size: xx-large }");
    fixture.show(page);
    const auto& links = fixture.layout->links();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].href, "one.html");
    EXPECT_EQ(links[0].accessKey, "1");
    EXPECT_EQ(links[1].href, "two.html");
    EXPECT_FALSE(links[0].box.isEmpty());
    EXPECT_LT(links[0].box.bottom(), links[1].box.top());
    EXPECT_GT(links[0].box.left(), 10);  // after "go "

    const QString before = fixture.layout->dump();
    const int heightBefore = fixture.layout->pageSize().height();
    fixture.layout->setFocusedLink(0);
    const QString focused = fixture.layout->dump();
    EXPECT_TRUE(focused.contains("color=#ff0000")) << focused.toStdString();
    // The bigger focused font pushes everything below down.
    EXPECT_GT(fixture.layout->pageSize().height(), heightBefore);
    EXPECT_GT(fixture.layout->links()[1].box.top(), links[0].box.bottom());
    fixture.layout->setFocusedLink(1);
    fixture.layout->setFocusedLink(-1);
    EXPECT_EQ(fixture.layout->dump(), before);
    EXPECT_EQ(fixture.layout->pageSize().height(), heightBefore);
}

TEST(LayoutImages, PendingPicturesShowTheirAltTextUntilTheyArrive) {
    XhtmlFixture fixture;
    fixture.resources.pending.insert("late.png");
    fixture.show(XhtmlFixture::page("<p><img src=\"late.png\" alt=\"later\"/></p><p>below</p>"));
    EXPECT_TRUE(fixture.layout->waitsForPictures());
    EXPECT_EQ(texts(fixture), QStringList({"later", "below"}));
    fixture.resources.add("late.png", "image/png", solidPng(30, 40, qRgb(0, 255, 0)));
    fixture.layout->picturesArrived();
    EXPECT_FALSE(fixture.layout->waitsForPictures());
    EXPECT_EQ(texts(fixture), QStringList({"below"}));
    const QStringList pictures = linesOf(fixture.layout->dump(), "picture");
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_TRUE(pictures[0].contains(" 30x40")) << pictures[0].toStdString();
    EXPECT_GE(fixture.layout->pageSize().height(), 40 + 15);
}

TEST(LayoutImages, SizedPicturesTakeTheirFramesPlace) {
    XhtmlFixture fixture;
    fixture.resources.pending.insert("sized.png");
    fixture.show(XhtmlFixture::page(
        "<p>a <img src=\"sized.png\" width=\"20\" height=\"10\" alt=\"s\"/> b</p>"));
    const QString waiting = fixture.layout->dump();
    EXPECT_EQ(linesOf(waiting, "alt").size(), 1);
    fixture.resources.add("sized.png", "image/png", solidPng(7, 7, qRgb(0, 255, 0)));
    fixture.layout->picturesArrived();
    EXPECT_FALSE(fixture.layout->waitsForPictures());
    QString expected = waiting;
    expected.replace(QRegularExpression(QStringLiteral("alt img (\\S+ \\S+) \"s\"")),
                     QStringLiteral("picture img \\1"));
    EXPECT_EQ(fixture.layout->dump(), expected);
    EXPECT_EQ(linesOf(expected, "picture").size(), 1);
}

TEST(LayoutImages, ViewImagesOffShowsAltText) {
    XhtmlFixture fixture;
    fixture.resources.add("a.png", "image/png", solidPng(10, 10, qRgb(0, 0, 0)));
    const QByteArray text = XhtmlFixture::page("<img src=\"a.png\" alt=\"off\"/>");
    fixture.show(text);
    EXPECT_TRUE(texts(fixture).isEmpty());
    XhtmlLayoutEnvironment environment{
        fixture.phone,
        [&](const xmlNode* element, QStringView state, const CssDeclarationBlock* parent) {
            return fixture.cascade.computedStyle(CssXmlElement(element), state, parent);
        },
        fixture.resources, false};
    XhtmlPageLayout layout(environment);
    layout.layOut(fixture.body, 176);
    EXPECT_TRUE(layout.dump().contains("\"off\""));
    EXPECT_FALSE(layout.waitsForPictures());
}

// The device sheet gives body and paragraphs margins; these pages measure from the screen's edge.
const QByteArray kNoMargins =
    "body, p { margin-left: 0; margin-top: 0; margin-right: 0; margin-bottom: 0 } ";

// Width and height of the first box of a kind in a dump.
QSize sizeOf(const QString& dump, const QString& kind) {
    const QStringList lines = linesOf(dump, kind);
    if (lines.isEmpty()) {
        return {};
    }
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral(" (\\d+)x(\\d+)")).match(lines.first());
    return QSize(size.captured(1).toInt(), size.captured(2).toInt());
}

TEST(LayoutImages, WiderThanTheLineWidensItOnlyWhenExpandingIsAllowed) {
    struct Case {
        int expand;
        const char* body;
        QSize picture;
    };
    const Case cases[] = {
        {1, "<p><img src=\"wide.png\"/></p>", QSize(400, 20)},
        {1, "<p>a <img src=\"wide.png\"/></p>", QSize(400, 20)},
        {0, "<p><img src=\"wide.png\"/></p>", QSize(176, 8)},
        {0, "<p>a <img src=\"wide.png\"/></p>", QSize(176, 8)},
    };
    for (const Case& c : cases) {
        XhtmlFixture fixture;
        fixture.phone.store().setInt("xhtml.img.mode", 0);  // no scaling to the screen
        fixture.phone.store().setInt("block.expand_allowed", c.expand);
        fixture.resources.add("wide.png", "image/png", solidPng(400, 20, qRgb(0, 0, 255)));
        fixture.show(XhtmlFixture::page(c.body, kNoMargins), 176);
        const QString dump = fixture.layout->dump();
        EXPECT_EQ(sizeOf(dump, "picture"), c.picture) << c.body << "\n" << dump.toStdString();
        EXPECT_EQ(fixture.layout->pageSize().width(), std::max(176, c.picture.width()));
        // After text the picture starts a line of its own.
        EXPECT_TRUE(linesOf(dump, "picture").first().contains(" 0,")) << dump.toStdString();
    }
}

TEST(LayoutText, TextIndentMovesTheFirstLineOnly) {
    const char* body = "<p>one two three four five six seven eight nine ten eleven twelve</p>";
    XhtmlFixture fixture;
    fixture.show(XhtmlFixture::page(body, kNoMargins));
    const QStringList plain = linesOf(fixture.layout->dump(), "text");
    const struct {
        const char* css;
        int indent;
    } cases[] = {{"p { text-indent: 20px }", 20}, {"p { text-indent: 25% }", 44}};
    for (const auto& c : cases) {
        fixture.show(XhtmlFixture::page(body, kNoMargins + c.css));
        const QStringList indented = linesOf(fixture.layout->dump(), "text");
        ASSERT_GE(indented.size(), 2);
        const QRegularExpression at(QStringLiteral("^text p (\\d+),(\\d+) "));
        const auto x = [&](const QString& line) { return at.match(line).captured(1).toInt(); };
        EXPECT_EQ(x(indented[0]), x(plain[0]) + c.indent) << c.css;
        EXPECT_EQ(x(indented.last()), x(plain.last())) << indented.last().toStdString();
        EXPECT_NE(at.match(indented.last()).captured(2), at.match(indented[0]).captured(2));
    }
}

TEST(LayoutImages, AFailedPictureShowsItsAltTextForGood) {
    XhtmlFixture fixture;
    fixture.resources.pending.insert("slow.png");
    fixture.show(
        XhtmlFixture::page("<p><img src=\"slow.png\" alt=\"slow\"/></p>"
                           "<p><img src=\"gone.png\" alt=\"gone\"/></p>"));
    // gone.png failed before the page was laid out: only slow.png is waited for.
    EXPECT_TRUE(fixture.layout->waitsForPictures());
    fixture.resources.pending.erase("slow.png");
    fixture.layout->picturesArrived();
    EXPECT_FALSE(fixture.layout->waitsForPictures());
    EXPECT_EQ(texts(fixture), QStringList({"slow", "gone"}));
    // In the device's alt look (xhtml.img.alt.text.font.color, height 11), not the page's.
    for (const QString& line : linesOf(fixture.layout->dump(), "text")) {
        EXPECT_TRUE(line.contains("color=#5a606e")) << line.toStdString();
        EXPECT_TRUE(line.contains(",11,")) << line.toStdString();
    }
}

// A focus move that keeps every run's size restyles the two links where they stand.
TEST(LayoutLinks, FocusChangesOnlyTheLooksOfTheLinksConcerned) {
    XhtmlFixture fixture;
    fixture.show(
        XhtmlFixture::page("lead <a href=\"a.html\">first link</a> between and "
                           "<a href=\"b.html\">second <b>bold</b> link</a> after"));
    const QString before = fixture.layout->dump();
    const QStringList lines = before.split(u'\n');
    const QRegularExpression look(QStringLiteral(" color=\\S+ background=\\S+ font=\\S+"));
    for (const int focus : {1, 0}) {
        fixture.layout->setFocusedLink(focus);
        const QStringList now = fixture.layout->dump().split(u'\n');
        ASSERT_EQ(now.size(), lines.size());
        int changed = 0;
        const QString mark = QStringLiteral(" link=%1").arg(focus);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (now[i] == lines[i]) {
                continue;
            }
            ++changed;
            EXPECT_TRUE(now[i].contains(mark)) << now[i].toStdString();
            EXPECT_TRUE(now[i].contains("color=#ffffff")) << now[i].toStdString();
            EXPECT_EQ(QString(now[i]).remove(look), QString(lines[i]).remove(look));
        }
        EXPECT_GT(changed, 0);
    }
    fixture.layout->setFocusedLink(-1);
    EXPECT_EQ(fixture.layout->dump(), before);
}

// Hostile pages: they finish quickly with sizes a screen can show.
TEST(LayoutBounds, HostilePagesStayBounded) {
    XhtmlFixture fixture;
    QElapsedTimer timer;
    timer.start();

    // 100 000 nested divs, built directly: the parser has its own depth limit.
    fixture.show(XhtmlFixture::page("<div>top</div>"));
    xmlNode* node = xmlFirstElementChild(const_cast<xmlNode*>(fixture.body));
    for (int i = 0; i < 100000; ++i) {
        node =
            xmlNewChild(node, nullptr, BAD_CAST "div", i % 1000 == 0 ? BAD_CAST "deep" : nullptr);
    }
    fixture.layout->layOut(fixture.body, 176);
    EXPECT_TRUE(fixture.layout->dump().contains("\"deep\""));
    EXPECT_LE(fixture.layout->pageSize().width(), 176);
    EXPECT_LT(fixture.layout->pageSize().height(), 100000);

    const QByteArray word(1024 * 1024, 'w');
    fixture.show(XhtmlFixture::page("<p>" + word + "</p>"));
    EXPECT_LE(fixture.layout->pageSize().width(), 176);
    EXPECT_GT(fixture.layout->pageSize().height(), 1000);

    fixture.show(
        XhtmlFixture::page("<p class=\"big\">Big</p><p>small</p>", ".big { font-size: 100000px }"));
    EXPECT_LE(fixture.layout->pageSize().height(),
              4 * fixture.phone.store().getInt("css.font.max_height"));

    fixture.show(XhtmlFixture::page(
        "<div class=\"neg\">negative</div><div class=\"huge\">huge</div>",
        ".neg { margin-left: -500px; margin-top: -100px; padding-right: -9px }"
        ".huge { margin-left: 100000px; margin-right: 100000px; padding-top: 100000px;"
        " border-left-width: 90000px; border-left-style: solid }"));
    EXPECT_LE(fixture.layout->pageSize().width(), 176);
    EXPECT_LT(fixture.layout->pageSize().height(), 5000);
    for (const QString& line : linesOf(fixture.layout->dump(), "text")) {
        const QRegularExpressionMatch at =
            QRegularExpression(QStringLiteral(" (-?\\d+),(-?\\d+) ")).match(line);
        ASSERT_TRUE(at.hasMatch());
        EXPECT_GE(at.captured(1).toInt(), 0) << line.toStdString();
        EXPECT_LE(at.captured(1).toInt(), 176) << line.toStdString();
    }

    QByteArray images;
    for (int i = 0; i < 10000; ++i) {
        images += "<img src=\"i" + QByteArray::number(i % 50) + ".png\" alt=\"" +
                  QByteArray::number(i) + "\"/>";
    }
    fixture.resources.add("i0.png", "image/png", solidPng(8, 8, qRgb(1, 2, 3)));
    for (int i = 1; i < 50; ++i) {
        fixture.resources.pending.insert(QStringLiteral("i%1.png").arg(i));
    }
    fixture.show(XhtmlFixture::page("<p>" + images + "</p>"));
    EXPECT_TRUE(fixture.layout->waitsForPictures());
    EXPECT_LE(fixture.layout->pageSize().width(), 176);
    for (int i = 1; i < 50; ++i) {
        fixture.resources.add(QStringLiteral("i%1.png").arg(i), "image/png",
                              solidPng(8, 8, qRgb(1, 2, 3)));
    }
    fixture.layout->picturesArrived();
    EXPECT_FALSE(fixture.layout->waitsForPictures());
    EXPECT_EQ(linesOf(fixture.layout->dump(), "picture").size(), 10000);

    EXPECT_LT(timer.elapsed(), 30000);
}

}  // namespace
