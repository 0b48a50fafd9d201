#include "config/skin_paint.h"

#include <QPainter>

#include <algorithm>

QColor skinColor(int value) {
    if (value == -1) {
        return QColor(Qt::transparent);
    }
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

namespace {

int align(int start, int end, int size, int part, int last, int centre) {
    if (size >= end - start) {
        return start;
    }
    if (part == last) {
        return end - size - 1;
    }
    if (part == centre) {
        return (start + end - size) / 2 - 1;
    }
    return start;
}

}  // namespace

int alignH(int start, int end, int size, int alignment) {
    return align(start, end, size, alignment & kAlignHorizontalMask, kAlignRight, kAlignCenter);
}

int alignV(int start, int end, int size, int alignment) {
    return align(start, end, size, alignment & kAlignVerticalMask, kAlignBottom, kAlignMiddle);
}

void paintBox(QPainter& painter, int x, int y, int width, int height, int line, int colour,
              int bcolor, int fill) {
    if (width <= 0 || height <= 0) {
        return;
    }
    if (fill != -1) {
        painter.fillRect(x, y, width, height, skinColor(fill));
    }
    if (line <= 0) {
        return;
    }
    // Thick outlines grow inwards so the box keeps its size.
    const int thickness = std::min({line, width, height});
    const QColor outline = skinColor(colour);
    painter.fillRect(x, y, width, thickness, outline);
    painter.fillRect(x, y + height - thickness, width, thickness, outline);
    painter.fillRect(x, y, thickness, height, outline);
    painter.fillRect(x + width - thickness, y, thickness, height, outline);
    if (bcolor != colour) {
        const QColor shade = skinColor(bcolor);
        painter.fillRect(x + width - thickness, y, thickness, height - thickness, shade);
        painter.fillRect(x + thickness, y + height - thickness, width - thickness, thickness,
                         shade);
    }
}
