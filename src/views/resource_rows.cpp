#include "views/resource_rows.h"

#include "images/picture.h"
#include "images/picture_resource.h"
#include "net/loaded_document.h"

#include <QPainter>

namespace {

QImage whiteThumbnail() {
    QImage thumbnail(kThumbnailSize, kPictureFormat);
    thumbnail.fill(Qt::white);
    return thumbnail;
}

// Drawn in place of a picture that could not be had: a crossed frame.
QImage missingThumbnail() {
    QImage thumbnail = whiteThumbnail();
    QPainter painter(&thumbnail);
    painter.setPen(QColor(192, 0, 0));
    const QRect box((kThumbnailSize.width() - 24) / 2, 4, 24, 24);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.drawLine(box.topLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomLeft());
    return thumbnail;
}

QImage styleSheetThumbnail() {
    QImage thumbnail = whiteThumbnail();
    QPainter painter(&thumbnail);
    painter.setPen(QColor(0, 0, 160));
    QFont font = painter.font();
    font.setPixelSize(20);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(thumbnail.rect(), Qt::AlignCenter, QStringLiteral("{ }"));
    return thumbnail;
}

QImage pictureThumbnail(const LoadedDocument& document) {
    const PageImage image = decodePictureResource(document.data, document.contentType);
    QImage picture = image.currentFrame();
    fillMasked(picture, image.currentMask(), Qt::white);
    return picture.isNull() ? missingThumbnail() : thumbnailOf(picture);
}

QString statusOf(const LoadedDocument& document) {
    switch (document.state) {
        case LoadedDocument::Loaded:
            return QStringLiteral("Loaded");
        case LoadedDocument::Failed:
            return document.status >= 400 ? QStringLiteral("Failed (HTTP %1)").arg(document.status)
                                          : QStringLiteral("Failed");
        default:
            return QStringLiteral("Loading");
    }
}

}  // namespace

std::optional<ResourceKind> resourceKindOf(const QByteArray& contentType) {
    if (isPictureType(contentType))
        return ResourceKind::Picture;
    if (contentType == "text/css")
        return ResourceKind::StyleSheet;
    return std::nullopt;
}

std::vector<ResourceRow> resourceRows(
    const std::vector<std::unique_ptr<LoadedDocument>>& resources) {
    std::vector<ResourceRow> rows;
    for (const std::unique_ptr<LoadedDocument>& resource : resources) {
        const std::optional<ResourceKind> kind = resourceKindOf(resource->contentType);
        const bool loaded = resource->state == LoadedDocument::Loaded;
        if (loaded && !kind)
            continue;
        ResourceRow row;
        row.address = resource->address.text;
        row.contentType = resource->contentType;
        row.size = loaded ? resource->size() : 0;
        row.status = statusOf(*resource);
        if (loaded) {
            row.kind = kind;
            row.thumbnail = *kind == ResourceKind::Picture ? pictureThumbnail(*resource)
                                                           : styleSheetThumbnail();
        } else {
            row.thumbnail = missingThumbnail();
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

QSize thumbnailFit(QSize picture) {
    int width = picture.width();
    int height = picture.height();
    if (width > kThumbnailSize.width()) {
        height = std::max(1, int(qint64(height) * kThumbnailSize.width() / width));
        width = kThumbnailSize.width();
    }
    if (height > kThumbnailSize.height()) {
        width = std::max(1, int(qint64(width) * kThumbnailSize.height() / height));
        height = kThumbnailSize.height();
    }
    return {width, height};
}

QImage thumbnailOf(const QImage& picture) {
    QImage thumbnail = whiteThumbnail();
    if (picture.isNull())
        return thumbnail;
    const QSize fit = thumbnailFit(picture.size());
    QPainter painter(&thumbnail);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint((kThumbnailSize.width() - fit.width()) / 2,
                                   (kThumbnailSize.height() - fit.height()) / 2),
                            fit),
                      picture);
    return thumbnail;
}
