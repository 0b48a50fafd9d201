// Pictures with transparent pixels and text over a tiled background, through zembra-render on
// the Colour 176 as a user runs it: what lies under a transparent pixel must show through, on
// WML cards and XHTML pages, in every frame of an animation.
#include <QFile>
#include <QImage>
#include <QRect>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

#include "gif_writer.h"
#include "render_run.h"

namespace {

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kYellow = qRgb(255, 255, 0);
const QRgb kMagenta = qRgb(255, 0, 255);
const QRgb kWhite = qRgb(255, 255, 255);

constexpr int kSide = 16;
constexpr int kFrameLine = 2;

// A 16 x 16 frame: a border of 2 pixels of index 1, the inside transparent index 0.
std::vector<std::uint8_t> framedIndices() {
    std::vector<std::uint8_t> indices(kSide * kSide, 0);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const bool border = x < kFrameLine || y < kFrameLine || x >= kSide - kFrameLine ||
                                y >= kSide - kFrameLine;
            indices[size_t(y * kSide + x)] = border ? 1 : 0;
        }
    }
    return indices;
}

// Its transparent index (and background) is a vivid red that must never be seen; one frame
// of each colour follows, the first shown for two ticks and the later ones long, so that a few
// ticks land on the second.
QByteArray framedGif(const std::vector<QRgb>& frameColours) {
    GifSpec gif;
    gif.width = kSide;
    gif.height = kSide;
    gif.globalTable = {kRed};
    gif.globalTable.insert(gif.globalTable.end(), frameColours.begin(), frameColours.end());
    gif.globalTable.resize(4, kRed);
    gif.backgroundIndex = 0;
    for (size_t i = 0; i < frameColours.size(); ++i) {
        GifFrameSpec frame;
        frame.width = kSide;
        frame.height = kSide;
        frame.indices = framedIndices();
        for (std::uint8_t& index : frame.indices) {
            index = index == 0 ? 0 : std::uint8_t(i + 1);
        }
        frame.transparent = 0;
        frame.disposal = 2;
        frame.delay = i == 0 ? 20 : 1000;
        gif.frames.push_back(frame);
    }
    return writeGif(gif);
}

// An opaque 4 x 4 tile in yellow and magenta stripes.
QByteArray tileGif() {
    GifSpec gif;
    gif.width = 4;
    gif.height = 4;
    gif.globalTable = {kYellow, kMagenta};
    GifFrameSpec frame;
    frame.width = 4;
    frame.height = 4;
    for (int i = 0; i < 16; ++i) {
        frame.indices.push_back(std::uint8_t((i % 4) / 2));
    }
    frame.graphicControl = false;
    gif.frames.push_back(frame);
    return writeGif(gif);
}

QRect boundsOf(const QImage& picture, QRgb colour) {
    QRect bounds;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if ((picture.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

std::string text(const QRect& rect) {
    return QStringLiteral("%1,%2 %3x%4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height())
        .toStdString();
}

int countIn(const QImage& picture, const QRect& area, QRgb colour) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += (picture.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        }
    }
    return count;
}

class PictureRender : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        write("moving.gif", framedGif({kBlue, kGreen}));
        write("tile.gif", tileGif());
    }

    void write(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The device's picture of the document after the ticks.
    QImage shot(const QString& device, const QString& document, const QString& ticks = "0") {
        const QString out =
            dir.filePath(QStringLiteral("%1-%2-%3.png").arg(device, document, ticks));
        const RenderRun run = runRenderer(
            {"--device", device, "--ticks", ticks, "--out", out, dir.filePath(document)});
        EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
        return QImage(out).convertToFormat(QImage::Format_RGB32);
    }

    // The inside of the one framed picture drawn in colour, found by its border.
    QRect insideOf(const QImage& screen, QRgb colour) {
        const QRect frame = boundsOf(screen, colour);
        EXPECT_EQ(frame.size(), QSize(kSide, kSide)) << text(frame);
        return frame.adjusted(kFrameLine, kFrameLine, -kFrameLine, -kFrameLine);
    }

    QTemporaryDir dir;
};

// The Colour 176 (device 1) shows pictures unconverted but draws no background pictures; the
// Large 240 (device 2) does.
constexpr const char* kColour176 = "1";
constexpr const char* kLarge240 = "2";

// The first frame is blue, a few ticks later the second is green: neither ever shows the red
// of the transparent index.
const std::pair<const char*, QRgb> kFrames[] = {{"0", kBlue}, {"5", kGreen}};

TEST_F(PictureRender, TransparentGifPixelsShowTheCardBackgroundInEveryFrame) {
    write("card.wml",
          "<?xml version=\"1.0\"?>\n"
          "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" "
          "\"http://www.wapforum.org/DTD/wml_1.1.xml\">\n"
          "<wml><card id=\"c\"><p><img src=\"moving.gif\" alt=\"m\"/></p></card></wml>");
    for (const auto& [ticks, colour] : kFrames) {
        const QImage screen = shot(kColour176, "card.wml", ticks);
        EXPECT_EQ(boundsOf(screen, kRed), QRect()) << ticks;
        const QRect inside = insideOf(screen, colour);
        EXPECT_EQ(countIn(screen, inside, kWhite), inside.width() * inside.height()) << ticks;
    }
}

TEST_F(PictureRender, TransparentGifPixelsShowThePagesBackgroundInEveryFrame) {
    write("plain.html", "<html><body><p><img src=\"moving.gif\" alt=\"m\"/></p></body></html>");
    write("tiled.html",
          "<html><body style=\"background-image:url(tile.gif)\">"
          "<p><img src=\"moving.gif\" alt=\"m\"/></p></body></html>");
    for (const auto& [ticks, colour] : kFrames) {
        const QImage plain = shot(kColour176, "plain.html", ticks);
        EXPECT_EQ(boundsOf(plain, kRed), QRect()) << ticks;
        const QRect white = insideOf(plain, colour);
        EXPECT_EQ(countIn(plain, white, kWhite), white.width() * white.height()) << ticks;

        const QImage tiled = shot(kLarge240, "tiled.html", ticks);
        EXPECT_EQ(boundsOf(tiled, kRed), QRect()) << ticks;
        const QRect inside = insideOf(tiled, colour);
        // Every pixel inside the frame is the tile's.
        const int yellow = countIn(tiled, inside, kYellow);
        const int magenta = countIn(tiled, inside, kMagenta);
        EXPECT_EQ(yellow + magenta, inside.width() * inside.height()) << ticks;
        EXPECT_GT(yellow, 0) << ticks;
        EXPECT_GT(magenta, 0) << ticks;
    }
}

TEST_F(PictureRender, TextOverATiledBackgroundShowsTheTileAroundItsGlyphs) {
    write("text.html",
          "<html><body>"
          "<div style=\"background-color:#ff0000;background-image:url(tile.gif);color:#0000ff\">"
          "Words over tiles, and <span style=\"background-color:#00ff00\">marked</span> ones"
          "</div></body></html>");
    const QImage screen = shot(kLarge240, "text.html");
    // The tile covers the block's colour; only the span paints its own behind its text.
    EXPECT_EQ(boundsOf(screen, kRed), QRect());
    const QRect text = boundsOf(screen, kBlue);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_GT(countIn(screen, text, kYellow), 0);
    EXPECT_GT(countIn(screen, text, kMagenta), 0);
    EXPECT_GT(countIn(screen, text, kGreen), 0);
}

TEST_F(PictureRender, ANowrapLineKeepsItsBlocksColourInsideTheBox) {
    write("nowrap.html",
          "<html><body><div style=\"background-color:#ff0000;width:40px;white-space:nowrap\">"
          "a line of words far longer than its box</div></body></html>");
    const QImage screen = shot(kColour176, "nowrap.html");
    EXPECT_EQ(boundsOf(screen, kRed).width(), 40) << text(boundsOf(screen, kRed));
}

}  // namespace
