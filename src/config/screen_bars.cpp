#include "config/screen_bars.h"

#include <algorithm>

ScreenBarSides configuredBarSides(const ScrollBarRecord& vertical,
                                  const ScrollBarRecord& horizontal, QSize screen) {
    return {vertical.isDrawn() && vertical.area().x() < screen.width() / 2,
            horizontal.isDrawn() && horizontal.area().y() < screen.height() / 2};
}

QRect placeScreenBars(QSize screen, int header, ScreenBarSides sides, ScrollBarRecord& vertical,
                      ScrollBarRecord& horizontal) {
    const int vThickness = vertical.thickness();
    const int hThickness = horizontal.thickness();
    const int top = header + (sides.horizontalTop ? hThickness : 0);
    const int left = sides.verticalLeft ? vThickness : 0;
    const int width = std::max(1, screen.width() - vThickness);
    const int height = std::max(1, screen.height() - hThickness - top);
    vertical.place(sides.verticalLeft ? 0 : screen.width() - vThickness, top);
    vertical.setLength(height);
    vertical.setPage(height);
    horizontal.place(left, sides.horizontalTop ? header : screen.height() - hThickness);
    horizontal.setLength(width);
    horizontal.setPage(width);
    return QRect(left, top, width, height);
}
