/*
 * Builds page images from the GIF, WBMP and still decoders and steps through their frames one tick
 * at a time. current_ indexes the frame being shown, and ticks_ counts the ticks spent on it
 * against that frame's delay.
 */
#include "images/page_image.h"

#include "images/gif_decoder.h"
#include "images/picture.h"
#include "images/wbmp_decoder.h"

PageImage PageImage::fromGif(QByteArrayView bytes) {
    return PageImage(decodeGif(bytes));
}

PageImage PageImage::fromWbmp(QByteArrayView bytes) {
    return PageImage(decodeWbmp(bytes));
}

PageImage PageImage::fromStill(QImage picture, QImage mask) {
    Animation still;
    still.width = picture.width();
    still.height = picture.height();
    // A null picture leaves the animation with no frame, so count() is 0 and every frame query
    // returns a null image.
    if (!picture.isNull()) {
        still.frames.push_back({std::move(picture), std::move(mask), 0});
    }
    return PageImage(std::move(still));
}

void PageImage::clearMaskedPixels() {
    for (AnimationFrame& frame : animation_.frames) {
        clearMasked(frame.picture, frame.mask);
    }
}

int PageImage::delay(int frame) const {
    if (frame < 0 || frame >= count()) {
        return 0;
    }
    return animation_.frames[size_t(frame)].delay;
}

QImage PageImage::currentFrame() const {
    return count() == 0 ? QImage() : animation_.frames[size_t(current_)].picture;
}

QImage PageImage::currentMask() const {
    return count() == 0 ? QImage() : animation_.frames[size_t(current_)].mask;
}

bool PageImage::tick() {
    if (count() == 0) {
        return false;
    }
    // The counter goes up before the comparison, so a delay of 0 or 1 moves on at the first tick
    // and a delay of 3 at the third. With a single frame current_ wraps back to 0 and false is
    // returned.
    ++ticks_;
    if (ticks_ < animation_.frames[size_t(current_)].delay) {
        return false;
    }
    ticks_ = 0;
    const int previous = current_;
    current_ = (current_ + 1) % count();
    return current_ != previous;
}
