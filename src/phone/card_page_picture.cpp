#include "phone/card_page_picture.h"

#include "browser/card_view.h"
#include "config/skin_paint.h"

#include <QPainter>

#include <algorithm>

QImage cardPagePicture(const CardView& view) {
    int width = view.viewWidth();
    qint64 height = 0;
    for (int i = 0; i < view.rowCount(); ++i) {
        const CardLine& row = view.row(i);
        width = std::max(width, row.usedWidth);
        height += row.height;
    }
    // Rows are bounded in size, but a card may have very many of them.
    height = std::min<qint64>(height, kMaxRowHeight * 16);
    if (width <= 0 || height <= 0) {
        return QImage();
    }
    QImage page(width, int(height), QImage::Format_RGB32);
    if (page.isNull()) {
        return page;
    }
    page.fill(skinColor(view.background()));
    QPainter painter(&page);
    int y = 0;
    for (int i = 0; i < view.rowCount() && y < page.height(); ++i) {
        const CardLine& row = view.row(i);
        if (row.height <= 0) {
            continue;
        }
        painter.fillRect(0, y, width, row.height, skinColor(row.background));
        view.paintRowPart(painter, i, QPoint(0, y), 0, std::min(width, row.pictureWidth));
        y += row.height;
    }
    return page;
}
