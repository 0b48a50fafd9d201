#pragma once

#include "css/css_style_sheet.h"

#include <optional>

// How a block shown with display: -wap-marquee moves, from its computed style.
struct XhtmlMarqueeStyle {
    enum class Kind {
        Scroll,     // crosses the box and leaves it, again and again
        Slide,      // comes in from the side and stops once all of it is in
        Alternate,  // goes back and forth between its two extreme places
    };
    Kind kind = Kind::Scroll;
    bool leftwards = true;  // -wap-marquee-dir: rtl
    int loops = 1;          // 0: without end
    int speed = 2;          // pixels per 100 ms tick
};

// Nothing when the style is not a marquee's.
std::optional<XhtmlMarqueeStyle> readXhtmlMarquee(const CssDeclarationBlock& style);

// The horizontal offset of a marquee's content within its box, moved tick by tick.
class XhtmlMarquee {
public:
    XhtmlMarquee(const XhtmlMarqueeStyle& style, int contentWidth, int boxWidth);

    // One tick; true when the offset changed.
    bool advance();
    int offset() const { return offset_; }
    bool finished() const { return finished_; }

private:
    void endLoop();

    XhtmlMarqueeStyle style_;
    int content_ = 0;
    int box_ = 0;
    int offset_ = 0;
    int direction_ = -1;
    int loopsDone_ = 0;
    bool wrapped_ = false;  // a scroll that left the box and comes back in
    bool finished_ = false;
};
