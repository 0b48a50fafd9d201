#include "xhtml_browser/xhtml_boxes.h"

#include <algorithm>

int XLine::contentRight() const {
    int right = 0;
    for (const XRun& run : runs) {
        right = std::max(right, run.x + run.width);
    }
    return right;
}

int XBlock::innerWidth() const {
    return std::max(0, width - contentX() - margins.right - borders[2].width - paddings.right);
}

void XBlock::stack() {
    int bottom = 0;
    for (const std::unique_ptr<XBox>& child : children) {
        child->y = bottom;
        bottom += child->height;
    }
    height = contentY() + bottom + paddings.bottom + borders[3].width + margins.bottom;
}
