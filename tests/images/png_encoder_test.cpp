// PNGs written for people and tests: whatever the level and the filters it picks, decoding gives
// back every pixel, the alpha of a picture with transparency included.
#include "images/png_encoder.h"
#include "images/png_decoder.h"

#include <gtest/gtest.h>

namespace {

// Colours that differ from row to row and column to column, so that a wrong channel order, a
// row shifted by its stride or a wrong filter shows.
QImage pattern(QImage::Format format, bool transparent) {
    QImage picture(37, 11, format);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const int alpha = transparent ? (x * 7 + y * 23) % 256 : 255;
            picture.setPixelColor(x, y,
                                  QColor((x * 13) % 256, (y * 29) % 256, (x * y) % 256, alpha));
        }
    }
    return picture;
}

TEST(PngEncoder, DecodingGivesBackEveryPixelAtEveryLevel) {
    const struct {
        const char* name;
        QImage picture;
    } cases[] = {
        {"opaque", pattern(QImage::Format_RGB32, false)},
        {"transparent", pattern(QImage::Format_ARGB32, true)},
        {"premultiplied", pattern(QImage::Format_ARGB32_Premultiplied, true)},
    };
    for (const auto& c : cases) {
        for (int level : {0, 1, 9}) {
            const QByteArray png = encodePng(c.picture, level);
            ASSERT_TRUE(hasPngSignature(png)) << c.name << " " << level;
            const std::optional<QImage> decoded = decodePng(png);
            ASSERT_TRUE(decoded.has_value()) << c.name << " " << level;
            // Compared as the decoder keeps pictures, premultiplied.
            EXPECT_EQ(decoded->convertToFormat(QImage::Format_ARGB32_Premultiplied),
                      c.picture.convertToFormat(QImage::Format_ARGB32_Premultiplied))
                << c.name << " " << level;
        }
    }
}

TEST(PngEncoder, NoPictureGivesNoBytes) {
    EXPECT_TRUE(encodePng(QImage(), 1).isEmpty());
}

}  // namespace
