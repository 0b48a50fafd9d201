// The phone picture's zoom steps, the stored setting and the scale of Fit.
#include "phone/phone_zoom.h"

#include <gtest/gtest.h>

namespace {

TEST(PhoneZoom, TheSettingReadsAStepOrFitAndAnythingElseAsActualSize) {
    const struct {
        const char* value;
        int zoom;
    } cases[] = {
        {"150", 150}, {" 50 ", 50}, {"fit", kZoomFit}, {"Fit", kZoomFit}, {"", 100},
        {"0", 100},   {"120", 100}, {"-50", 100},      {"big", 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zoomFromSetting(c.value), c.zoom) << c.value;
    for (const int zoom : {50, 75, 100, 125, 150, 200, kZoomFit})
        EXPECT_EQ(zoomFromSetting(zoomSetting(zoom)), zoom) << zoom;
}

TEST(PhoneZoom, StepsGoToTheNextStepFromWhatIsShownAndStopAtTheEnds) {
    const struct {
        qreal shown;
        int direction;
        int zoom;
    } cases[] = {
        {1.0, 1, 125},
        {1.0, -1, 75},
        {0.5, -1, 50},
        {2.0, 1, 200},
        // Fit shows a scale between the steps: the neighbouring step in that direction.
        {0.9, 1, 100},
        {0.9, -1, 75},
        {1.6, 1, 200},
        {1.6, -1, 150},
        {0.995, 1, 125},  // rounding of a fitted scale does not count as a step
    };
    for (const auto& c : cases)
        EXPECT_EQ(steppedZoom(c.shown, c.direction), c.zoom) << c.shown << " " << c.direction;
}

TEST(PhoneZoom, FitTakesTheTighterSideWithinTheSteps) {
    EXPECT_DOUBLE_EQ(fitScale(QSize(200, 400), QSize(300, 300)), 0.75);
    EXPECT_DOUBLE_EQ(fitScale(QSize(200, 400), QSize(150, 800)), 0.75);
    EXPECT_DOUBLE_EQ(fitScale(QSize(200, 400), QSize(20, 40)), 0.5);
    EXPECT_DOUBLE_EQ(fitScale(QSize(200, 400), QSize(2000, 4000)), 2.0);
    EXPECT_DOUBLE_EQ(fitScale(QSize(), QSize(300, 300)), 1.0);
}

}  // namespace
