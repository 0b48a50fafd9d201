#include "browser/title_record.h"

#include "config/phone_config.h"
#include "config/skin_paint.h"

#include <QPainter>

namespace {

TitleRecord::Type titleType(const QString& text) {
    if (text == QLatin1String("header")) {
        return TitleRecord::Type::Header;
    }
    if (text == QLatin1String("string")) {
        return TitleRecord::Type::String;
    }
    return TitleRecord::Type::None;
}

}  // namespace

TitleRecord::TitleRecord(const PhoneConfig& config, const QByteArray& prefix) {
    const ConfigStore& store = config.store();
    const QByteArray key = prefix + ":title";
    type_ = titleType(store.getStyledString(key + ".type"));
    if (const QImage* picture = config.findImage(store.getStyledString(key + ".background"))) {
        background_ = *picture;
    }
    bgColor_ = store.getStyledInt(key + ":bgcolor");
    align_ = store.getStyledInt(key + ".align");
    offset_ = store.getStyledInt(key + ".offset");
    width_ = store.getStyledInt(key + ".width");
    height_ = store.getStyledInt(key + ".height");
    text_ = TextRecord(config, key + ".text");
    textOffset_ = store.getStyledInt(key + ".text_offset");
}

void TitleRecord::drawTitle(QPainter& painter) const {
    if (type_ == Type::None) {
        return;
    }
    const int bandWidth = width();
    if (!background_.isNull()) {
        painter.drawImage(0, offset_, background_);
    } else {
        painter.fillRect(0, offset_, bandWidth, height_, skinColor(bgColor_));
    }
    const int textWidth = text_.width();
    const int textHeight = text_.height();
    int x = textOffset_;
    if (textWidth < bandWidth - textOffset_) {
        const int horizontal = align_ & kAlignHorizontalMask;
        if (horizontal == kAlignRight) {
            x = bandWidth - textWidth - 1;
        } else if (horizontal == kAlignCenter) {
            x = (textOffset_ + bandWidth - textWidth) / 2 - 1;
        }
    }
    int y = offset_;
    if (textHeight < height_) {
        const int vertical = align_ & kAlignVerticalMask;
        if (vertical == kAlignBottom) {
            y = offset_ + height_ - textHeight - 1;
        } else if (vertical == kAlignMiddle) {
            y = (offset_ + offset_ + height_ - textHeight) / 2 - 1;
        }
    }
    painter.save();
    painter.setClipRect(0, offset_, bandWidth, height_);
    text_.paint(painter, x, y);
    painter.restore();
}
