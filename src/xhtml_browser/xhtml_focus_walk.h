#pragma once

#include <QRect>

#include <vector>

// Where the view stands in a page and which link has the focus: what UP and DOWN change.
struct XhtmlFocusState {
    int scrollY = 0;
    int focused = -1;  // index of the focused link, -1 for none
    // The link the focus last moved to, -1 at the start; survives losing the focus.
    int cursor = -1;

    bool operator==(const XhtmlFocusState&) const = default;
};

// What a walk moves over: the links' boxes in document order (page coordinates), the view's
// height, the page's height and the largest scroll step.
struct XhtmlFocusTerrain {
    const std::vector<QRect>& boxes;
    int viewHeight = 0;
    int pageHeight = 0;
    int maxStep = 0;
};

// A box is visible from a view top when it lies wholly inside the view, or when it is at least
// as high as the view and reaches into it. Only the vertical direction counts.
bool isVisibleFrom(const QRect& box, int top, int viewHeight);

// DOWN: the next link when it is visible already, else a scroll step, focusing the next link
// once the step brings it into view and dropping the focus of a link scrolled out of it.
// Without a focus, the link after the cursor (the first one at the start) is taken where the
// view stands when it is in view there.
XhtmlFocusState focusDown(const XhtmlFocusState& state, const XhtmlFocusTerrain& terrain);
// UP: the mirror image of DOWN.
XhtmlFocusState focusUp(const XhtmlFocusState& state, const XhtmlFocusTerrain& terrain);
