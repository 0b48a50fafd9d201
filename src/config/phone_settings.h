#pragma once

#include "config/style_values.h"

#include <QImage>
#include <QPoint>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class PhoneConfig;

// Every CSS feature bit (0 to 17): what a device without css.flags supports.
inline constexpr int kAllCssFeatures = 0x3FFFF;

// One clickable key of the phone picture, from phone.key.%d.coord and phone.key.%d.value.
struct PhoneKeySetting {
    // x1 y1 ... x4 y4 in picture pixels; the outline closes back to the first corner.
    std::array<QPoint, 4> corners;
    // The words naming the codes the key produces, separated by blanks or tabs.
    QString value;
};

// The phone-level keys the phone window is built from.
struct PhoneSettings {
    QString name;                       // window title
    QString imagePath;                  // phone.image joined to the program directory
    PositionRecord screen;              // card.frame, in picture pixels
    std::vector<PhoneKeySetting> keys;  // up to the first empty phone.key.%d.coord
    bool xhtmlCapable = false;
    QString cssDefault;
    QString cssMandatory;
    int cssFlags = kAllCssFeatures;  // css.flags, or every feature when 0 or absent
    int keyDelay = 0;                // multi-tap delay in 100 ms ticks
};

PhoneSettings readPhoneSettings(const PhoneConfig& config);

// Loads the phone picture; a file that cannot be read or decoded is reported as an error
// "Can't load image '%s'" and gives none.
std::optional<QImage> loadPhonePicture(const QString& path);
