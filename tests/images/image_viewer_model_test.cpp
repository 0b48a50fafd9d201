/*
 * Checks ImageViewerModel from encoded bytes: load picks a decoder by content type, large pictures
 * shrink to a display limit keeping their proportions, zoom steps scale that base size, the layout
 * rects centre the picture and two buttons, and tick advances GIF frames by their delays. PNGs
 * come from QImage::save and GIFs from writeGif, and each test loads into a fresh model before
 * querying it.
 */
#include "images/image_viewer_model.h"

#include "gif_writer.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace {

QByteArray pngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray pngOfSize(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    return pngOf(image);
}

// Frames of one colour each (red, green, blue...), with delays in hundredths of a second.
QByteArray animatedGif(const std::vector<int>& delays, int transparent = -1) {
    GifSpec gif;
    gif.width = 4;
    gif.height = 2;
    gif.globalTable = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(0, 0, 0)};
    for (std::size_t i = 0; i < delays.size(); ++i) {
        GifFrameSpec frame;
        frame.width = 4;
        frame.height = 2;
        // Index i % 3 gives red, green or blue; pixel (0, 0) then takes index 3, black, which
        // becomes the transparent index when 3 is passed.
        frame.indices.assign(8, std::uint8_t(i % 3));
        frame.indices[0] = 3;
        frame.transparent = transparent;
        frame.delay = delays[i];
        gif.frames.push_back(frame);
    }
    return writeGif(gif);
}

TEST(ImageViewerModelTest, BigPicturesAreReducedToTheDisplayLimitKeepingTheirShape) {
    const struct {
        QSize picture;
        QSize shown;
    } cases[] = {
        {{1000, 400}, {780, 312}},
        {{400, 1000}, {200, 500}},
        {{800, 1000}, {400, 500}},  // both limits, one after the other
        {{100, 60}, {100, 60}},
    };
    // The expected sizes imply a width limit of 780 and a height limit of 500: 1000 x 400 scales
    // by 0.78, and 800 x 1000 first narrows to 780 x 975, then shortens to 400 x 500.
    for (const auto& c : cases) {
        ImageViewerModel model;
        ASSERT_TRUE(model.load(pngOfSize(c.picture.width(), c.picture.height()), "image/png"));
        EXPECT_EQ(model.baseSize(), c.shown) << c.picture.width() << "x" << c.picture.height();
        EXPECT_EQ(model.displayedSize(), c.shown);
    }
}

TEST(ImageViewerModelTest, ZoomStepsDoubleAndHalveWithinTheRange) {
    ImageViewerModel model;
    ASSERT_TRUE(model.load(pngOfSize(100, 60), "image/png"));
    EXPECT_EQ(model.zoomStep(), ImageViewerModel::kBaseZoomStep);
    ASSERT_TRUE(model.zoomIn());
    ASSERT_TRUE(model.zoomIn());
    EXPECT_EQ(model.displayedSize(), QSize(400, 240));
    // The window grows to show it all with its margins and the buttons below.
    const QSize border(10, 40);
    EXPECT_EQ(model.minimumWindowSize(border), QSize(416, 310));

    // Each step halves the base 100 x 60 and drops the fraction (60 / 8 = 7.5 gives 7); seven
    // steps down from two above the base reach step 0, so the base step is 5 here.
    const QSize steps[] = {{200, 120}, {100, 60}, {50, 30}, {25, 15}, {12, 7}, {6, 3}, {3, 1}};
    for (const QSize& expected : steps) {
        ASSERT_TRUE(model.zoomOut());
        EXPECT_EQ(model.displayedSize(), expected) << model.zoomStep();
    }
    EXPECT_EQ(model.zoomStep(), 0);
    EXPECT_FALSE(model.zoomOut());
    EXPECT_EQ(model.minimumWindowSize(border), QSize(200, 150));

    // Ten steps up from 0 reach step 10, 32 times the base, where zooming in stops.
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(model.zoomIn());
    }
    EXPECT_FALSE(model.canZoomIn());
    EXPECT_FALSE(model.zoomIn());
    EXPECT_EQ(model.displayedSize(), QSize(3200, 1920));
}

TEST(ImageViewerModelTest, PictureAndButtonsAreCentredInTheClientArea) {
    ImageViewerModel model;
    ASSERT_TRUE(model.load(pngOfSize(100, 60), "image/png"));
    // The picture's x is (300 - 100) / 2 = 100; the two 23-wide buttons with a 10-pixel gap span
    // 56, so they start at (300 - 56) / 2 = 122 and 122 + 33 = 155.
    const QSize client(300, 200);
    EXPECT_EQ(model.pictureRect(client), QRect(100, 58, 100, 60));
    EXPECT_EQ(model.increaseButtonRect(client), QRect(122, 176, 23, 21));
    EXPECT_EQ(model.decreaseButtonRect(client), QRect(155, 176, 23, 21));
}

TEST(ImageViewerModelTest, AnimationFramesAdvanceOnTicksByTheirDelays) {
    ImageViewerModel model;
    // 20 and 30 hundredths: two ticks, then three.
    ASSERT_TRUE(model.load(animatedGif({20, 30}), "image/gif"));
    ASSERT_TRUE(model.isAnimated());
    std::vector<int> shown;
    std::vector<bool> changed;
    // tick is true only when the frame changes: frame 1 arrives on the second tick, stays three,
    // and frame 0 returns on the fifth.
    for (int tick = 0; tick < 6; ++tick) {
        changed.push_back(model.tick());
        shown.push_back(model.currentFrame());
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 1, 1, 0, 0}));
    EXPECT_EQ(changed, (std::vector<bool>{false, true, false, false, true, false}));
    // The picture shown follows the frame: frame 0 is red.
    EXPECT_EQ(model.shownPicture().pixel(1, 1), qRgb(255, 0, 0));
}

TEST(ImageViewerModelTest, OneFrameGifIsAStillWithItsTransparentPixelsWhite) {
    ImageViewerModel model;
    // Pixel (0, 0) uses transparent index 3 and is shown white; the rest is frame 0's red.
    ASSERT_TRUE(model.load(animatedGif({0}, 3), "image/gif"));
    EXPECT_FALSE(model.isAnimated());
    EXPECT_FALSE(model.tick());
    EXPECT_EQ(model.shownPicture().pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(model.shownPicture().pixel(1, 0), qRgb(255, 0, 0));
}

TEST(ImageViewerModelTest, UndecodableOrForeignBytesLeaveNoPicture) {
    const struct {
        QByteArray bytes;
        const char* type;
    } cases[] = {
        {"not a picture", "image/png"},
        {pngOfSize(5, 5), "text/css"},
        {pngOfSize(5, 5), "image/svg+xml"},
        {QByteArray(), "image/vnd.wap.wbmp"},
    };
    // A valid PNG under CSS or SVG must leave the model as empty as undecodable bytes do.
    for (const auto& c : cases) {
        ImageViewerModel model;
        EXPECT_FALSE(model.load(c.bytes, c.type)) << c.type;
        EXPECT_FALSE(model.hasPicture());
        EXPECT_TRUE(model.displayedSize().isEmpty());
        EXPECT_TRUE(model.shownPicture().isNull());
    }
}

}  // namespace
