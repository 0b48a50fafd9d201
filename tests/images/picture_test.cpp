/*
 * Covers the picture helpers the decoders share: decodePicture for stills through Qt's loader and
 * for GIFs with an optional transparency mask, fillMasked composing masked and partly transparent
 * pixels onto a colour, drawPicture copying or stretching through a QPainter, and the size bounds
 * of makePicture and makeMask. A mask comes only with MaskRequest::Transparency, and a set bit
 * marks a transparent pixel.
 */
#include "images/picture.h"
#include "gif_writer.h"
#include "images/picture_decoder.h"

#include <QBuffer>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

QByteArray encodeWithQt(const QImage& picture, const char* format) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // EXPECT_TRUE makes a missing Qt writer fail here rather than pass empty bytes on as a
    // rejection case.
    EXPECT_TRUE(picture.save(&buffer, format));
    return data;
}

QImage testPattern() {
    // Blocks of 8 x 8 so that JPEG keeps the colours.
    QImage picture(16, 16, QImage::Format_RGB32);
    // Top half red, bottom half blue; the > 200 checks below leave room for JPEG's loss.
    picture.fill(qRgb(255, 0, 0));
    for (int y = 8; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            picture.setPixel(x, y, qRgb(0, 0, 255));
        }
    }
    return picture;
}

TEST(DecodePicture, PlatformLoaderStills) {
    for (const char* format : {"bmp", "jpeg"}) {
        const std::optional<DecodedPicture> decoded =
            decodePicture(encodeWithQt(testPattern(), format), MaskRequest::Transparency);
        ASSERT_TRUE(decoded) << format;
        EXPECT_EQ(decoded->picture.format(), kPictureFormat);
        EXPECT_EQ(decoded->picture.size(), QSize(16, 16)) << format;
        EXPECT_GT(qRed(decoded->picture.pixel(1, 1)), 200) << format;
        EXPECT_GT(qBlue(decoded->picture.pixel(4, 12)), 200) << format;
        EXPECT_TRUE(decoded->mask.isNull()) << format;  // opaque formats
    }
    // Formats the loader knows but pages do not use, and plain garbage.
    EXPECT_FALSE(decodePicture(encodeWithQt(testPattern(), "xpm")));
    EXPECT_FALSE(decodePicture(QByteArray("GIF89a but nothing more")));
    EXPECT_FALSE(decodePicture(QByteArray()));
}

TEST(DecodePicture, GifStillWithItsTransparencyMask) {
    GifSpec desc;
    desc.width = 3;
    desc.height = 2;
    desc.globalTable = {qRgb(255, 255, 255), qRgb(0, 128, 0)};
    GifFrameSpec frame;
    frame.width = 3;
    frame.height = 2;
    frame.indices = {1, 0, 1, 1, 1, 0};
    frame.transparent = 0;
    desc.frames = {frame};
    const QByteArray gif = writeGif(desc);

    const std::optional<DecodedPicture> decoded = decodePicture(gif, MaskRequest::Transparency);
    ASSERT_TRUE(decoded);
    ASSERT_FALSE(decoded->mask.isNull());
    // Indices 1 0 1 / 1 1 0 with index 0 transparent set only the bits at (1, 0) and (2, 1).
    const bool expected[2][3] = {{false, true, false}, {false, false, true}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(maskBit(decoded->mask, x, y), expected[y][x]) << x << "," << y;
        }
    }
    EXPECT_EQ(decoded->picture.pixel(0, 0), qRgb(0, 128, 0));
    // With the default request the same GIF decodes with no mask.
    EXPECT_TRUE(decodePicture(gif)->mask.isNull());
}

TEST(Picture, FillMaskedTakesTheColourAndComposesPartialAlpha) {
    QImage picture(3, 1, kPictureFormat);
    picture.setPixel(0, 0, qRgb(10, 20, 30));
    // Written through scanLine so the premultiplied half-alpha blue (0, 0, 128, 128) is stored as
    // it is.
    reinterpret_cast<QRgb*>(picture.scanLine(0))[1] = qPremultiply(qRgba(0, 0, 255, 128));
    picture.setPixel(2, 0, qRgb(40, 50, 60));
    QImage mask = makeMask(3, 1, MaskFill::Opaque);
    setMaskBit(mask, 2, 0, true);

    QImage unchanged = picture;
    fillMasked(unchanged, QImage(), Qt::red);
    EXPECT_EQ(unchanged, picture);

    // Pixel 2 is masked and takes white; pixel 1 is not masked but is composed over white: 0 + 255
    // - 128 = 127 for red and green, 128 + 127 = 255 for blue.
    fillMasked(picture, mask, QColor(255, 255, 255));
    EXPECT_EQ(picture.pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(picture.pixel(1, 0), qRgb(127, 127, 255));
    EXPECT_EQ(picture.pixel(2, 0), qRgb(255, 255, 255));
}

TEST(Picture, DrawPictureCopiesOrStretches) {
    QImage picture = makePicture(2, 2, qRgb(0, 0, 255));
    QImage surface = makePicture(10, 10, qRgb(255, 255, 255));
    {
        QPainter painter(&surface);
        drawPicture(painter, picture, 1, 1);
        // Width 4 with height 0 stretches to 4 x 2 over (5..8, 5..6); the 2 x 2 copy at (1, 1)
        // leaves (3, 3) white.
        drawPicture(painter, picture, 5, 5, 4, 0);
        drawPicture(painter, QImage(), 0, 0);
    }
    EXPECT_EQ(surface.pixel(1, 1), qRgb(0, 0, 255));
    EXPECT_EQ(surface.pixel(3, 3), qRgb(255, 255, 255));
    EXPECT_EQ(surface.pixel(8, 6), qRgb(0, 0, 255));  // stretched to 4 x 2
    EXPECT_EQ(surface.pixel(8, 7), qRgb(255, 255, 255));
}

TEST(Picture, SizesAndBounds) {
    EXPECT_EQ(pictureSize(makePicture(7, 3, 0)), QSize(7, 3));
    EXPECT_FALSE(pictureSize(QImage()));
    // 65535 x 65535 gives a null picture, as a zero width gives a null mask.
    EXPECT_TRUE(makePicture(65535, 65535, 0).isNull());
    EXPECT_TRUE(makeMask(0, 5, MaskFill::Opaque).isNull());
    EXPECT_GE(screenDepth(), 16);
}

}  // namespace
