#include "config/config_store.h"
#include "config/font_cache.h"
#include "config/font_record.h"
#include "config/frame_record.h"
#include "config/phone_config.h"
#include "config/scroll_bar_record.h"
#include "config/skin_paint.h"
#include "config/text_record.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;

QImage whiteCanvas(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(kWhite);
    return image;
}

TEST(SkinPaintTest, ColoursAreRedPlusGreenAndBlueShifted) {
    EXPECT_EQ(skinColor(255), QColor(255, 0, 0));
    EXPECT_EQ(skinColor(0x00FF00), QColor(0, 255, 0));
    EXPECT_EQ(skinColor(16777215), QColor(255, 255, 255));
    EXPECT_EQ(skinColor(0x123456), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(skinColor(-1).alpha(), 0);
}

TEST(SkinPaintTest, AlignPlacesItemsInsideTheirSpan) {
    struct Case {
        int start, end, size, alignment, h, v;
    };
    const Case cases[] = {
        {0, 100, 20, 3, 79, 0},   {0, 100, 20, 2, 39, 0},   {0, 10, 20, 3, 0, 0},
        {0, 100, 20, 16, 0, 79},  {0, 100, 20, 32, 0, 39},  {0, 100, 20, 34, 39, 39},
        {0, 100, 20, 19, 79, 79}, {10, 21, 20, 34, 10, 10}, {-10, 3, 4, 2, -6, -10},
        {0, 100, 20, 1, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(alignH(c.start, c.end, c.size, c.alignment), c.h)
            << c.start << ' ' << c.end << ' ' << c.size << ' ' << c.alignment;
        EXPECT_EQ(alignV(c.start, c.end, c.size, c.alignment), c.v)
            << c.start << ' ' << c.end << ' ' << c.size << ' ' << c.alignment;
    }
}

TEST(FontRecordTest, SizesAndStyleMayBeRelativeToAParentFont) {
    ConfigStore store;
    store.setString("parent.font.height", "12");
    store.setString("parent.font.width", "6");
    store.setString("parent.font.style", "1");
    const FontRecord parent(store, ":parent");
    ASSERT_TRUE(parent.hasFont());
    EXPECT_EQ(parent.cellHeight(), 12);

    struct Case {
        const char* height;
        const char* style;
        int withParent;
        int withoutParent;
        int styleWithParent;
        int styleWithoutParent;
    };
    const Case cases[] = {
        {"65538", "65538", 14, 2, 3, 2},    // 1: add / OR
        {"131074", "131075", 10, 2, 1, 3},  // 2: subtract / AND
        {"262146", "262145", 2, 2, 0, 1},   // 4: XOR for the style, plain for sizes
        {"7", "4", 7, 7, 4, 4},             // plain values
    };
    for (const Case& c : cases) {
        store.setString("child.font.height", c.height);
        store.setString("child.font.style", c.style);
        const FontRecord child(store, ":child", &parent);
        const FontRecord orphan(store, ":child");
        EXPECT_EQ(child.cellHeight(), c.withParent) << c.height;
        EXPECT_EQ(orphan.cellHeight(), c.withoutParent) << c.height;
        EXPECT_EQ(child.style(), c.styleWithParent) << c.style;
        EXPECT_EQ(orphan.style(), c.styleWithoutParent) << c.style;
    }

    // Width follows the same rule as height; a relative width on a parent without a font
    // handle is read as plain.
    store.setString("child.font.width", "65539");
    EXPECT_EQ(FontRecord(store, ":child", &parent).charWidth(), 9);
    const FontRecord empty;
    EXPECT_EQ(FontRecord(store, ":child", &empty).charWidth(), 3);
}

TEST(FontRecordTest, StyleBitsAndSizeReachTheFont) {
    ConfigStore store;
    store.setString("font.face", "DejaVu Sans");
    store.setString("font.height", "16");
    store.setString("font.width", "10");
    store.setString("font.style", "7");
    store.setString("font.margin.left", "3");
    store.setString("font.margin.right", "4");
    store.setString("font.margin.top", "1");
    store.setString("font.margin.bottom", "2");
    const FontRecord record(store, QByteArray());
    EXPECT_EQ(record.font().weight(), QFont::Bold);
    EXPECT_TRUE(record.font().italic());
    EXPECT_TRUE(record.font().underline());
    EXPECT_EQ(record.height(), 19);

    const QFontMetrics metrics(record.font());
    EXPECT_LE(metrics.height(), 16);
    EXPECT_GE(metrics.height(), 14);
    // The configured average width is honoured within rounding.
    const QString sample = "the quick brown fox jumps over the lazy dog";
    const double average = double(metrics.horizontalAdvance(sample)) / sample.size();
    EXPECT_NEAR(average, 10.0, 1.5);
    EXPECT_EQ(record.textWidth(sample, 5), metrics.horizontalAdvance(sample.left(5)) + 7);
    EXPECT_EQ(record.textWidth(sample, 0), 7);
    // Widths add up character by character, so cut texts line up with whole ones.
    int sum = 0;
    for (QChar c : sample) {
        sum += record.textWidth(QString(c), 1) - 7;
    }
    EXPECT_EQ(record.textWidth(sample, int(sample.size())) - 7, sum);

    store.setString("font.style", "0");
    const FontRecord plain(store, QByteArray());
    EXPECT_EQ(plain.font().weight(), QFont::Normal);
    EXPECT_FALSE(plain.font().italic());
    EXPECT_FALSE(plain.font().underline());
}

TEST(FontRecordTest, TheCacheSharesFontsUntilItIsCleared) {
    clearFontCache();
    ConfigStore store;
    store.setString("a.font.height", "13");
    store.setString("b.font.height", "13");
    store.setString("c.font.height", "15");
    const FontRecord a(store, ":a");
    const FontRecord b(store, ":b");
    EXPECT_EQ(fontCacheSize(), 1);
    const FontRecord c(store, ":c");
    EXPECT_EQ(fontCacheSize(), 2);
    clearFontCache();
    EXPECT_EQ(fontCacheSize(), 0);
    // Records keep working after the cache is gone.
    EXPECT_GT(a.textWidth("abc", 3), 0);
}

TEST(FontRecordTest, TextIsDrawnInItsColourOnItsBackground) {
    ConfigStore store;
    store.setString("font.face", "DejaVu Sans Mono");
    store.setString("font.height", "14");
    store.setString("font.color", "255");
    store.setString("font.bgcolor", "65280");
    store.setString("font.margin.left", "2");
    store.setString("font.margin.top", "3");
    const FontRecord record(store, QByteArray());
    QImage image = whiteCanvas(60, 30);
    {
        QPainter painter(&image);
        record.drawText(painter, 5, 4, "MMMM", 2);
    }
    const int advance = QFontMetrics(record.font()).horizontalAdvance("MM");
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const bool inCell = x >= 7 && x < 7 + advance && y >= 7 && y < 7 + 14;
            if (!inCell) {
                EXPECT_EQ(pixel.rgba(), kWhite) << x << ',' << y;
            } else if (pixel.red() > 200 && pixel.green() < 60) {
                ++red;
            }
        }
    }
    EXPECT_GT(red, 10);
    EXPECT_EQ(image.pixelColor(7, 7), QColor(0, 255, 0));

    // -1: the text goes onto whatever is there.
    store.setString("font.bgcolor", "-1");
    const FontRecord transparent(store, QByteArray());
    QImage clear = whiteCanvas(60, 30);
    {
        QPainter painter(&clear);
        transparent.drawText(painter, 5, 4, "MMMM", 2);
    }
    EXPECT_EQ(clear.pixelColor(7, 7), QColor(Qt::white));
}

class SkinRecordTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        addMarker(9);
    }
    // A green picture named "more", 6 pixels high.
    void addMarker(int width) {
        QImage marker(width, 6, QImage::Format_ARGB32);
        marker.fill(QColor(0, 255, 0));
        ASSERT_TRUE(marker.save(dir.filePath("more.png")));
        config.store().setString("image.0.name", "more");
        config.store().setString("image.0.file", "more.png");
        config.loadImages();
        ASSERT_NE(config.findImage("more"), nullptr);
        ASSERT_EQ(config.findImage("more")->width(), width);
    }

    QTemporaryDir dir;
    PhoneConfig config{dir.path()};
};

TEST_F(SkinRecordTest, ATextOneCharacterTooWideShowsTheMarker) {
    ConfigStore& store = config.store();
    store.setString("t.font.face", "DejaVu Sans Mono");
    store.setString("t.font.height", "14");
    store.setString("t.font.bgcolor", "-1");
    store.setString("t.more", "more");
    store.setString("t.contents", "abcde");
    const FontRecord font(store, ":t");
    const int charWidth = font.textWidth("a", 1);
    ASSERT_EQ(font.textWidth("abcd", 4), 4 * charWidth);

    // Marker as wide as a character: three characters fit before it.
    addMarker(charWidth);
    store.setString("t.max_width", QString::number(4 * charWidth));
    TextRecord text(config, ":t");
    EXPECT_EQ(text.fitCount(), 3);
    EXPECT_EQ(text.width(), 4 * charWidth);
    EXPECT_EQ(text.height(), font.height());

    QImage image = whiteCanvas(80, 30);
    {
        QPainter painter(&image);
        text.paint(painter, 10, 5);
    }
    const int markerX = 10 + 4 * charWidth - charWidth;
    // The marker is shorter than the text: it goes to the top of the text's line.
    EXPECT_EQ(image.pixelColor(markerX, 5), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(markerX + charWidth - 1, 10), QColor(0, 255, 0));
    EXPECT_NE(image.pixelColor(markerX - 1, 5), QColor(0, 255, 0));
    EXPECT_NE(image.pixelColor(markerX + charWidth, 5), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(markerX, 11), QColor(Qt::white));

    // Unlimited width never cuts; a text that fits is not cut either.
    store.setString("t.max_width", "0");
    EXPECT_EQ(TextRecord(config, ":t").fitCount(), 5);
    store.setString("t.max_width", QString::number(6 * charWidth));
    const TextRecord roomy(config, ":t");
    EXPECT_EQ(roomy.fitCount(), 5);
    EXPECT_EQ(roomy.width(), 5 * charWidth);
}

TEST_F(SkinRecordTest, TheSelectedStateTakesItsOwnFontAndMarker) {
    ConfigStore& store = config.store();
    store.setString("t.font.height", "14");
    store.setString("t.selected.font.height", "20");
    store.setString("t.contents", "x");
    store.setString("t.min_width", "50");
    TextRecord text(config, ":t");
    EXPECT_EQ(text.height(), 14);
    EXPECT_EQ(text.width(), 50);
    text.setSelected(true);
    EXPECT_EQ(text.height(), 20);
}

TEST_F(SkinRecordTest, PictureOrTextTakesAPictureByNameOrElseTheText) {
    ConfigStore& store = config.store();
    store.setString("left", "more");
    store.setString("right", "OK");
    store.setString("right.font.height", "11");
    const PictureOrText picture(config, ":left");
    EXPECT_EQ(picture.kind(), PictureOrText::Kind::Picture);
    EXPECT_EQ(picture.width(), 9);
    EXPECT_EQ(picture.height(), 6);
    const PictureOrText text(config, ":right");
    EXPECT_EQ(text.kind(), PictureOrText::Kind::Text);
    EXPECT_EQ(text.height(), 11);
    EXPECT_EQ(text.width(), FontRecord(store, ":right").textWidth("OK", 2));
    const PictureOrText nothing(config, ":none");
    EXPECT_EQ(nothing.kind(), PictureOrText::Kind::None);
    EXPECT_EQ(nothing.width(), 0);
}

TEST_F(SkinRecordTest, FrameLaysOutItsRowsInsideTheBox) {
    ConfigStore& store = config.store();
    store.setString("f.left_out", "more");  // 9 x 6
    store.setString("f.left_in", "more");
    store.setString("f.border.line", "1");
    store.setString("f.frame.width", "40");
    store.setString("f.frame.height", "10");
    store.setString("f.margin.left", "2");
    store.setString("f.margin.top", "3");
    store.setString("f.margin.right", "4");
    store.setString("f.margin.bottom", "5");
    store.setString("f.in_align", "34");
    FrameRecord frame(config, ":f");
    frame.layout();
    EXPECT_EQ(frame.boxPosition(), QPoint(9, 0));
    EXPECT_EQ(frame.boxSize(), QSize(40, 10));
    EXPECT_EQ(frame.outerWidth(), 9 + 40 + 2 + 4);
    EXPECT_EQ(frame.outerHeight(), 10 + 3 + 5);
    QImage image = whiteCanvas(60, 20);
    {
        QPainter painter(&image);
        frame.paint(painter, 0, 0);
    }
    const QColor green(0, 255, 0);
    EXPECT_EQ(image.pixelColor(2, 3), green);               // left out, at the margin corner
    EXPECT_EQ(image.pixelColor(11, 3), QColor(Qt::black));  // the box outline
    EXPECT_EQ(image.pixelColor(25, 4), green);              // left in, centred: 2 + 9 + 13 + 1
    EXPECT_EQ(image.pixelColor(24, 4), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(51, 5), QColor(Qt::white));

    // A longer text grows the box, which keeps its size afterwards.
    store.setString("f.text.font.height", "12");
    store.setString("f.text.contents", "a much longer caption");
    FrameRecord wide(config, ":f");
    wide.layout();
    const int needed = 9 + wide.text().width() + 2;
    EXPECT_EQ(wide.boxSize(), QSize(needed, 14));
    wide.text().setContents("a");
    wide.layout();
    EXPECT_EQ(wide.boxSize(), QSize(needed, 14));
}

TEST(PaintBoxTest, ALineWithoutBottomRightColourIsOneColour) {
    ConfigStore store;
    store.setString("b.line", "1");
    store.setString("b.color", "255");
    const LineRecord line = store.readLine(":b");
    QImage image = whiteCanvas(30, 20);
    {
        QPainter painter(&image);
        paintBox(painter, 5, 5, 20, 10, line.line, line.color, line.bcolor, 16777215);
    }
    const QColor red(255, 0, 0);
    for (int x = 5; x < 25; ++x) {
        EXPECT_EQ(image.pixelColor(x, 5), red) << x;
        EXPECT_EQ(image.pixelColor(x, 14), red) << x;
    }
    for (int y = 5; y < 15; ++y) {
        EXPECT_EQ(image.pixelColor(5, y), red) << y;
        EXPECT_EQ(image.pixelColor(24, y), red) << y;
    }
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(4, 4), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(25, 15), QColor(Qt::white));
}

TEST(PaintBoxTest, TheBottomRightColourShadesTheRightAndBottomEdges) {
    QImage image = whiteCanvas(30, 20);
    {
        QPainter painter(&image);
        paintBox(painter, 0, 0, 20, 10, 2, 255, 0xFF0000, 0x00FF00);
    }
    const QColor red(255, 0, 0);
    const QColor blue(0, 0, 255);
    EXPECT_EQ(image.pixelColor(0, 0), red);
    EXPECT_EQ(image.pixelColor(1, 9), red);   // bottom-left corner belongs to the left edge
    EXPECT_EQ(image.pixelColor(10, 1), red);  // top
    EXPECT_EQ(image.pixelColor(18, 0), blue);
    EXPECT_EQ(image.pixelColor(19, 5), blue);
    EXPECT_EQ(image.pixelColor(10, 8), blue);
    EXPECT_EQ(image.pixelColor(2, 9), blue);
    EXPECT_EQ(image.pixelColor(10, 5), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(20, 5), QColor(Qt::white));

    // No line, no fill: nothing changes.
    QImage untouched = whiteCanvas(10, 10);
    {
        QPainter painter(&untouched);
        paintBox(painter, 0, 0, 10, 10, 0, 255, 255, -1);
    }
    EXPECT_EQ(untouched, whiteCanvas(10, 10));
}

class ScrollBarTest : public testing::Test {
protected:
    ScrollBarRecord make(const char* style) {
        store.setString("vscroll.type", "line");
        store.setString("vscroll.style", style);
        store.setString("vscroll.pos.x", "2");
        store.setString("vscroll.pos.y", "1");
        store.setString("vscroll.length", "100");
        store.setString("vscroll.width", "1");
        store.setString("vscroll.box_length", "4");
        store.setString("vscroll.box_width", "5");
        store.setString("vscroll.rule_color", "255");
        store.setString("vscroll.box_color", "16711680");
        ScrollBarRecord bar(ScrollBarRecord::Orientation::Vertical, store, ":wnd");
        bar.setBackground(65280);
        return bar;
    }
    static QImage paint(const ScrollBarRecord& bar) {
        QImage image = whiteCanvas(10, 110);
        QPainter painter(&image);
        bar.paint(painter);
        return image;
    }

    ConfigStore store;
};

TEST_F(ScrollBarTest, NothingToScrollPaintsOnlyTheBackground) {
    ScrollBarRecord bar = make("1");
    bar.setRange(3, 3);
    EXPECT_EQ(bar.area(), QRect(2, 1, 5, 100));
    const QImage image = paint(bar);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor expected = bar.area().contains(x, y) ? QColor(0, 255, 0) : Qt::white;
            ASSERT_EQ(image.pixelColor(x, y), expected) << x << ',' << y;
        }
    }
}

TEST_F(ScrollBarTest, TheBoxFollowsThePositionOverTheRule) {
    ScrollBarRecord bar = make("0");
    bar.setPage(10);
    bar.setRange(0, 90, 45);
    EXPECT_EQ(bar.boxLength(), 10);
    EXPECT_EQ(bar.boxOffset(), 45);
    const QImage image = paint(bar);
    const QColor rule(255, 0, 0);
    const QColor box(0, 0, 255);
    const QColor background(0, 255, 0);
    EXPECT_EQ(image.pixelColor(4, 1), rule);  // the rule is centred: column 2 + (5 - 1) / 2
    EXPECT_EQ(image.pixelColor(3, 1), background);
    EXPECT_EQ(image.pixelColor(2, 46), box);
    EXPECT_EQ(image.pixelColor(6, 55), box);
    EXPECT_EQ(image.pixelColor(6, 56), background);
    EXPECT_EQ(image.pixelColor(4, 56), rule);
    EXPECT_EQ(image.pixelColor(7, 46), QColor(Qt::white));

    bar.setPosition(1000);
    EXPECT_EQ(bar.position(), 90);
    EXPECT_EQ(bar.boxOffset(), 90);

    // A dotted rule leaves the pixels with an even x + y in the background colour.
    store.setString("vscroll.rule_style", "1");
    ScrollBarRecord dotted = make("0");
    dotted.setRange(0, 90, 90);
    const QImage checker = paint(dotted);
    EXPECT_EQ(checker.pixelColor(4, 2), background);
    EXPECT_EQ(checker.pixelColor(4, 3), rule);

    // Style bit 1 keeps the box at its configured length.
    EXPECT_EQ(make("2").boxLength(), 4);
}

TEST_F(ScrollBarTest, AnotherTypeHasNoBar) {
    store.setString("hscroll.type", "none");
    store.setString("hscroll.length", "100");
    const ScrollBarRecord bar(ScrollBarRecord::Orientation::Horizontal, store, ":wnd");
    EXPECT_FALSE(bar.isDrawn());
    EXPECT_EQ(bar.thickness(), 0);
    EXPECT_TRUE(bar.area().isEmpty());
}

}  // namespace
