/*
 * Prepares card pictures. convertImageForCard flattens a picture over the row background and
 * converts it for display with the skin's two colours set for the duration of the call.
 * fitImageSize bounds a declared size by the view width and kMaxCardPictureSide.
 */
#include "browser/card_picture.h"

#include "config/skin_paint.h"
#include "images/display_conversion.h"
#include "images/picture.h"

#include <QPainter>

#include <algorithm>

QImage convertImageForCard(const QImage& picture, int background, int imgMode, int light,
                           int dark) {
    // A null picture comes back unchanged.
    if (picture.isNull()) {
        return picture;
    }
    QImage composed(picture.size(), kPictureFormat);
    composed.fill(skinColor(background));
    {
        QPainter painter(&composed);
        painter.drawImage(0, 0, picture);
    }
    // The two colours are global state, so the previous pair is put back after the conversion.
    const TwoColours previous = setTwoColours(skinColor(dark), skinColor(light));
    QImage converted = convertForDisplay(composed, displayModeFromSetting(imgMode));
    setTwoColours(previous.dark, previous.light);
    return converted;
}

QSize fitImageSize(QSize size, int viewWidth) {
    // 64-bit arithmetic keeps height * viewWidth from overflowing; 4000x3000 in a 240-wide view
    // gives 240x180.
    qint64 width = size.width();
    qint64 height = size.height();
    if (viewWidth > 0 && width > viewWidth) {
        height = height * viewWidth / width;
        width = viewWidth;
    }
    if (width > kMaxCardPictureSide) {
        height = height * kMaxCardPictureSide / width;
        width = kMaxCardPictureSide;
    }
    if (height > kMaxCardPictureSide) {
        width = width * kMaxCardPictureSide / height;
        height = kMaxCardPictureSide;
    }
    // Each side is at least 1: 5000x1 becomes 2048x0, then 2048x1.
    return QSize(int(std::max<qint64>(width, 1)), int(std::max<qint64>(height, 1)));
}
