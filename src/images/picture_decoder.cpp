#include "images/picture_decoder.h"

#include "images/picture.h"
#include "images/png_decoder.h"

#include <QBuffer>
#include <QImageReader>

namespace {

// The still formats the platform loader is trusted with; others it knows (XPM, SVG and the
// like) are not page or skin pictures.
bool isStillFormat(const QByteArray& format) {
    return format == "bmp" || format == "jpeg" || format == "jpg" || format == "gif";
}

std::optional<QImage> decodeWithPlatformLoader(QByteArrayView bytes) {
    QByteArray data = QByteArray::fromRawData(bytes.data(), bytes.size());
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(int(kMaxPictureArea * 4 / (1024 * 1024)));
    if (!isStillFormat(reader.format())) {
        return std::nullopt;
    }
    // The header's size is checked before the loader allocates any pixels.
    const QSize size = reader.size();
    if (size.isValid() && !pictureAreaAllowed(size.width(), size.height())) {
        return std::nullopt;
    }
    QImage picture = reader.read();
    if (picture.isNull() || !pictureAreaAllowed(picture.width(), picture.height())) {
        return std::nullopt;
    }
    picture.convertTo(kPictureFormat);
    return picture;
}

}  // namespace

std::optional<DecodedPicture> decodePicture(QByteArrayView bytes, MaskRequest mask) {
    std::optional<QImage> picture =
        hasPngSignature(bytes) ? decodePng(bytes) : decodeWithPlatformLoader(bytes);
    if (!picture) {
        return std::nullopt;
    }
    DecodedPicture decoded{*picture, {}};
    if (mask == MaskRequest::Transparency) {
        decoded.mask = transparencyMask(decoded.picture);
    }
    return decoded;
}
