#pragma once

#include "images/page_image.h"

#include <QByteArrayView>

#include <optional>

// The one list of the picture content types the program decodes, and how each is decoded:
// PNG, JPEG and BMP as a still, GIF and WBMP by the program's own decoders with every frame.
// Types are whole texts without parameters, compared ignoring case.
enum class PictureCoding { Still, Frames };
std::optional<PictureCoding> pictureCodingOf(QByteArrayView contentType);
inline bool isPictureType(QByteArrayView contentType) {
    return pictureCodingOf(contentType).has_value();
}

// A picture resource decoded by its content type, the same for every view: each frame with
// its mask, and the masked pixels also fully transparent in the frame's picture, so that a page
// drawing it shows what lies under them. No frame when the type is not a picture type or the
// bytes give no picture.
PageImage decodePictureResource(QByteArrayView bytes, QByteArrayView contentType);
