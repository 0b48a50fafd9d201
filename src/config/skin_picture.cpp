#include "config/skin_picture.h"

#include "core/local_file.h"
#include "images/picture_decoder.h"

SkinPicture loadSkinPicture(const QString& path) {
    const LocalRead read = readLocalFile(path, kMaxPictureFileBytes);
    if (read.result != LocalReadResult::Read) {
        return {};
    }
    std::optional<DecodedPicture> decoded = decodePicture(read.data);
    if (!decoded || decoded->picture.isNull()) {
        return SkinPicture{SkinPictureStatus::Undecodable, {}};
    }
    return SkinPicture{SkinPictureStatus::Loaded, std::move(decoded->picture)};
}
