#pragma once

#include <QByteArrayView>
#include <QImage>

#include <optional>

// A decoded still. The mask (bit 1 = transparent) is made only when it was asked for and the
// picture has fully transparent pixels; otherwise it is null.
struct DecodedPicture {
    QImage picture;
    QImage mask;
};

enum class MaskRequest { None, Transparency };

// PNG by its signature, otherwise the platform's loader for BMP, JPEG and GIF stills (the
// first frame of an animated GIF). None when the bytes are no picture of those formats.
std::optional<DecodedPicture> decodePicture(QByteArrayView bytes,
                                            MaskRequest mask = MaskRequest::None);
