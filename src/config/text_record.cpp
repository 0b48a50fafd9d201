#include "config/text_record.h"

#include "config/phone_config.h"
#include "config/skin_paint.h"

#include <algorithm>

TextRecord::TextRecord(const PhoneConfig& config, const QByteArray& prefix)
    : minWidth_(config.store().getStyledInt(prefix + ".min_width")),
      maxWidth_(config.store().getStyledInt(prefix + ".max_width")),
      more_(config, prefix + ".more"),
      font_(config.store(), prefix),
      selectedMore_(config, prefix + "/selected.more"),
      selectedFont_(config.store(), prefix + "/selected"),
      contents_(config.store().getStyledString(prefix + ".contents")),
      valign_(config.store().getStyledInt(prefix + "valign")) {}

int TextRecord::fitCount() const {
    const int length = int(contents_.size());
    if (maxWidth_ == 0) {
        return length;
    }
    const FontRecord& font = currentFont();
    const int room = maxWidth_ - currentMore().width();
    // The whole text is never measured: only its prefixes up to one character short.
    int fit = 0;
    bool overflowed = false;
    int lastWidth = 0;
    for (int count = 0; count < length; ++count) {
        lastWidth = font.textWidth(contents_, count);
        if (!overflowed && lastWidth > room) {
            fit = std::max(0, count - 1);
            overflowed = true;
        }
        if (lastWidth > maxWidth_) {
            break;
        }
    }
    return lastWidth >= maxWidth_ ? fit : length;
}

int TextRecord::width() const {
    if (fitCount() < contents_.size()) {
        return maxWidth_;
    }
    return std::max(minWidth_, currentFont().textWidth(contents_, int(contents_.size())));
}

int TextRecord::height() const {
    const int fontHeight = currentFont().height();
    if (fitCount() < contents_.size()) {
        return std::max(fontHeight, currentMore().height());
    }
    return fontHeight;
}

void TextRecord::paint(QPainter& painter, int x, int y) const {
    const int count = fitCount();
    int textY = y;
    if (count < contents_.size()) {
        const PictureOrText& more = currentMore();
        const int textHeight = currentFont().height();
        const int moreHeight = more.height();
        int moreY = y;
        if (moreHeight < textHeight) {
            moreY = alignV(y, y + textHeight, moreHeight, valign_);
        } else {
            textY = alignV(y, y + moreHeight, textHeight, valign_);
        }
        more.paint(painter, x + maxWidth_ - more.width(), moreY);
    }
    currentFont().drawText(painter, x, textY, contents_, count);
}
