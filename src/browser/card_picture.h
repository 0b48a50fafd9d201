#pragma once

#include <QImage>
#include <QSize>

// No side of a picture on a card is drawn larger than this: width and height attributes are
// the deck's own claim and must not allocate rows of gigabytes.
inline constexpr int kMaxCardPictureSide = 2048;

// The picture as the device shows it: composed over the row background (transparent pixels
// take it), then converted by the two low bits of imgMode, two-colour pictures in the skin's
// light and dark colours.
QImage convertImageForCard(const QImage& picture, int background, int imgMode, int light, int dark);

// The drawn size: scaled down in proportion to viewWidth when that is non-zero and smaller,
// then kept within kMaxCardPictureSide on both sides.
QSize fitImageSize(QSize size, int viewWidth);
