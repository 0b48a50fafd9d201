#include "images/display_conversion.h"
#include "images/picture.h"

#include <gtest/gtest.h>

namespace {

QImage rowOf(std::initializer_list<QRgb> colours) {
    QImage picture(int(colours.size()), 1, QImage::Format_RGB32);
    int x = 0;
    for (QRgb colour : colours) {
        picture.setPixel(x++, 0, colour);
    }
    return picture;
}

TEST(ConvertForDisplay, MidGreyDithersToAMixOfLightAndDark) {
    const QImage grey = makePicture(16, 16, qRgb(128, 128, 128));
    const QImage shown = convertForDisplay(grey, DisplayMode::TwoColours);
    ASSERT_EQ(shown.size(), grey.size());
    int light = 0;
    int dark = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QRgb pixel = shown.pixel(x, y);
            light += pixel == qRgb(255, 255, 255);
            dark += pixel == qRgb(0, 0, 0);
        }
    }
    EXPECT_EQ(light + dark, 256);
    EXPECT_GT(light, 96);
    EXPECT_GT(dark, 96);
}

TEST(ConvertForDisplay, TwoColourWalkCarriesTheErrorRightAndDown) {
    // Grey 100: 100 dark (error 100, 43 carried), 143 light (error -113, -49 carried), 51 dark
    // (22 carried), 122 dark (53 carried), 153 light.
    const QRgb g = qRgb(100, 100, 100);
    const QImage shown = convertForDisplay(rowOf({g, g, g, g, g}), DisplayMode::TwoColours);
    const QRgb d = qRgb(0, 0, 0);
    const QRgb l = qRgb(255, 255, 255);
    const QRgb expected[] = {d, l, d, d, l};
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(shown.pixel(x, 0), expected[x]) << x;
    }

    // The pixel below gets 5/16 of the error; a one-pixel column has no other neighbours.
    QImage column(1, 2, QImage::Format_RGB32);
    column.setPixel(0, 0, qRgb(120, 120, 120));  // dark, error 120
    column.setPixel(0, 1, qRgb(100, 100, 100));  // (300 + 3 * 37) / 3 = 137: light
    const QImage down = convertForDisplay(column, DisplayMode::TwoColours);
    EXPECT_EQ(down.pixel(0, 0), d);
    EXPECT_EQ(down.pixel(0, 1), l);
}

TEST(ConvertForDisplay, TwoColoursAreReplaceable) {
    const TwoColours original = setTwoColours(QColor(0, 0, 128), QColor(200, 255, 200));
    EXPECT_EQ(original.dark, QColor(0, 0, 0));
    EXPECT_EQ(original.light, QColor(255, 255, 255));
    const QImage shown =
        convertForDisplay(rowOf({qRgb(250, 250, 250), qRgb(0, 0, 0)}), DisplayMode::TwoColours);
    EXPECT_EQ(shown.pixel(0, 0), qRgb(200, 255, 200));
    EXPECT_EQ(shown.pixel(1, 0), qRgb(0, 0, 128));
    const TwoColours replaced = setTwoColours(original.dark, original.light);
    EXPECT_EQ(replaced.dark, QColor(0, 0, 128));
}

TEST(ConvertForDisplay, ThreeLevelsGreyAndUnchanged) {
    const QImage source = rowOf({qRgb(100, 200, 30), qRgb(10, 20, 30)});
    const QImage three = convertForDisplay(source, DisplayMode::ThreeLevels);
    EXPECT_EQ(three.pixel(0, 0), qRgb(128, 255, 0));
    // Carried: red -28 * 7 / 16 = -12, green -56 * 7 / 16 = -24, blue 30 * 7 / 16 = 13.
    EXPECT_EQ(three.pixel(1, 0), qRgb(0, 0, 0));

    const QImage grey = convertForDisplay(source, DisplayMode::Grey);
    EXPECT_EQ(grey.pixel(0, 0), qRgb(110, 110, 110));
    EXPECT_EQ(grey.pixel(1, 0), qRgb(20, 20, 20));

    const QImage same = convertForDisplay(source, DisplayMode::Unchanged);
    EXPECT_EQ(same.format(), kPictureFormat);
    EXPECT_EQ(same.pixel(0, 0), qRgb(100, 200, 30));
    EXPECT_EQ(displayModeFromSetting(6), DisplayMode::Grey);
}

TEST(ConvertForDisplay, AlphaIsKept) {
    QImage source(1, 1, QImage::Format_ARGB32);
    source.setPixel(0, 0, qRgba(240, 240, 240, 0));
    const QImage shown = convertForDisplay(source, DisplayMode::TwoColours);
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);
    EXPECT_TRUE(convertForDisplay(QImage(), DisplayMode::Grey).isNull());
}

}  // namespace
