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

XhtmlFocusState focusDown(const XhtmlFocusState& state, const XhtmlFocusTerrain& terrain) {
    const int step =
        std::min(terrain.maxStep, terrain.pageHeight - terrain.viewHeight - state.scrollY);
    const int nextTop = step > 0 ? state.scrollY + step : state.scrollY;
    const int count = int(terrain.boxes.size());
    const auto visible = [&](int index, int top) {
        return index < count &&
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
        if (state.cursor < count - 1 && visible(state.cursor + 1, state.scrollY)) {
            next.focused = next.cursor = state.cursor + 1;
            return next;
        }
        next.scrollY = nextTop;
        if (state.cursor < count - 1 && visible(state.cursor + 1, nextTop)) {
            next.focused = next.cursor = state.cursor + 1;
        } else if (state.cursor >= 0 && visible(state.cursor, nextTop)) {
            next.focused = state.cursor;
        }
        return next;
    }
    const int n = state.focused;
    if (n < count - 1 && visible(n + 1, state.scrollY)) {
        next.focused = next.cursor = n + 1;
        return next;
    }
    if (!visible(n, nextTop))
        next.focused = -1;
    next.scrollY = nextTop;
    return next;
}

XhtmlFocusState focusUp(const XhtmlFocusState& state, const XhtmlFocusTerrain& terrain) {
    const int step = std::min(terrain.maxStep, state.scrollY);
    const int nextTop = step > 0 ? state.scrollY - step : state.scrollY;
    const int count = int(terrain.boxes.size());
    const auto visible = [&](int index, int top) {
        return index < count &&
               isVisibleFrom(terrain.boxes[std::size_t(index)], top, terrain.viewHeight);
    };
    XhtmlFocusState next = state;
    if (count == 0) {
        next.scrollY = nextTop;
        return next;
    }
    if (state.focused < 0) {
        if (state.cursor >= 1 && visible(state.cursor - 1, state.scrollY)) {
            next.focused = next.cursor = state.cursor - 1;
            return next;
        }
        next.scrollY = nextTop;
        if (state.cursor >= 1 && visible(state.cursor - 1, nextTop)) {
            next.focused = next.cursor = state.cursor - 1;
        } else if (state.cursor >= 0 && visible(state.cursor, nextTop)) {
            next.focused = state.cursor;
        }
        return next;
    }
    const int n = state.focused;
    if (n >= 1 && visible(n - 1, state.scrollY)) {
        next.focused = next.cursor = n - 1;
        return next;
    }
    if (!visible(n, nextTop))
        next.focused = -1;
    next.scrollY = nextTop;
    return next;
}
