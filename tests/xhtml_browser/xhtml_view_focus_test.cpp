// The focus walk of UP and DOWN over a page's links, and the visibility rule it rests on.
#include "xhtml_browser/xhtml_focus_walk.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kViewHeight = 100;
constexpr int kStep = 40;

QRect line(int top, int height = 12) {
    return QRect(0, top, 60, height);
}

TEST(XhtmlViewVisibility, WhollyInsideOrTallAndReachingIn) {
    const struct {
        QRect box;
        int top;
        bool visible;
    } cases[] = {
        {line(10), 0, true},           // inside
        {line(88), 0, true},           // touching the bottom edge
        {line(89), 0, false},          // one pixel below
        {line(-1), 0, false},          // one pixel above
        {line(50, 200), 100, true},    // taller than the view, covering its top
        {line(150, 100), 100, true},   // as high as the view, reaching its bottom edge
        {line(50, 60), 100, false},    // lower than the view and cut by its top
        {line(200, 300), 100, false},  // tall but below
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isVisibleFrom(c.box, c.top, kViewHeight), c.visible)
            << "box " << c.box.top() << "+" << c.box.height() << " from " << c.top;
    }
}

struct Walk {
    const char* what;
    std::vector<QRect> boxes;
    int pageHeight;
    bool down;
    XhtmlFocusState from;
    XhtmlFocusState to;
};

TEST(XhtmlViewFocusWalk, OneKeyFromAState) {
    const Walk walks[] = {
        {"first DOWN focuses the first visible link",
         {line(10), line(40)},
         100,
         true,
         {0, -1, -1},
         {0, 0, 0}},
        {"first DOWN on a long page focuses its first link without scrolling",
         {line(2), line(300)},
         1000,
         true,
         {0, -1, -1},
         {0, 0, 0}},
        {"DOWN moves to the next visible link without scrolling",
         {line(10), line(50)},
         300,
         true,
         {0, 0, 0},
         {0, 1, 1}},
        {"DOWN scrolls while the focused link stays in view",
         {line(80), line(300)},
         400,
         true,
         {0, 0, 0},
         {40, 0, 0}},
        {"DOWN drops the focus of a link scrolled out",
         {line(10), line(300)},
         400,
         true,
         {0, 0, 0},
         {40, -1, 0}},
        {"DOWN at the end of the page keeps the last link",
         {line(10)},
         100,
         true,
         {0, 0, 0},
         {0, 0, 0}},
        {"DOWN without links scrolls by the step", {}, 300, true, {0, -1, -1}, {40, -1, -1}},
        {"DOWN without links stops at the end", {}, 300, true, {190, -1, -1}, {200, -1, -1}},
        {"DOWN without focus takes the link after the cursor",
         {line(10), line(20)},
         100,
         true,
         {0, -1, 0},
         {0, 1, 1}},
        {"UP moves to the previous visible link",
         {line(10), line(50)},
         300,
         false,
         {0, 1, 1},
         {0, 0, 0}},
        {"UP without focus scrolls and refocuses the link before the cursor",
         {line(20), line(200)},
         400,
         false,
         {40, -1, 1},
         {0, 0, 0}},
        {"UP without focus takes the link before the cursor where the view stands",
         {line(50), line(200)},
         400,
         false,
         {40, -1, 1},
         {40, 0, 0}},
        {"UP at the top without focus stays", {line(10)}, 100, false, {0, -1, -1}, {0, -1, -1}},
        {"UP drops the focus of a link scrolled out",
         {line(10), line(190)},
         400,
         false,
         {100, 1, 1},
         {60, -1, 1}},
    };
    for (const Walk& walk : walks) {
        const XhtmlFocusTerrain terrain{walk.boxes, kViewHeight, walk.pageHeight, kStep};
        const XhtmlFocusState got =
            walk.down ? focusDown(walk.from, terrain) : focusUp(walk.from, terrain);
        EXPECT_EQ(got, walk.to) << walk.what << ": got scroll " << got.scrollY << " focus "
                                << got.focused << " cursor " << got.cursor;
    }
}

TEST(XhtmlViewFocusWalk, ALinkBelowTheViewIsReachedStepByStep) {
    const std::vector<QRect> boxes{line(200)};
    const XhtmlFocusTerrain terrain{boxes, kViewHeight, 400, kStep};
    XhtmlFocusState state;
    std::vector<XhtmlFocusState> seen;
    for (int press = 0; press < 3; ++press) {
        state = focusDown(state, terrain);
        seen.push_back(state);
    }
    const std::vector<XhtmlFocusState> expected{{40, -1, -1}, {80, -1, -1}, {120, 0, 0}};
    EXPECT_EQ(seen, expected);
}

}  // namespace
