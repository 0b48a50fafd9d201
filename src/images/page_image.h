#pragma once

#include "images/animation.h"

#include <QByteArrayView>
#include <QColor>
#include <QImage>
#include <QRect>

#include <utility>
#include <vector>

// A page image with its frames, masks (bit 1 = transparent) and delays, animated by the phone
// window's 100 ms ticks. Made from GIF or WBMP bytes; with no frame it cannot be shown.
class PageImage {
public:
    PageImage() = default;
    static PageImage fromGif(QByteArrayView bytes);
    static PageImage fromWbmp(QByteArrayView bytes);
    // One frame; a null mask means every pixel is opaque.
    static PageImage fromStill(QImage picture, QImage mask);

    int width() const { return animation_.width; }
    int height() const { return animation_.height; }
    int count() const { return int(animation_.frames.size()); }
    int current() const { return current_; }
    // The GIF's background colour, white for WBMP.
    QColor background() const { return QColor::fromRgb(animation_.background); }
    // Ticks of 100 ms the frame stays; 0 still shows it for one tick.
    int delay(int frame) const;

    // Null when there is no frame.
    QImage currentFrame() const;
    QImage currentMask() const;

    // Makes the masked pixels of every frame fully transparent in its picture.
    void clearMaskedPixels();

    // Advances by one 100 ms tick; true when another frame is now current.
    bool tick();

    // Where the page view drew the image last, in its own coordinates.
    QRect placement() const { return placement_; }
    void setPlacement(const QRect& placement) { placement_ = placement; }

private:
    explicit PageImage(Animation animation) : animation_(std::move(animation)) {}

    Animation animation_;
    int current_ = 0;
    int ticks_ = 0;
    QRect placement_;
};
