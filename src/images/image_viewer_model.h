#pragma once

#include "images/page_image.h"

#include <QByteArrayView>
#include <QImage>
#include <QRect>
#include <QSize>

#include <optional>

// What the image viewer window shows of one picture resource, without the window: the decoded
// still or animation, the zoom step (the picture at its base size times 2^(step - 5)), the
// frame shown, and where the picture and the two zoom buttons go in a client area of a given
// size. It outlives the window, so reopening a closed viewer keeps the zoom.
class ImageViewerModel {
public:
    static constexpr int kMinZoomStep = 0;
    static constexpr int kBaseZoomStep = 5;
    static constexpr int kMaxZoomStep = 10;
    // Bigger pictures are shown reduced to fit, keeping their proportions.
    static constexpr QSize kDisplayLimit{780, 500};
    static constexpr QSize kButtonSize{23, 21};

    // Decodes the bytes by their content type (decodePictureResource), an animation when there
    // is more than one frame. False when nothing could be decoded; the model then has no
    // picture and its sizes are empty.
    bool load(QByteArrayView bytes, QByteArrayView contentType);

    bool hasPicture() const { return !baseSize_.isEmpty(); }
    // More than one frame: the window runs its 100 ms timer.
    bool isAnimated() const { return animation_.has_value(); }
    int zoomStep() const { return step_; }
    QSize baseSize() const { return baseSize_; }
    QSize displayedSize() const;

    bool canZoomIn() const { return step_ < kMaxZoomStep; }
    bool canZoomOut() const { return step_ > kMinZoomStep; }
    // One step; false at the end of the range.
    bool zoomIn();
    bool zoomOut();

    // One 100 ms tick of the animation; true when another frame is now shown.
    bool tick();
    int currentFrame() const { return animation_ ? animation_->current() : 0; }
    // The frame or still being shown, its transparent pixels white; null without a picture.
    QImage shownPicture() const;

    // The smallest outer window that shows the whole displayed picture and the buttons, for a
    // window whose frame takes border (outer size minus client size); never below 200 x 150.
    QSize minimumWindowSize(QSize border) const;
    // Where the picture and the buttons go in a client area of that size.
    QRect pictureRect(QSize client) const;
    QRect increaseButtonRect(QSize client) const;
    QRect decreaseButtonRect(QSize client) const;

private:
    QImage still_;
    std::optional<PageImage> animation_;
    QSize baseSize_;
    int step_ = kBaseZoomStep;
};

// A size brought within kDisplayLimit: first the width, then the height, each keeping the
// proportions.
QSize limitedDisplaySize(QSize size);
