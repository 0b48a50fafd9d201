#pragma once

#include <QByteArray>
#include <QImage>

// The picture as a PNG with zlib's compression level (0 to 9): RGB, or RGBA when the picture
// has an alpha channel. At the fast levels rows are only filtered by their left neighbour,
// which costs a fraction of trying every filter and changes no pixel. Empty on failure.
QByteArray encodePng(const QImage& picture, int level);
