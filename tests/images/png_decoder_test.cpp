/*
 * Feeds decodePng PNGs made by buildPng, so each bit depth, colour type, interlacing and kind of
 * damage can be tried exactly. Pixels are compared as stored, premultiplied ARGB read from the
 * scanlines, and broken or oversized files must give no picture from decodePng and decodePicture
 * alike. One test measures peak memory around hostile chunks, and the last shows decodePicture
 * turning fully transparent pixels into mask bits on request.
 */
#include "images/png_decoder.h"
#include "images/picture.h"
#include "images/picture_decoder.h"
#include "png_builder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace {

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int value : values) {
        out.append(char(value));
    }
    return out;
}

// Pixels as stored: premultiplied.
QRgb argb(int r, int g, int b, int a = 255) {
    return qPremultiply(qRgba(r, g, b, a));
}

std::vector<QRgb> pixels(const QImage& picture) {
    std::vector<QRgb> out;
    for (int y = 0; y < picture.height(); ++y) {
        // Rows are read as raw QRgb words one row at a time, so stride padding is skipped.
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        out.insert(out.end(), row, row + picture.width());
    }
    return out;
}

TEST(PngDecoder, EveryDepthAndColourType) {
    struct Case {
        const char* name;
        PngSpec desc;
        std::vector<QRgb> expected;
    };
    const QByteArray fourColours = bytes({255, 0, 0, 0, 255, 0, 0, 0, 255, 16, 32, 48});
    // The 2-bit palette rows take 2 bytes each: 0x1B splits into indices 0, 1, 2, 3 and 0x00 gives
    // 0 for the fifth pixel; row two, 0x6C then 0xC0, gives 1, 2, 3, 0, 3. tRNS {0} clears palette
    // entry 0, stored as 0, while entry 1 has no tRNS byte and stays opaque.
    const Case cases[] = {
        {"2-bit palette",
         {5, 2, 2, 3, bytes({0x1B, 0x00, 0x6C, 0xC0}), fourColours, {}},
         {argb(255, 0, 0), argb(0, 255, 0), argb(0, 0, 255), argb(16, 32, 48), argb(255, 0, 0),
          argb(0, 255, 0), argb(0, 0, 255), argb(16, 32, 48), argb(255, 0, 0), argb(16, 32, 48)}},
        {"8-bit palette with transparency",
         {3, 1, 8, 3, bytes({0, 1, 1}), bytes({1, 2, 3, 200, 100, 50}), bytes({0})},
         {argb(1, 2, 3, 0), argb(200, 100, 50), argb(200, 100, 50)}},
        {"16-bit RGB",
         {2,
          1,
          16,
          2,
          bytes({0xFF, 0x00, 0x80, 0x00, 0x00, 0x00, 0x12, 0x34, 0xAB, 0xCD, 0xFF, 0xFF}),
          {},
          {}},
         {argb(255, 128, 0), argb(0x12, 0xAB, 0xFF)}},
        {"8-bit RGB",
         {2, 1, 8, 2, bytes({1, 2, 3, 4, 5, 6}), {}, {}},
         {argb(1, 2, 3), argb(4, 5, 6)}},
        {"8-bit RGBA",
         {3, 1, 8, 6, bytes({255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0}), {}, {}},
         {argb(255, 0, 0), argb(0, 255, 0, 128), argb(0, 0, 255, 0)}},
        {"1-bit grey with transparent white",
         {9, 1, 1, 0, bytes({0xAA, 0x80}), {}, bytes({0, 1})},
         {argb(255, 255, 255, 0), argb(0, 0, 0), argb(255, 255, 255, 0), argb(0, 0, 0),
          argb(255, 255, 255, 0), argb(0, 0, 0), argb(255, 255, 255, 0), argb(0, 0, 0),
          argb(255, 255, 255, 0)}},
        {"4-bit grey", {2, 1, 4, 0, bytes({0x0F}), {}, {}}, {argb(0, 0, 0), argb(255, 255, 255)}},
        {"16-bit grey with alpha",
         {1, 1, 16, 4, bytes({0x80, 0x00, 0xFF, 0xFF}), {}, {}},
         {argb(128, 128, 128)}},
        {"8-bit grey with alpha",
         {2, 1, 8, 4, bytes({16, 255, 32, 0}), {}, {}},
         {argb(16, 16, 16), argb(32, 32, 32, 0)}},
    };
    // 16-bit samples keep their high byte (0xABCD gives 0xAB), a 4-bit 15 scales to 255, and the
    // 1-bit grey tRNS value 1 clears every white pixel.
    for (const Case& c : cases) {
        const std::optional<QImage> picture = decodePng(buildPng(c.desc));
        ASSERT_TRUE(picture) << c.name;
        EXPECT_EQ(picture->format(), kPictureFormat) << c.name;
        EXPECT_EQ(picture->width(), int(c.desc.width)) << c.name;
        EXPECT_EQ(pixels(*picture), c.expected) << c.name;
    }
}

TEST(PngDecoder, InterlacedGivesTheSamePixelsAsItsTwin) {
    PngSpec desc{11, 9, 8, 2, {}, {}, {}};
    for (int i = 0; i < 11 * 9 * 3; ++i) {
        desc.rows.append(char(i * 7));
    }
    const std::optional<QImage> plain = decodePng(buildPng(desc));
    desc.interlaced = true;
    const std::optional<QImage> interlaced = decodePng(buildPng(desc));
    ASSERT_TRUE(plain);
    ASSERT_TRUE(interlaced);
    // At 11 x 9 every Adam7 pass has pixels, so all seven are exercised.
    EXPECT_EQ(*plain, *interlaced);
    // Byte offset of pixel (10, 8): 8 full rows of 11 pixels plus 10, times 3 bytes.
    const int at = (8 * 11 + 10) * 3;
    EXPECT_EQ(plain->pixel(10, 8), qRgb(at * 7 & 255, (at + 1) * 7 & 255, (at + 2) * 7 & 255));
}

TEST(PngDecoder, BrokenFilesGiveNoPicture) {
    const PngSpec palette{4, 1, 8, 3, bytes({0, 1, 0, 1}), bytes({0, 0, 0, 255, 255, 255}), {}};
    const QByteArray good = buildPng(palette);
    ASSERT_TRUE(decodePng(good));

    PngSpec beyondPalette = palette;
    beyondPalette.rows = bytes({0, 1, 2, 1});
    PngSpec noPalette = palette;
    noPalette.palette.clear();
    // Both claim far more pixels than their data holds: 65535 x 65535 from three bytes, and 5000 x
    // 5000 grey from one row's worth.
    PngSpec huge{65535, 65535, 8, 2, bytes({1, 2, 3}), {}, {}};
    PngSpec tooBig{5000, 5000, 8, 0, QByteArray(5000, '\x10'), {}, {}};
    QByteArray badCrc = good;
    // 29 is 8 + 4 + 4 + 13, the first byte of IHDR's CRC, so the stored CRC no longer matches.
    badCrc[29] = char(badCrc[29] ^ 1);  // inside IHDR

    // Cutting 20 bytes drops the 12-byte IEND and the last 8 bytes of IDAT, its CRC included.
    const std::pair<const char*, QByteArray> cases[] = {
        {"cut after the signature", good.left(8)},
        {"cut inside the image data", good.left(good.size() - 20)},
        {"index beyond the palette", buildPng(beyondPalette)},
        {"palette picture without a palette", buildPng(noPalette)},
        {"65535 x 65535 from a few bytes", buildPng(huge)},
        {"over the area bound", buildPng(tooBig)},
        {"damaged header", badCrc},
        {"no signature", good.mid(1)},
    };
    for (const auto& [name, data] : cases) {
        EXPECT_FALSE(decodePng(data)) << name;
        EXPECT_FALSE(decodePicture(data)) << name;
    }
}

// Found by fuzzing: libpng buffered chunks whatever length their header claimed.
TEST(PngDecoder, ChunksClaimingGigabytesAllocateNothing) {
    const PngSpec palette{4, 1, 8, 3, bytes({0, 1, 0, 1}), bytes({0, 0, 0, 255, 255, 255}), {}};
    const QByteArray good = buildPng(palette);
    // Signature, IHDR length, type, 13 data bytes and CRC: the insert lands right after IHDR.
    const qsizetype afterHeader = 8 + 4 + 4 + 13 + 4;
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    for (const char* chunk : {"sPLT", "iTXt", "zTXt", "iCCP", "prVt"}) {
        QByteArray hostile = good;
        // Each chunk's length field claims gigabytes while only eight bytes follow its type, so
        // the chunk runs into the rest of the file.
        hostile.insert(afterHeader, QByteArray("\x73\x73\x73\x73") + chunk + "ssssssss");
        EXPECT_FALSE(decodePng(hostile)) << chunk;
    }
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    // ru_maxrss is the peak resident size, so the loop may raise the peak by under 100 MiB.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 100 * 1024);  // kilobytes
}

TEST(PngDecoder, AlphaGivesAMaskOfTheFullyTransparentPixels) {
    const PngSpec desc{3, 1, 8, 6, bytes({255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0}), {}, {}};
    const std::optional<DecodedPicture> withMask =
        decodePicture(buildPng(desc), MaskRequest::Transparency);
    ASSERT_TRUE(withMask);
    ASSERT_FALSE(withMask->mask.isNull());
    // Only pixel 2, with alpha 0, is masked; alpha 128 counts as visible.
    EXPECT_FALSE(maskBit(withMask->mask, 0, 0));
    EXPECT_FALSE(maskBit(withMask->mask, 1, 0));
    EXPECT_TRUE(maskBit(withMask->mask, 2, 0));

    const std::optional<DecodedPicture> withoutMask = decodePicture(buildPng(desc));
    ASSERT_TRUE(withoutMask);
    EXPECT_TRUE(withoutMask->mask.isNull());
}

}  // namespace
