/*
 * Checks how a resource's content type chooses its decoding: pictureCodingOf maps a type, in any
 * case, to Still or Frames, isPictureType agrees with it, and decodePictureResource turns the
 * bytes into a PageImage whose frames and masks are read, then advanced with tick. Bytes under the
 * wrong type give no frames, so the type, not the content, decides.
 */
#include "images/picture_resource.h"
#include "images/picture.h"

#include "gif_writer.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kGreen = qRgb(0, 255, 0);

// Two 2 x 1 frames: the left pixel transparent (index 0, red, also the background), the right
// one blue, then green.
QByteArray twoFrameGif() {
    GifSpec gif;
    gif.width = 2;
    gif.height = 1;
    // Index 3 repeats index 0's red, so only the transparent index, not the colour, marks the left
    // pixel.
    gif.globalTable = {kRed, kBlue, kGreen, kRed};
    for (std::uint8_t colour : {1, 2}) {
        GifFrameSpec frame;
        frame.width = 2;
        frame.height = 1;
        frame.indices = {0, colour};
        frame.transparent = 0;
        frame.delay = 10;
        gif.frames.push_back(frame);
    }
    return writeGif(gif);
}

// 2 x 1: a fully transparent pixel, then an opaque blue one.
QByteArray transparentPng() {
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 0, 0, 0));
    image.setPixel(1, 0, kBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(PictureResource, EachPictureTypeHasOneCodingWhateverItsCase) {
    const struct {
        const char* contentType;
        std::optional<PictureCoding> coding;
    } cases[] = {
        {"image/png", PictureCoding::Still},
        {"IMAGE/PNG", PictureCoding::Still},
        {"image/jpeg", PictureCoding::Still},
        {"image/jpg", PictureCoding::Still},
        {"image/bmp", PictureCoding::Still},
        {"image/gif", PictureCoding::Frames},
        {"Image/Vnd.Wap.Wbmp", PictureCoding::Frames},
        {"image/png;q=1", std::nullopt},
        {"image/svg+xml", std::nullopt},
        {"text/css", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        // Types are compared whole: a parameter such as ;q=1 makes the type unknown.
        EXPECT_EQ(pictureCodingOf(c.contentType), c.coding) << c.contentType;
        EXPECT_EQ(isPictureType(c.contentType), c.coding.has_value()) << c.contentType;
    }
}

TEST(PictureResource, MaskedPixelsAreClearInEveryFrameOfEveryKind) {
    const struct {
        const char* name;
        QByteArray bytes;
        const char* contentType;
        std::vector<QRgb> opaque;  // the right pixel of each frame
    } cases[] = {
        {"animated GIF", twoFrameGif(), "image/gif", {kBlue, kGreen}},
        {"PNG still", transparentPng(), "image/png", {kBlue}},
        {"the same PNG named a GIF", transparentPng(), "image/gif", {}},
        {"a GIF of no picture type", twoFrameGif(), "image/tiff", {}},
    };
    for (const auto& c : cases) {
        // A PNG named image/gif and a GIF named image/tiff give zero frames, so their opaque lists
        // are empty and the inner loop checks nothing.
        PageImage image = decodePictureResource(c.bytes, c.contentType);
        ASSERT_EQ(image.count(), int(c.opaque.size())) << c.name;
        for (const QRgb colour : c.opaque) {
            const QImage frame = image.currentFrame();
            const QImage mask = image.currentMask();
            ASSERT_FALSE(mask.isNull()) << c.name;
            // A set mask bit marks the transparent pixel, and the frame holds 0 there, fully
            // clear, for GIF frames and PNG alpha alike.
            EXPECT_TRUE(maskBit(mask, 0, 0)) << c.name;
            EXPECT_FALSE(maskBit(mask, 1, 0)) << c.name;
            EXPECT_EQ(frame.pixel(0, 0), 0u) << c.name;
            EXPECT_EQ(frame.pixel(1, 0), colour) << c.name;
            // tick moves to the next frame, so the second pass reads the green one.
            image.tick();
        }
    }
}

TEST(PictureResource, AWbmpStaysOpaque) {
    // 3 x 1: white, black, white.
    const QByteArray wbmp("\x00\x00\x03\x01\xa0", 5);
    const PageImage image = decodePictureResource(wbmp, "image/vnd.wap.wbmp");
    ASSERT_EQ(image.count(), 1);
    EXPECT_EQ(image.currentFrame().pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(image.currentFrame().pixel(1, 0), qRgb(0, 0, 0));
}

}  // namespace
