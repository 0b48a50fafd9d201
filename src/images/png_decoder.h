#pragma once

#include <QByteArrayView>
#include <QImage>

#include <optional>

// Decodes any valid PNG (every bit depth and colour type, interlaced or not) into a picture.
// Alpha is kept (premultiplied); tRNS transparency becomes alpha too. A palette index beyond
// the palette, a broken or cut-short stream or a picture over the area bound gives none.
std::optional<QImage> decodePng(QByteArrayView bytes);

bool hasPngSignature(QByteArrayView bytes);
