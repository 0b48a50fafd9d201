// What moves on the phone's ticks: marquees and animated pictures.
#include "xhtml_fixture.h"

#include "css/css_xml_element.h"
#include "gif_writer.h"
#include "xhtml_browser/xhtml_marquee.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using Kind = XhtmlMarqueeStyle::Kind;

struct MarqueeCase {
    const char* name;
    XhtmlMarqueeStyle style;
    int content;
    int box;
    std::vector<int> offsets;  // after each tick
    bool finishes;             // stands still after the last tick
};

const MarqueeCase kMarqueeCases[] = {
    // Starts where the layout put it, leaves to the left, comes back in from the right.
    {"scroll_left_once", {Kind::Scroll, true, 1, 4}, 10, 20, {-4, -8, 20, 16, 12, 8, 4, 0}, true},
    {"scroll_right_twice",
     {Kind::Scroll, false, 2, 4},
     10,
     20,
     {4, 8, 12, 16, -10, -6, -2, 2, 6, 10, 14, 18, -10, -6, -2, 0},
     true},
    // Wider than its box: comes in until its end shows.
    {"slide_left_twice",
     {Kind::Slide, true, 2, 8},
     30,
     20,
     {12, 4, -4, -10, 20, 12, 4, -4, -10},
     true},
    {"alternate_without_end", {Kind::Alternate, true, 0, 4}, 10, 20, {6, 2, 0, 4, 8, 10, 6}, false},
};

class MarqueeMotion : public testing::TestWithParam<MarqueeCase> {};

TEST_P(MarqueeMotion, MovesAndWrapsPerItsLoopCount) {
    const MarqueeCase& c = GetParam();
    XhtmlMarquee marquee(c.style, c.content, c.box);
    std::vector<int> seen;
    for (std::size_t i = 0; i < c.offsets.size(); ++i) {
        EXPECT_TRUE(marquee.advance()) << i;
        seen.push_back(marquee.offset());
    }
    EXPECT_EQ(seen, c.offsets);
    EXPECT_EQ(marquee.finished(), c.finishes);
    if (c.finishes) {
        EXPECT_FALSE(marquee.advance());
        EXPECT_EQ(marquee.offset(), c.offsets.back());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MarqueeMotion, testing::ValuesIn(kMarqueeCases),
                         [](const testing::TestParamInfo<MarqueeCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(MarqueeStyle, ReadFromTheWapProperties) {
    XhtmlFixture fixture;
    fixture.show(XhtmlFixture::page(
        "<div class=\"a\">a</div><div class=\"b\">b</div><div>c</div>",
        ".a { display: -wap-marquee; -wap-marquee-style: alternate; -wap-marquee-loop: infinite;"
        " -wap-marquee-dir: ltr; -wap-marquee-speed: fast }"
        ".b { display: -wap-marquee; -wap-marquee-loop: 3; -wap-marquee-speed: slow }"));
    std::vector<std::optional<XhtmlMarqueeStyle>> read;
    for (const xmlNode* node = fixture.body->children; node; node = node->next) {
        if (node->type == XML_ELEMENT_NODE) {
            read.push_back(
                readXhtmlMarquee(fixture.cascade.computedStyle(CssXmlElement(node), u"", nullptr)));
        }
    }
    ASSERT_EQ(read.size(), 3u);
    ASSERT_TRUE(read[0] && read[1]);
    EXPECT_EQ(read[0]->kind, Kind::Alternate);
    EXPECT_FALSE(read[0]->leftwards);
    EXPECT_EQ(read[0]->loops, 0);
    EXPECT_GT(read[0]->speed, read[1]->speed);
    EXPECT_EQ(read[1]->kind, Kind::Scroll);
    EXPECT_TRUE(read[1]->leftwards);
    EXPECT_EQ(read[1]->loops, 3);
    EXPECT_FALSE(read[2]);
}

TEST(MarqueeLayout, StaysOnOneLineAndMovesWithinItsBox) {
    XhtmlFixture fixture;
    fixture.show(XhtmlFixture::page(
        "<span class=\"m\">a headline far too long to fit on the screen of any phone</span>"
        "<p>still</p>",
        ".m { display: -wap-marquee; -wap-marquee-loop: infinite }"));
    const QString dump = fixture.layout->dump();
    EXPECT_TRUE(dump.contains("display=-wap-marquee")) << dump.toStdString();
    EXPECT_TRUE(dump.contains("\"a headline far too long to fit on the screen of any phone\""));
    EXPECT_LE(fixture.layout->pageSize().width(), fixture.viewWidth());

    const QRect screen(0, 0, fixture.viewWidth(), fixture.layout->pageSize().height());
    const QImage before = fixture.paint(screen);
    EXPECT_TRUE(fixture.layout->advance(1));
    const QImage after = fixture.paint(screen);
    EXPECT_NE(before, after);
    // Only the marquee's band changed: the paragraph below stands still.
    const QRegularExpressionMatch paragraph =
        QRegularExpression(QStringLiteral("block p \\d+,(\\d+) ")).match(dump);
    ASSERT_TRUE(paragraph.hasMatch());
    const int band = paragraph.captured(1).toInt();
    EXPECT_GT(band, 0);
    EXPECT_EQ(before.copy(0, band, screen.width(), screen.height() - band),
              after.copy(0, band, screen.width(), screen.height() - band));
    EXPECT_EQ(fixture.layout->dump(), dump);
}

QByteArray twoFrameGif() {
    GifSpec gif;
    gif.width = 8;
    gif.height = 8;
    gif.globalTable = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    for (std::uint8_t index : {0, 1}) {
        GifFrameSpec frame;
        frame.width = 8;
        frame.height = 8;
        frame.indices.assign(64, index);
        frame.delay = 10;
        gif.frames.push_back(frame);
    }
    return writeGif(gif);
}

TEST(PictureAnimation, AdvancesOnItsTicksOnlyWhenPlayAnimationIsOn) {
    for (const bool play : {false, true}) {
        XhtmlFixture fixture;
        fixture.playAnimation = play;
        fixture.phone.store().setInt("img.animation.time", 2);
        fixture.resources.add("anim.gif", "image/gif", twoFrameGif());
        fixture.show(XhtmlFixture::page("<p><img src=\"anim.gif\"/></p>"));
        const QRect page(QPoint(0, 0), fixture.layout->pageSize());
        const QImage first = fixture.paint(page);
        EXPECT_FALSE(fixture.layout->advance(1)) << play;  // not a tick of the animation
        EXPECT_EQ(fixture.layout->advance(2), play);
        EXPECT_EQ(fixture.paint(page) != first, play);
    }
}

TEST(PictureAnimation, StillPagesNeverChange) {
    XhtmlFixture fixture;
    fixture.playAnimation = true;
    fixture.phone.store().setInt("img.animation.time", 1);
    fixture.resources.add("a.png", "image/png", solidPng(8, 8, qRgb(0, 0, 255)));
    fixture.show(XhtmlFixture::page("<p>text <img src=\"a.png\"/></p>"));
    for (int tick = 1; tick <= 3; ++tick) {
        EXPECT_FALSE(fixture.layout->advance(tick));
    }
}

}  // namespace
