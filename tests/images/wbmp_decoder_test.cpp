/*
 * Tests PageImage::fromWbmp on hand-written bytes: the type and fixed-header fields, extensions
 * and multi-byte integers, the width and height, then as many whole frames as the pixel data
 * holds. Rejected input gives zero frames and a null current frame, and the bounds on size and
 * frame count are checked too.
 */
#include "images/page_image.h"

#include <gtest/gtest.h>

namespace {

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int value : values) {
        out.append(char(value));
    }
    return out;
}

TEST(WbmpDecoder, ExtraBytesMakeMoreFramesAndPartialFramesAreIgnored) {
    // 10 x 3: two bytes per row, six per frame; 13 bytes are two frames and one spare byte.
    QByteArray data = bytes({0, 0, 10, 3});
    // Set bits are white, most significant first: 0xC0, 0x40 makes pixels 0, 1 and 9 white and the
    // rest of row 0 black.
    data += bytes({0xC0, 0x40, 0x00, 0x00, 0xFF, 0xC0});  // frame 0
    data += bytes({0x00, 0x00, 0x80, 0x00, 0x00, 0x00});  // frame 1
    data += bytes({0xFF});
    PageImage image = PageImage::fromWbmp(data);
    ASSERT_EQ(image.count(), 2);
    EXPECT_EQ(image.width(), 10);
    EXPECT_EQ(image.height(), 3);

    const QImage first = image.currentFrame();
    const QRgb white = qRgb(255, 255, 255);
    const QRgb black = qRgb(0, 0, 0);
    EXPECT_EQ(first.pixel(0, 0), white);
    EXPECT_EQ(first.pixel(1, 0), white);
    EXPECT_EQ(first.pixel(2, 0), black);
    EXPECT_EQ(first.pixel(9, 0), white);  // bit 6 of the row's second byte
    EXPECT_EQ(first.pixel(8, 0), black);
    EXPECT_EQ(first.pixel(5, 1), black);
    EXPECT_EQ(first.pixel(9, 2), white);
    const QImage mask = image.currentMask();
    ASSERT_FALSE(mask.isNull());
    EXPECT_EQ(mask.pixelIndex(3, 1), 0);  // opaque

    image.tick();
    const QImage second = image.currentFrame();
    EXPECT_EQ(second.pixel(0, 1), white);
    EXPECT_EQ(second.pixel(0, 0), black);
    EXPECT_EQ(second.pixel(9, 2), black);
    // With two frames the second tick wraps back to frame 0.
    image.tick();
    EXPECT_EQ(image.current(), 0);
}

TEST(WbmpDecoder, HeaderForms) {
    struct Case {
        const char* name;
        QByteArray data;
        int frames;
        int width;
    };
    // Integers carry 7 bits a byte with the high bit on all but the last, so 0x81 0x00 is 128.
    // 0x92 reads as more entries to follow, a one-byte identifier 'a' and a two-byte value 'bc',
    // and 0x11 ends them with 'x', 'y'. Six continuation bytes are refused, and 0x7F claims more
    // bytes than remain.
    const Case cases[] = {
        {"multi-byte width", bytes({0, 0, 0x81, 0x00, 1}) + QByteArray(16, '\xff'), 1, 128},
        {"extension with an integer", bytes({0, 0x80, 0x85, 0x01, 8, 1, 0xAA}), 1, 8},
        {"parameter entries", bytes({0, 0xE0, 0x92, 'a', 'b', 'c', 0x11, 'x', 'y', 8, 1, 0x55}), 1,
         8},
        {"extension types 01 and 10 skip nothing", bytes({0, 0xA0, 8, 1, 0x55}), 1, 8},
        {"type field is not checked", bytes({5, 0, 8, 1, 0x55}), 1, 8},
        {"zero width", bytes({0, 0, 0, 1, 0x55}), 0, 0},
        {"six-byte integer", bytes({0, 0, 0x81, 0x81, 0x81, 0x81, 0x81, 0x01, 1, 0}), 0, 0},
        {"header cut short", bytes({0, 0, 0x81}), 0, 0},
        {"pixels short of a frame", bytes({0, 0, 16, 2, 0xFF, 0xFF, 0xFF}), 0, 16},
        {"parameter entry running off the end", bytes({0, 0xE0, 0x7F, 'a'}), 0, 0},
    };
    for (const Case& c : cases) {
        const PageImage image = PageImage::fromWbmp(c.data);
        EXPECT_EQ(image.count(), c.frames) << c.name;
        if (c.frames > 0) {
            EXPECT_EQ(image.width(), c.width) << c.name;
        }
        EXPECT_EQ(image.currentFrame().isNull(), c.frames == 0) << c.name;
    }
}

TEST(WbmpDecoder, HugeClaimedSizeIsRejectedBeforeAllocating) {
    // 65535 x 65535 from a few bytes, and a size within bounds but with far too few bytes.
    EXPECT_EQ(PageImage::fromWbmp(bytes({0, 0, 0x83, 0xFF, 0x7F, 0x83, 0xFF, 0x7F, 0})).count(), 0);
    EXPECT_EQ(PageImage::fromWbmp(bytes({0, 0, 0x9F, 0x7F, 0x9F, 0x7F, 0})).count(), 0);
}

TEST(WbmpDecoder, FrameCountIsBounded) {
    // 1 x 1 pixels: every byte is a frame.
    const PageImage image = PageImage::fromWbmp(bytes({0, 0, 1, 1}) + QByteArray(5000, '\x80'));
    // 5000 one-byte frames are cut to 1024.
    EXPECT_EQ(image.count(), 1024);
}

}  // namespace
