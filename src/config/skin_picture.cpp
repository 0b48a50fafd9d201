#include "config/skin_picture.h"

#include "images/picture_decoder.h"

#include <QFile>

SkinPicture loadSkinPicture(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return {};
    }
    std::optional<DecodedPicture> decoded = decodePicture(bytes);
    if (!decoded || decoded->picture.isNull()) {
        return SkinPicture{SkinPictureStatus::Undecodable, {}};
    }
    return SkinPicture{SkinPictureStatus::Loaded, std::move(decoded->picture)};
}
