// A few pixels of painted pages where the dump says a box is: backgrounds, borders, pictures
// and the focus look. Colours only, so that font details cannot break them.
#include "xhtml_fixture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The page rectangle of the first box of kind and element in the dump.
QRect boxOf(const QString& dump, const QString& kind, const QString& element) {
    const QRegularExpression pattern(
        QStringLiteral("^\\s*%1 %2 (\\d+),(\\d+) (\\d+)x(\\d+)").arg(kind, element),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = pattern.match(dump);
    if (!match.hasMatch()) {
        return {};
    }
    return QRect(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                 match.captured(4).toInt());
}

TEST(LayoutPaint, BackgroundsBordersAndPicturesWhereTheDumpPutsThem) {
    XhtmlFixture fixture;
    fixture.resources.add("blue.png", "image/png", solidPng(12, 10, qRgb(0, 0, 255)));
    fixture.show(XhtmlFixture::page(
        "<p>text</p><div class=\"red\">x</div><p><img src=\"blue.png\"/></p>",
        ".red { background-color: #ff0000; padding-top: 8px; border-bottom-width: 3px;"
        " border-bottom-style: solid; border-bottom-color: #00ff00 }"));
    const QString dump = fixture.layout->dump();
    const QRect red = boxOf(dump, "block", "div");
    ASSERT_FALSE(red.isEmpty()) << dump.toStdString();
    const QImage page = fixture.paint(QRect(QPoint(0, 0), fixture.layout->pageSize()));
    // The padding above the text is the background; the bottom rows are the border.
    EXPECT_EQ(page.pixel(red.right() - 1, red.top() + 2), qRgb(255, 0, 0));
    EXPECT_EQ(page.pixel(red.right() - 1, red.bottom()), qRgb(0, 255, 0));
    EXPECT_EQ(page.pixel(red.right() - 1, red.bottom() - 3), qRgb(255, 0, 0));
    // Outside the block the body's white shows.
    EXPECT_EQ(page.pixel(red.right() - 1, red.top() - 1), qRgb(255, 255, 255));
    const QRect picture = boxOf(dump, "picture", "img");
    ASSERT_EQ(picture.size(), QSize(12, 10));
    EXPECT_EQ(page.pixel(picture.center()), qRgb(0, 0, 255));

    // Painting a part of the page with its corner at the origin shows the same pixels.
    const QRect part(red.x(), red.y(), 20, 6);
    const QImage piece = fixture.paint(part);
    EXPECT_EQ(piece.pixel(part.width() - 1, 2), page.pixel(part.right(), part.top() + 2));
    EXPECT_EQ(piece.pixel(0, 0), page.pixel(part.topLeft()));
}

TEST(LayoutPaint, FocusedLinkShowsItsSelectedLook) {
    XhtmlFixture fixture;
    fixture.show(XhtmlFixture::page("<p>go <a href=\"n.html\">next</a></p>",
                                    "a:selected { background-color: #00ff00 }"));
    const QRect link = fixture.layout->links().at(0).box;
    ASSERT_FALSE(link.isEmpty());
    const QPoint probe(link.x() + 1, link.y() + 1);
    const QRect area(QPoint(0, 0), fixture.layout->pageSize());
    EXPECT_NE(fixture.paint(area).pixel(probe), qRgb(0, 255, 0));
    fixture.layout->setFocusedLink(0);
    EXPECT_EQ(fixture.paint(area).pixel(probe), qRgb(0, 255, 0));
    fixture.layout->setFocusedLink(-1);
    EXPECT_NE(fixture.paint(area).pixel(probe), qRgb(0, 255, 0));

    // Without a look of the page's own, the device's default sheet gives one.
    fixture.show(XhtmlFixture::page("<p>go <a href=\"n.html\">next</a></p>"));
    fixture.layout->setFocusedLink(0);
    EXPECT_EQ(fixture.paint(area).pixel(probe), qRgb(0x24, 0x5c, 0xc4));
}

TEST(LayoutPaint, BackgroundPictureRepeatsAcrossTheBlockOnceItArrives) {
    XhtmlFixture fixture(2);  // the large phone allows background pictures
    fixture.resources.pending.insert("tile.png");
    fixture.show(
        XhtmlFixture::page("<div class=\"tiled\">tiles</div>",
                           ".tiled { background-image: url(tile.png); background-repeat: repeat-x;"
                           " background-color: #0000ff; padding-top: 12px }"));
    EXPECT_TRUE(fixture.layout->waitsForPictures());
    const QRect block = boxOf(fixture.layout->dump(), "block", "div");
    ASSERT_FALSE(block.isEmpty());
    const QRect area(QPoint(0, 0), fixture.layout->pageSize());
    EXPECT_EQ(fixture.paint(area).pixel(block.right() - 1, block.top() + 1), qRgb(0, 0, 255));

    fixture.resources.add("tile.png", "image/png", solidPng(4, 4, qRgb(0, 128, 0)));
    fixture.layout->picturesArrived();
    EXPECT_FALSE(fixture.layout->waitsForPictures());
    const QImage page = fixture.paint(area);
    EXPECT_EQ(page.pixel(block.right() - 1, block.top() + 1), qRgb(0, 128, 0));
    EXPECT_EQ(page.pixel(block.left() + 1, block.top() + 3), qRgb(0, 128, 0));
    EXPECT_EQ(page.pixel(block.right() - 1, block.top() + 8), qRgb(0, 0, 255));
}

}  // namespace
