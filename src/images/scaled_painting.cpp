#include "images/scaled_painting.h"

#include <QImage>
#include <QPainter>
#include <QRect>

void paintScaled(QPainter& target, QSize naturalSize, qreal scale,
                 const std::function<void(QPainter&)>& paint) {
    if (qFuzzyCompare(scale, 1.0)) {
        paint(target);
        return;
    }
    if (naturalSize.isEmpty())
        return;
    QImage picture(naturalSize, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        paint(painter);
    }
    target.save();
    target.setRenderHint(QPainter::SmoothPixmapTransform);
    target.drawImage(QRectF(QPointF(0, 0), QSizeF(naturalSize) * scale), picture);
    target.restore();
}

QRect scaledRect(const QRect& natural, qreal scale) {
    return QRectF(QPointF(natural.topLeft()) * scale, QSizeF(natural.size()) * scale)
        .toAlignedRect();
}
