#include "xhtml_browser/xhtml_focus_walk.h"

#include <algorithm>

namespace {

int boxBottom(const QRect& box) {
    return box.top() + box.height();
}

}  // namespace

bool isVisibleFrom(const QRect& box, int top, int viewHeight) {
    const int bottom = top + viewHeight;
    if (box.top() >= top && boxBottom(box) <= bottom)
        return true;
    return box.height() >= viewHeight && ((box.top() <= top && top < boxBottom(box)) ||
                                          (box.top() < bottom && bottom <= boxBottom(box)));
}

namespace {

// One step of the walk in a direction (+1 down, -1 up); the scroll step is the same for both.
XhtmlFocusState focusStep(const XhtmlFocusState& state, const XhtmlFocusTerrain& terrain,
                          int direction) {
    const int room =
        direction > 0 ? terrain.pageHeight - terrain.viewHeight - state.scrollY : state.scrollY;
    const int step = std::min(terrain.maxStep, room);
    const int nextTop = step > 0 ? state.scrollY + direction * step : state.scrollY;
    const int count = int(terrain.boxes.size());
    const auto visible = [&](int index, int top) {
        return index >= 0 && index < count &&
               isVisibleFrom(terrain.boxes[std::size_t(index)], top, terrain.viewHeight);
    };
    XhtmlFocusState next = state;
    if (count == 0) {
        next.scrollY = nextTop;
        return next;
    }
    if (state.focused < 0) {
        // The next link already in view takes the focus where the view stands, so that the
        // first DOWN on a long page focuses its first link instead of scrolling past it.
        const int following = state.cursor + direction;
        if (visible(following, state.scrollY)) {
            next.focused = next.cursor = following;
            return next;
        }
        next.scrollY = nextTop;
        if (visible(following, nextTop)) {
            next.focused = next.cursor = following;
        } else if (visible(state.cursor, nextTop)) {
            next.focused = state.cursor;
        }
        return next;
    }
    const int n = state.focused;
    if (visible(n + direction, state.scrollY)) {
        next.focused = next.cursor = n + direction;
        return next;
    }
    if (!visible(n, nextTop))
        next.focused = -1;
    next.scrollY = nextTop;
    return next;
}

}  // namespace

XhtmlFocusState focusDown(const XhtmlFocusState& state, const XhtmlFocusTerrain& terrain) {
    return focusStep(state, terrain, 1);
}

XhtmlFocusState focusUp(const XhtmlFocusState& state, const XhtmlFocusTerrain& terrain) {
    return focusStep(state, terrain, -1);
}
