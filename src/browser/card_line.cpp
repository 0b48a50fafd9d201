#include "browser/card_line.h"

#include "config/skin_paint.h"
#include "images/picture.h"

#include <QPainter>

#include <algorithm>

namespace {

int roundUp(int value, int step) {
    return (value + step - 1) / step * step;
}

}  // namespace

void CardLine::ensureRaster(int width, int height) {
    width = std::clamp(width, 1, kMaxRowWidth);
    height = std::clamp(height, 1, kMaxRowHeight);
    if (!raster.isNull() && raster.width() >= width && raster.height() >= height) {
        return;
    }
    const int newWidth = std::max(raster.isNull() ? 0 : raster.width(), roundUp(width, 64));
    const int newHeight = std::max(raster.isNull() ? 0 : raster.height(), roundUp(height, 16));
    QImage grown(newWidth, newHeight, kPictureFormat);
    grown.fill(skinColor(background));
    if (!raster.isNull()) {
        QPainter painter(&grown);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, raster);
    }
    raster = std::move(grown);
}

void CardLine::shiftContent(int dx, int dy) {
    if (raster.isNull() || (dx == 0 && dy == 0)) {
        return;
    }
    ensureRaster(usedWidth + dx, height + dy);
    const QImage old = raster.copy();
    raster.fill(skinColor(background));
    QPainter painter(&raster);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(dx, dy, old);
    shiftedX += dx;
    shiftedY += dy;
}
