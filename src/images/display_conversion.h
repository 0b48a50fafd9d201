#pragma once

#include <QColor>
#include <QImage>

// How a handset shows page images; the page views read it from their configuration.
enum class DisplayMode {
    TwoColours = 0,   // dark and light, Floyd-Steinberg dithered
    ThreeLevels = 1,  // 0, 128 or 255 per channel, dithered
    Grey = 2,
    Unchanged = 3,
};

// The low two bits of a configured mode value choose the mode.
DisplayMode displayModeFromSetting(int value);

// A new picture (kPictureFormat) as the handset would show it; alpha is kept.
QImage convertForDisplay(const QImage& picture, DisplayMode mode);

struct TwoColours {
    QColor dark;
    QColor light;
};

// Replaces the process-wide colours of two-colour conversion (black and white at start) and
// hands back the previous ones, so that a caller can restore them.
TwoColours setTwoColours(QColor dark, QColor light);
