/*
 * Maps content types to decoders through a single table. pictureCodingOf and decodePictureResource
 * both look types up with decoderOf, so the types that are reported as pictures are exactly the
 * ones that get decoded. Every result then has its masked pixels made transparent.
 */
#include "images/picture_resource.h"

#include "images/picture_decoder.h"

namespace {

enum class Decoder { Platform, Gif, Wbmp };

struct PictureType {
    const char* contentType;
    Decoder decoder;
};

// The first match wins. A type added here becomes both recognised and decoded.
constexpr PictureType kPictureTypes[] = {
    {"image/vnd.wap.wbmp", Decoder::Wbmp}, {"image/gif", Decoder::Gif},
    {"image/jpeg", Decoder::Platform},     {"image/jpg", Decoder::Platform},
    {"image/png", Decoder::Platform},      {"image/bmp", Decoder::Platform},
};

std::optional<Decoder> decoderOf(QByteArrayView contentType) {
    for (const PictureType& type : kPictureTypes) {
        if (contentType.compare(QByteArrayView(type.contentType), Qt::CaseInsensitive) == 0) {
            return type.decoder;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureCoding> pictureCodingOf(QByteArrayView contentType) {
    const std::optional<Decoder> decoder = decoderOf(contentType);
    if (!decoder) {
        return std::nullopt;
    }
    // Only the platform loader gives a single still; GIF and WBMP keep all their frames.
    return *decoder == Decoder::Platform ? PictureCoding::Still : PictureCoding::Frames;
}

PageImage decodePictureResource(QByteArrayView bytes, QByteArrayView contentType) {
    const std::optional<Decoder> decoder = decoderOf(contentType);
    PageImage image;
    if (decoder == Decoder::Gif) {
        image = PageImage::fromGif(bytes);
    } else if (decoder == Decoder::Wbmp) {
        image = PageImage::fromWbmp(bytes);
    } else if (decoder == Decoder::Platform) {
        // PNG is listed as Platform, but decodePicture sends it to the PNG decoder by its
        // signature.
        if (std::optional<DecodedPicture> still = decodePicture(bytes, MaskRequest::Transparency)) {
            image = PageImage::fromStill(std::move(still->picture), std::move(still->mask));
        }
    }
    // This also runs on an image with no frame, where the loop does nothing.
    image.clearMaskedPixels();
    return image;
}
