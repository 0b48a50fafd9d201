/*
 * Creates, masks and draws pictures in kPictureFormat, each paired with a 1-bit mask. Sizes are
 * checked before any pixels are allocated. transparencyMask builds a mask, and fillMasked and
 * clearMasked use one; both touch only the area where the picture and the mask overlap.
 */
#include "images/picture.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>

bool pictureAreaAllowed(std::int64_t width, std::int64_t height) {
    // The bounds on each side come first so the product cannot overflow: each side is at most
    // 2^24, so the product is at most 2^48. For example, 5000 by 4000 passes on each side, but its
    // area of 20,000,000 is above 16,777,216, so it is refused.
    return width > 0 && height > 0 && width <= kMaxPictureArea && height <= kMaxPictureArea &&
           width * height <= kMaxPictureArea;
}

QImage makePicture(int width, int height, QRgb colour) {
    if (!pictureAreaAllowed(width, height)) {
        return {};
    }
    QImage picture(width, height, kPictureFormat);
    // Allocation can fail and give a null image. The colour is premultiplied to match the format.
    if (!picture.isNull()) {
        picture.fill(qPremultiply(colour));
    }
    return picture;
}

QImage makeMask(int width, int height, MaskFill fill) {
    if (!pictureAreaAllowed(width, height)) {
        return {};
    }
    QImage mask(width, height, QImage::Format_Mono);
    if (!mask.isNull()) {
        // Index 1 (transparent) shows white when a mask is looked at.
        mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        // In Format_Mono, filling with index 1 sets every bit.
        mask.fill(fill == MaskFill::Transparent ? 1 : 0);
    }
    return mask;
}

QImage transparencyMask(const QImage& picture) {
    if (picture.isNull() || !picture.hasAlphaChannel()) {
        return {};
    }
    // The conversion lets each scanline be read as QRgb values.
    const QImage pixels = picture.convertToFormat(kPictureFormat);
    QImage mask = makeMask(pixels.width(), pixels.height(), MaskFill::Opaque);
    if (mask.isNull()) {
        return {};
    }
    bool anyTransparent = false;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            if (qAlpha(row[x]) == 0) {
                setMaskBit(mask, x, y, true);
                anyTransparent = true;
            }
        }
    }
    // When no pixel is transparent a null mask is returned, so callers can treat the picture as
    // opaque.
    return anyTransparent ? mask : QImage();
}

void fillMasked(QImage& picture, const QImage& mask, QColor colour) {
    if (picture.isNull() || mask.isNull()) {
        return;
    }
    if (picture.format() != kPictureFormat) {
        picture.convertTo(kPictureFormat);
    }
    // The fill is forced to full alpha so that masked pixels come out opaque.
    const QRgb fill = colour.rgb() | 0xff000000u;
    const int width = qMin(picture.width(), mask.width());
    const int height = qMin(picture.height(), mask.height());
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int alpha = qAlpha(row[x]);
            if (maskBit(mask, x, y)) {
                row[x] = fill;
            } else if (alpha < 255) {
                // Premultiplied source over an opaque colour.
                const int rest = 255 - alpha;
                // Premultiplied channels already carry their alpha, so only the fill's share is
                // added, rounded. For example, alpha 128, red 100 and a fill red of 255 give a
                // share of 127, and the result is 227.
                row[x] = qRgb(qRed(row[x]) + (qRed(fill) * rest + 127) / 255,
                              qGreen(row[x]) + (qGreen(fill) * rest + 127) / 255,
                              qBlue(row[x]) + (qBlue(fill) * rest + 127) / 255);
            }
        }
    }
}

void clearMasked(QImage& picture, const QImage& mask) {
    if (picture.isNull() || mask.isNull()) {
        return;
    }
    const int width = qMin(picture.width(), mask.width());
    const int height = qMin(picture.height(), mask.height());
    for (int y = 0; y < height; ++y) {
        // Most rows of most pictures are opaque: they are neither written nor copied.
        const uchar* bits = mask.constScanLine(y);
        // (width + 7) / 8 bytes hold a row's bits: a width of 10 reads 2 bytes.
        if (std::all_of(bits, bits + (width + 7) / 8, [](uchar byte) { return byte == 0; })) {
            continue;
        }
        // The conversion happens only at the first row that has a set bit, so a mask that marks
        // nothing leaves the picture untouched.
        if (picture.format() != kPictureFormat) {
            picture.convertTo(kPictureFormat);
        }
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (maskBit(mask, x, y)) {
                // Zero is transparent black in premultiplied ARGB.
                row[x] = 0;
            }
        }
    }
}

void drawPicture(QPainter& painter, const QImage& picture, int x, int y, int width, int height) {
    if (picture.isNull()) {
        return;
    }
    const int w = width == 0 ? picture.width() : width;
    const int h = height == 0 ? picture.height() : height;
    // A picture at its own size is drawn without scaling.
    if (w == picture.width() && h == picture.height()) {
        painter.drawImage(x, y, picture);
    } else {
        painter.drawImage(QRect(x, y, w, h), picture);
    }
}

std::optional<QSize> pictureSize(const QImage& picture) {
    if (picture.isNull()) {
        return std::nullopt;
    }
    return picture.size();
}

int screenDepth() {
    // The primary screen is queried only when the application object is a QGuiApplication;
    // otherwise the depth is 32.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    return screen ? screen->depth() : 32;
}
