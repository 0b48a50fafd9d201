/*
 * Holds one decoded picture for the image viewer and does its geometry. load turns the bytes into
 * either a white-filled still or, for several frames, a PageImage that tick advances, and fixes
 * the base size within kDisplayLimit. displayedSize scales that base by the zoom step, and the
 * layout functions place the picture and the buttons in a given client size. The zoom step is kept
 * across loads.
 */
#include "images/image_viewer_model.h"

#include "images/picture.h"
#include "images/picture_resource.h"

#include <algorithm>

namespace {

// Transparent pixels are shown on the window's white.
const QColor kBackground(Qt::white);

QImage filled(QImage picture, const QImage& mask) {
    fillMasked(picture, mask, kBackground);
    return picture;
}

// Room around the picture: 3 pixels on each side, 30 below for the buttons.
constexpr int kMarginWidth = 6;
constexpr int kMarginHeight = 30;
constexpr QSize kMinimumWindow{200, 150};
constexpr int kButtonsWidth = 62;
constexpr int kButtonsFromBottom = 24;
constexpr int kDecreaseOffset = 33;

}  // namespace

// For example, 800 x 1000 becomes 780 x 975 by width, then 400 x 500 by height; each division
// truncates.
QSize limitedDisplaySize(QSize size) {
    int width = size.width();
    int height = size.height();
    if (width > ImageViewerModel::kDisplayLimit.width()) {
        height = int(qint64(height) * ImageViewerModel::kDisplayLimit.width() / width);
        width = ImageViewerModel::kDisplayLimit.width();
    }
    if (height > ImageViewerModel::kDisplayLimit.height()) {
        width = int(qint64(width) * ImageViewerModel::kDisplayLimit.height() / height);
        height = ImageViewerModel::kDisplayLimit.height();
    }
    return {width, height};
}

bool ImageViewerModel::load(QByteArrayView bytes, QByteArrayView contentType) {
    // Earlier state is dropped first, so a failed load leaves no picture; step_ is kept.
    still_ = QImage();
    animation_.reset();
    baseSize_ = QSize();
    PageImage image = decodePictureResource(bytes, contentType);
    // A still is filled with white once here; an animation keeps its frames and masks, which are
    // filled each time shownPicture runs.
    if (image.count() == 1)
        still_ = filled(image.currentFrame(), image.currentMask());
    else if (image.count() > 1)
        animation_ = std::move(image);
    const QSize size =
        animation_ ? QSize(animation_->width(), animation_->height()) : still_.size();
    if (size.isEmpty()) {
        still_ = QImage();
        animation_.reset();
        return false;
    }
    baseSize_ = limitedDisplaySize(size);
    return true;
}

QSize ImageViewerModel::displayedSize() const {
    if (!hasPicture())
        return {};
    const auto scaled = [this](int side) {
        // The base side times 2^step / 32: 100 pixels becomes 400 at step 7 and 3 at step 0, and
        // never drops below 1.
        const qint64 value = (qint64(side) << step_) / (1 << kBaseZoomStep);
        return int(std::max<qint64>(value, 1));
    };
    return {scaled(baseSize_.width()), scaled(baseSize_.height())};
}

bool ImageViewerModel::zoomIn() {
    if (!canZoomIn())
        return false;
    ++step_;
    return true;
}

bool ImageViewerModel::zoomOut() {
    if (!canZoomOut())
        return false;
    --step_;
    return true;
}

bool ImageViewerModel::tick() {
    return animation_ && animation_->tick();
}

QImage ImageViewerModel::shownPicture() const {
    if (animation_)
        return filled(animation_->currentFrame(), animation_->currentMask());
    return still_;
}

QSize ImageViewerModel::minimumWindowSize(QSize border) const {
    const QSize shown = displayedSize();
    return {std::max(kMinimumWindow.width(), shown.width() + border.width() + kMarginWidth),
            std::max(kMinimumWindow.height(), shown.height() + border.height() + kMarginHeight)};
}

QRect ImageViewerModel::pictureRect(QSize client) const {
    const QSize shown = displayedSize();
    // The picture is centred in the client less the margins, then moved 3 pixels in: a 300 x 250
    // client and a 200 x 100 picture give (50, 63).
    return {(client.width() - shown.width() - kMarginWidth) / 2 + kMarginWidth / 2,
            (client.height() - shown.height() - kMarginHeight) / 2 + kMarginWidth / 2,
            shown.width(), shown.height()};
}

QRect ImageViewerModel::increaseButtonRect(QSize client) const {
    // Centred on the 62-pixel button pair, 24 pixels above the bottom: a 300 x 250 client puts
    // this button at (122, 226) and the decrease button 33 pixels to its right.
    return {QPoint((client.width() - kButtonsWidth) / 2 + kMarginWidth / 2,
                   client.height() - kButtonsFromBottom),
            kButtonSize};
}

QRect ImageViewerModel::decreaseButtonRect(QSize client) const {
    return increaseButtonRect(client).translated(kDecreaseOffset, 0);
}
