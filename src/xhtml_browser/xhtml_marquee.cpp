#include "xhtml_browser/xhtml_marquee.h"

#include <algorithm>

namespace {

// Speeds in pixels per tick: normal runs as fast as the devices' running WML paragraphs.
constexpr int kSlow = 1;
constexpr int kNormal = 2;
constexpr int kFast = 4;
// A percentage or an absurd count runs as long as anyone watches.
constexpr int kMaxLoops = 0xFFFF;

QString keywordOf(const CssDeclarationBlock& style, CssProperty property) {
    const CssDeclaration* declaration = style.find(property);
    return declaration ? declaration->text.trimmed().toLower() : QString();
}

}  // namespace

std::optional<XhtmlMarqueeStyle> readXhtmlMarquee(const CssDeclarationBlock& style) {
    if (keywordOf(style, CssProperty::Display) != u"-wap-marquee") {
        return std::nullopt;
    }
    XhtmlMarqueeStyle marquee;
    const QString kind = keywordOf(style, CssProperty::WapMarqueeStyle);
    if (kind == u"slide") {
        marquee.kind = XhtmlMarqueeStyle::Kind::Slide;
    } else if (kind == u"alternate") {
        marquee.kind = XhtmlMarqueeStyle::Kind::Alternate;
    }
    marquee.leftwards = keywordOf(style, CssProperty::WapMarqueeDir) != u"ltr";
    if (const CssDeclaration* loop = style.find(CssProperty::WapMarqueeLoop)) {
        // Handsets run a loop count of 0 without end, as they do "infinite".
        marquee.loops =
            loop->kind == CssValueKind::Number ? std::clamp(loop->number, 0, kMaxLoops) : 0;
    }
    const QString speed = keywordOf(style, CssProperty::WapMarqueeSpeed);
    marquee.speed = speed == u"slow" ? kSlow : speed == u"fast" ? kFast : kNormal;
    return marquee;
}

// A scroll starts where the layout put the content, so that the page shows it before the
// first tick, and each loop ends there again; a slide starts outside the box; an alternation
// starts at the side it moves away from.
XhtmlMarquee::XhtmlMarquee(const XhtmlMarqueeStyle& style, int contentWidth, int boxWidth)
    : style_(style),
      content_(std::max(0, contentWidth)),
      box_(std::max(0, boxWidth)),
      direction_(style.leftwards ? -1 : 1) {
    const int low = std::min(0, box_ - content_);
    const int high = std::max(0, box_ - content_);
    switch (style_.kind) {
        case XhtmlMarqueeStyle::Kind::Scroll:
            break;
        case XhtmlMarqueeStyle::Kind::Slide:
            offset_ = style_.leftwards ? box_ : -content_;
            break;
        case XhtmlMarqueeStyle::Kind::Alternate:
            offset_ = style_.leftwards ? high : low;
            break;
    }
    finished_ = content_ == 0 || box_ == 0 || style_.speed <= 0 ||
                (style_.kind == XhtmlMarqueeStyle::Kind::Alternate && low == high);
}

void XhtmlMarquee::endLoop() {
    if (style_.loops > 0 && ++loopsDone_ >= style_.loops) {
        finished_ = true;
    }
}

bool XhtmlMarquee::advance() {
    if (finished_) {
        return false;
    }
    const int before = offset_;
    const int step = direction_ * style_.speed;
    switch (style_.kind) {
        case XhtmlMarqueeStyle::Kind::Scroll:
            offset_ += step;
            if (direction_ < 0 ? offset_ <= -content_ : offset_ >= box_) {
                offset_ = direction_ < 0 ? box_ : -content_;
                wrapped_ = true;
            } else if (wrapped_ && (direction_ < 0 ? offset_ <= 0 : offset_ >= 0)) {
                wrapped_ = false;
                endLoop();
                if (finished_) {
                    offset_ = 0;
                }
            }
            break;
        case XhtmlMarqueeStyle::Kind::Slide: {
            const int start = direction_ < 0 ? box_ : -content_;
            const int end = direction_ < 0 ? std::min(0, box_ - content_) : 0;
            if (offset_ == end) {
                offset_ = start;  // the next loop comes in again
                break;
            }
            offset_ =
                direction_ < 0 ? std::max(end, offset_ + step) : std::min(end, offset_ + step);
            if (offset_ == end) {
                endLoop();
            }
            break;
        }
        case XhtmlMarqueeStyle::Kind::Alternate: {
            const int low = std::min(0, box_ - content_);
            const int high = std::max(0, box_ - content_);
            offset_ = std::clamp(offset_ + step, low, high);
            if (offset_ == (direction_ < 0 ? low : high)) {
                direction_ = -direction_;
                endLoop();
            }
            break;
        }
    }
    return offset_ != before;
}
