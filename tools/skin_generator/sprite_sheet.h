#pragma once

#include "phone_design.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <vector>

// The small pictures a device file names (list icons, markers, bullets, the title band),
// packed side by side into one opaque picture; the device file cuts them out by position.
struct SpriteSheet {
    struct Place {
        QString name;
        QRect rect;
    };
    QImage image;
    std::vector<Place> places;

    const Place* find(const QString& name) const;
};

SpriteSheet paintSprites(const PhoneDesign& design);
