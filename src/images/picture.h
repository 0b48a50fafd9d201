#pragma once

// The one picture representation of the program: a QImage in kPictureFormat, with a separate
// 1-bit mask (QImage::Format_Mono, bit 1 = transparent pixel) where transparency matters.

#include <QColor>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <optional>

class QPainter;

inline constexpr QImage::Format kPictureFormat = QImage::Format_ARGB32_Premultiplied;

// Bounds against hostile headers, checked before any pixel memory is allocated. 16 megapixels
// (64 MB of 32-bit pixels) is far beyond any handset screen or skin picture.
inline constexpr std::int64_t kMaxPictureArea = std::int64_t(16) * 1024 * 1024;
// An animation keeps at most this many frames and this much pixel memory; frames past either
// bound are dropped, the ones before stay.
inline constexpr int kMaxAnimationFrames = 1024;
inline constexpr std::int64_t kMaxAnimationBytes = std::int64_t(64) * 1024 * 1024;

bool pictureAreaAllowed(std::int64_t width, std::int64_t height);

// A new picture of the given size filled with colour; null when the size is not allowed.
QImage makePicture(int width, int height, QRgb colour);
// A new mask, every pixel transparent (bit 1) or every pixel opaque (bit 0).
enum class MaskFill { Opaque, Transparent };
QImage makeMask(int width, int height, MaskFill fill);

inline bool maskBit(const QImage& mask, int x, int y) {
    return (mask.constScanLine(y)[x >> 3] >> (7 - (x & 7))) & 1;
}
inline void setMaskBit(QImage& mask, int x, int y, bool transparent) {
    uchar& byte = mask.scanLine(y)[x >> 3];
    const uchar bit = uchar(0x80 >> (x & 7));
    byte = transparent ? uchar(byte | bit) : uchar(byte & ~bit);
}

// The mask of the fully transparent pixels of a picture with an alpha channel; null when
// every pixel is opaque.
QImage transparencyMask(const QImage& picture);

// Every pixel whose mask bit is 1 takes the colour; partly transparent pixels (PNG alpha) are
// composed over it. Nothing happens when the mask is null.
void fillMasked(QImage& picture, const QImage& mask, QColor colour);

// Every pixel whose mask bit is 1 becomes fully transparent, so that drawing the picture shows
// what lies under it. Nothing happens when the mask is null or marks no pixel.
void clearMasked(QImage& picture, const QImage& mask);

// Copies the picture to (x, y); a width or height of 0 means the picture's own, another size
// stretches it.
void drawPicture(QPainter& painter, const QImage& picture, int x, int y, int width = 0,
                 int height = 0);

std::optional<QSize> pictureSize(const QImage& picture);

// Bits per pixel of the primary screen (32 when there is none, as offscreen).
int screenDepth();
