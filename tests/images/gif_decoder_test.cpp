#include "gif_writer.h"
#include "images/page_image.h"

#include <QBuffer>
#include <QImageReader>
#include <QString>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);

GifFrameSpec solidFrame(int left, int top, int width, int height, std::uint8_t index) {
    GifFrameSpec frame;
    frame.left = left;
    frame.top = top;
    frame.width = width;
    frame.height = height;
    frame.indices.assign(size_t(width) * size_t(height), index);
    return frame;
}

GifSpec fourColourScreen(int width, int height) {
    GifSpec desc;
    desc.width = width;
    desc.height = height;
    desc.globalTable = {kWhite, kRed, kGreen, kBlue};
    return desc;
}

std::vector<std::uint8_t> noise(size_t count, unsigned seed, int modulo) {
    std::vector<std::uint8_t> out;
    for (size_t i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Runs of repeated indices give long LZW strings, the noise fills the table.
        out.push_back(std::uint8_t((seed >> 20) % 5 == 0 ? (seed >> 8) % unsigned(modulo)
                                                         : (i / 7) % unsigned(modulo)));
    }
    return out;
}

bool opaque(const QImage& mask, int x, int y) {
    return mask.pixelIndex(x, y) == 0;
}

// Another decoder's view of the same bytes.
std::vector<QImage> framesFromQt(const QByteArray& gif) {
    QByteArray copy = gif;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    std::vector<QImage> frames;
    for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read()) {
        frames.push_back(frame.convertToFormat(QImage::Format_ARGB32));
    }
    return frames;
}

TEST(GifDecoder, MatchesQtOnLongLzwStreams) {
    // 200 x 100 pixels of 256 colours need every code width up to 12 bits and table resets.
    GifSpec desc;
    desc.width = 200;
    desc.height = 100;
    for (int i = 0; i < 256; ++i) {
        desc.globalTable.push_back(qRgb(i, (i * 7) & 255, 255 - i));
    }
    GifFrameSpec first;
    first.width = 200;
    first.height = 100;
    first.indices = noise(20000, 7, 256);
    GifFrameSpec second = first;
    second.indices = noise(20000, 11, 3);
    second.localTable = {kRed, kGreen, kBlue};
    desc.frames = {first, second};
    const QByteArray gif = writeGif(desc);

    const PageImage image = PageImage::fromGif(gif);
    const std::vector<QImage> expected = framesFromQt(gif);
    ASSERT_EQ(image.count(), 2);
    ASSERT_EQ(expected.size(), 2u);
    PageImage walker = PageImage::fromGif(gif);
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_EQ(walker.currentFrame().convertToFormat(QImage::Format_ARGB32),
                  expected[size_t(frame)])
            << frame;
        walker.tick();
    }
}

TEST(GifDecoder, InterlacedFrameGivesTheSamePixelsAsItsTwin) {
    GifSpec desc = fourColourScreen(13, 19);
    GifFrameSpec frame;
    frame.width = 13;
    frame.height = 19;
    frame.indices = noise(13 * 19, 3, 4);
    desc.frames = {frame};
    const PageImage plain = PageImage::fromGif(writeGif(desc));
    desc.frames[0].interlaced = true;
    const PageImage interlaced = PageImage::fromGif(writeGif(desc));
    ASSERT_EQ(plain.count(), 1);
    ASSERT_EQ(interlaced.count(), 1);
    EXPECT_EQ(plain.currentFrame(), interlaced.currentFrame());
    EXPECT_EQ(plain.currentFrame().pixel(0, 1), desc.globalTable[desc.frames[0].indices[13]]);
}

TEST(GifDecoder, DelaysInTicks) {
    GifSpec desc = fourColourScreen(2, 2);
    const int hundredths[] = {0, 0, 25, 9};
    for (int i = 0; i < 4; ++i) {
        GifFrameSpec frame = solidFrame(0, 0, 2, 2, std::uint8_t(i));
        frame.delay = hundredths[i];
        desc.frames.push_back(frame);
    }
    PageImage image = PageImage::fromGif(writeGif(desc));
    ASSERT_EQ(image.count(), 4);
    EXPECT_EQ(image.delay(2), 2);
    EXPECT_EQ(image.delay(3), 0);

    // Delay 0 advances one frame per tick; 25 hundredths stay two ticks.
    const int expected[] = {1, 2, 2, 3, 0, 1};
    for (int shown : expected) {
        image.tick();
        EXPECT_EQ(image.current(), shown);
    }
    EXPECT_EQ(image.currentFrame().pixel(0, 0), kRed);
}

// One pixel of the picture shown at a frame: its colour, whether the mask lets it through.
struct PixelCheck {
    int frame, x, y;
    std::optional<QRgb> colour;
    std::optional<bool> opaque;
};

struct DisposalCase {
    const char* name;
    GifSpec gif;
    std::vector<PixelCheck> pixels;  // in frame order
    std::optional<QRgb> background = {};
};

GifSpec disposalGif(int width, int height, std::vector<GifFrameSpec> frames,
                    int backgroundIndex = 0) {
    GifSpec desc = fourColourScreen(width, height);
    desc.backgroundIndex = backgroundIndex;
    desc.frames = std::move(frames);
    return desc;
}

GifFrameSpec disposed(GifFrameSpec frame, int disposal, int transparent = -1) {
    frame.disposal = disposal;
    frame.transparent = transparent;
    return frame;
}

TEST(GifDecoder, DisposalPreparesTheCanvasForTheNextFrame) {
    const DisposalCase cases[] = {
        // To background: the frame is shown whole, then its area takes the background colour.
        {"background",
         disposalGif(6, 4,
                     {solidFrame(0, 0, 6, 4, 1), disposed(solidFrame(1, 1, 2, 2, 2), 2),
                      solidFrame(5, 0, 1, 1, 0)},
                     3),
         {{1, 1, 1, kGreen, {}},
          {1, 2, 2, kGreen, {}},
          {1, 0, 0, kRed, {}},
          {2, 1, 1, kBlue, true},  // no transparency anywhere
          {2, 2, 2, kBlue, {}},
          {2, 3, 1, kRed, {}},
          {2, 5, 0, kWhite, {}}},
         kBlue},
        // To previous: the canvas before the frame comes back.
        {"previous",
         disposalGif(4, 4,
                     {solidFrame(0, 0, 4, 4, 1), disposed(solidFrame(0, 0, 2, 2, 2), 3),
                      solidFrame(3, 3, 1, 1, 3)}),
         {{2, 0, 0, kRed, {}}, {2, 3, 3, kBlue, {}}}},
        // Background index 0 is also the transparent index: the cleared area becomes
        // transparent.
        {"background that is transparent",
         disposalGif(4, 1,
                     {disposed(solidFrame(0, 0, 4, 1, 1), 2, 0),
                      disposed(solidFrame(3, 0, 1, 1, 2), 0, 0)}),
         {{1, 0, 0, kWhite, false}, {1, 3, 0, {}, true}}},
        // With another transparent colour the cleared area is opaque background.
        {"background with another transparent colour",
         disposalGif(4, 1,
                     {disposed(solidFrame(0, 0, 4, 1, 1), 2, 3),
                      disposed(solidFrame(3, 0, 1, 1, 2), 0, 3)}),
         {{1, 0, 0, kWhite, true}, {1, 3, 0, {}, true}}},
    };
    for (const DisposalCase& c : cases) {
        SCOPED_TRACE(c.name);
        PageImage image = PageImage::fromGif(writeGif(c.gif));
        ASSERT_EQ(image.count(), int(c.gif.frames.size()));
        if (c.background) {
            EXPECT_EQ(image.background(), QColor(*c.background));
        }
        for (const PixelCheck& pixel : c.pixels) {
            while (image.current() < pixel.frame) {
                image.tick();
            }
            ASSERT_EQ(image.current(), pixel.frame);
            const QString where =
                QStringLiteral("frame %1 at %2,%3").arg(pixel.frame).arg(pixel.x).arg(pixel.y);
            if (pixel.colour) {
                EXPECT_EQ(image.currentFrame().pixel(pixel.x, pixel.y), *pixel.colour)
                    << where.toStdString();
            }
            if (pixel.opaque) {
                EXPECT_EQ(opaque(image.currentMask(), pixel.x, pixel.y), *pixel.opaque)
                    << where.toStdString();
            }
        }
    }
}

TEST(GifDecoder, TransparentPixelsShowTheCanvasAndStayMasked) {
    GifSpec desc = fourColourScreen(4, 2);
    GifFrameSpec first = solidFrame(0, 0, 4, 2, 1);
    first.indices[0] = 0;  // transparent
    first.transparent = 0;
    GifFrameSpec second = solidFrame(0, 0, 2, 1, 0);
    second.indices[1] = 2;
    second.transparent = 0;
    desc.frames = {first, second};
    PageImage image = PageImage::fromGif(writeGif(desc));
    ASSERT_EQ(image.count(), 2);

    EXPECT_FALSE(opaque(image.currentMask(), 0, 0));
    EXPECT_TRUE(opaque(image.currentMask(), 1, 0));
    EXPECT_EQ(image.currentFrame().pixel(0, 0), kWhite);  // the background colour

    image.tick();
    EXPECT_FALSE(opaque(image.currentMask(), 0, 0));
    EXPECT_EQ(image.currentFrame().pixel(1, 0), kGreen);
    EXPECT_EQ(image.currentFrame().pixel(2, 1), kRed);  // kept from the first frame
}

TEST(GifDecoder, WithoutColourTablesIndicesAreGreyLevels) {
    GifSpec desc;
    desc.width = 3;
    desc.height = 1;
    GifFrameSpec frame = solidFrame(0, 0, 3, 1, 0);
    frame.indices = {0, 1, 200};
    frame.graphicControl = false;
    desc.frames = {frame};
    const PageImage image = PageImage::fromGif(writeGif(desc));
    ASSERT_EQ(image.count(), 1);
    EXPECT_EQ(image.currentFrame().pixel(2, 0), qRgb(200, 200, 200));
}

TEST(GifDecoder, BadInputStopsDecodingAndKeepsEarlierFrames) {
    GifSpec desc = fourColourScreen(2, 2);
    desc.frames = {solidFrame(0, 0, 2, 2, 1), solidFrame(0, 0, 2, 2, 2)};
    const QByteArray good = writeGif(desc);
    const qsizetype secondFrame = good.lastIndexOf(QByteArray("\x21\xF9", 2));
    ASSERT_GT(secondFrame, 0);

    struct Case {
        const char* name;
        QByteArray data;
        int frames;
    };
    // Image descriptor of the second frame, then broken LZW: clear, literal 1, then code 7
    // while the next free entry is 6.
    QByteArray badCodes = good.left(secondFrame) + QByteArray("\x2C\0\0\0\0\x02\0\x02\0\0\x02", 11);
    badCodes += QByteArray("\x02\xCC\x01\x00;", 5);
    QByteArray hugeFrame =
        good.left(secondFrame) + QByteArray("\x2C\0\0\0\0\xFF\xFF\xFF\xFF\0\x02\x01\x04\0;", 16);
    QByteArray hugeScreen = good;
    hugeScreen[6] = hugeScreen[7] = hugeScreen[8] = hugeScreen[9] = char(0xFF);
    QByteArray badCodeSize =
        good.left(secondFrame) + QByteArray("\x2C\0\0\0\0\x02\0\x02\0\0\x0C\x01\x00\0;", 15);
    const Case cases[] = {
        {"whole file", good, 2},
        {"cut inside the second frame", good.left(good.size() - 6), 1},
        {"cut inside the colour table", good.left(15), 0},
        {"code beyond the table", badCodes, 1},
        {"frame of 65535 x 65535", hugeFrame, 1},
        {"screen of 65535 x 65535", hugeScreen, 0},
        {"code size of 12", badCodeSize, 1},
        {"not a GIF", QByteArray("PNG of course"), 0},
        {"unknown block", good.left(secondFrame) + "Z", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PageImage::fromGif(c.data).count(), c.frames) << c.name;
    }
}

TEST(GifDecoder, ShortStreamPaintsOnlyItsPixels) {
    // Clear, literal 1, end: one pixel of a 2 x 2 frame over an opaque white canvas.
    GifSpec desc = fourColourScreen(2, 2);
    QByteArray gif = writeGif(desc);
    gif.chop(1);
    gif += QByteArray("\x2C\0\0\0\0\x02\0\x02\0\0\x02\x02\x4C\x01\x00;", 16);
    const PageImage image = PageImage::fromGif(gif);
    ASSERT_EQ(image.count(), 1);
    EXPECT_EQ(image.currentFrame().pixel(0, 0), kRed);
    EXPECT_EQ(image.currentFrame().pixel(1, 0), kWhite);
}

}  // namespace
