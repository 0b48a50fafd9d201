#include "images/wbmp_decoder.h"

#include "images/byte_reader.h"
#include "images/picture.h"

namespace {

// 7 bits per byte, most significant first, bit 7 set on every byte but the last; a sixth
// byte is an error.
bool readMultiByte(ByteReader& reader, std::int64_t* value) {
    *value = 0;
    for (int count = 0; count < 5; ++count) {
        int byte = 0;
        if (!reader.readByte(&byte)) {
            return false;
        }
        *value = (*value << 7) | (byte & 0x7f);
        if ((byte & 0x80) == 0) {
            return true;
        }
    }
    return false;
}

bool skipExtensionHeaders(ByteReader& reader, int fixedHeader) {
    if ((fixedHeader & 0x80) == 0) {
        return true;
    }
    const int type = (fixedHeader >> 5) & 3;
    if (type == 0) {
        std::int64_t ignored = 0;
        return readMultiByte(reader, &ignored);
    }
    if (type == 3) {
        int entry = 0;
        do {
            if (!reader.readByte(&entry) || !reader.skip(((entry >> 4) & 7) + (entry & 0x0f))) {
                return false;
            }
        } while (entry & 0x80);
    }
    return true;
}

// Rows are padded to whole bytes, bit 7 first, 1 = white.
QImage decodeFrame(const uchar* bits, int width, int height, int rowBytes) {
    QImage picture = makePicture(width, height, qRgb(0, 0, 0));
    const QRgb white = qRgb(255, 255, 255);
    for (int y = 0; y < height; ++y) {
        const uchar* in = bits + qsizetype(y) * rowBytes;
        auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if ((in[x >> 3] >> (7 - (x & 7))) & 1) {
                out[x] = white;
            }
        }
    }
    return picture;
}

}  // namespace

Animation decodeWbmp(QByteArrayView bytes) {
    Animation animation;
    ByteReader reader(bytes);
    std::int64_t type = 0;
    int fixedHeader = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    // The type field is not checked: type 0 is the only one ever defined.
    if (!readMultiByte(reader, &type) || !reader.readByte(&fixedHeader) ||
        !skipExtensionHeaders(reader, fixedHeader) || !readMultiByte(reader, &width) ||
        !readMultiByte(reader, &height) || !pictureAreaAllowed(width, height)) {
        return animation;
    }
    animation.width = int(width);
    animation.height = int(height);
    const int rowBytes = int((width - 1) / 8 + 1);
    const qsizetype frameBytes = qsizetype(rowBytes) * height;
    const qsizetype frameCount = reader.remaining() / frameBytes;
    // Every frame is opaque, so they all share one mask.
    QImage mask;
    for (qsizetype i = 0; i < frameCount && animationHasRoom(animation); ++i) {
        if (mask.isNull()) {
            mask = makeMask(animation.width, animation.height, MaskFill::Opaque);
        }
        const QImage picture = decodeFrame(reader.current() + i * frameBytes, animation.width,
                                           animation.height, rowBytes);
        if (picture.isNull() || mask.isNull()) {
            break;
        }
        animation.frames.push_back({picture, mask, 1});
    }
    return animation;
}
