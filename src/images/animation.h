#pragma once

#include <QImage>
#include <QRgb>

#include <vector>

// One composed frame: a full-size picture, its mask (bit 1 = transparent) and how many 100 ms
// ticks it shows.
struct AnimationFrame {
    QImage picture;
    QImage mask;
    int delay = 0;
};

// What the WBMP and GIF decoders hand to PageImage.
struct Animation {
    int width = 0;
    int height = 0;
    QRgb background = qRgb(255, 255, 255);
    std::vector<AnimationFrame> frames;
};

// Whether one more frame of the given size stays within the animation bounds.
bool animationHasRoom(const Animation& animation);
