#include "phone/soft_key.h"

#include "config/config_store.h"
#include "config/phone_config.h"
#include "config/skin_paint.h"

#include <QPainter>

#include <algorithm>

namespace {

// Mode bit: fill and background are drawn even without a label.
constexpr int kDrawWhenEmpty = 1;
// Labels come from pages; a label this long is measured no further, so that a hostile one
// cannot make every repaint measure megabytes.
constexpr int kMaxMeasuredCharacters = 1024;

QImage pictureNamed(const PhoneConfig& config, const QString& name) {
    const QImage* picture = config.findImage(name);
    return picture ? *picture : QImage();
}

}  // namespace

QByteArray softKeyPrefix(SoftKeySlot slot) {
    switch (slot) {
        case SoftKeySlot::Left:
            return ":widget/left";
        case SoftKeySlot::Right:
            return ":widget/right";
        case SoftKeySlot::Middle:
            return ":widget/mid";
    }
    return {};
}

SoftKey::SoftKey(const PhoneConfig& config, SoftKeySlot slot) : config_(config), slot_(slot) {
    const ConfigStore& store = config.store();
    const QByteArray prefix = softKeyPrefix(slot);
    frame_ = store.readPosition(prefix + ".frame");
    font_ = FontRecord(store, prefix);
    align_ = store.getStyledInt(prefix + ".align");
    bgcolor_ = store.getStyledInt(prefix + ":bgcolor");
    mode_ = store.getStyledInt(prefix + ".mode");
    defaultBackground_ = pictureNamed(config, store.getStyledString(prefix + ".background"));
    background_ = defaultBackground_;
}

bool SoftKey::setFromName(const QString& name) {
    const ConfigStore& store = config_.store();
    for (int index = 0;; ++index) {
        const QString settingName = store.getStringAt("widget.%d.name", index);
        if (settingName.isEmpty()) {
            break;
        }
        if (settingName == name) {
            background_ = pictureNamed(config_, store.getStyledString(ConfigStore::formatKey(
                                                    ":widget:%d:background", index)));
            text_ = store.getStringAt("widget.%d.text", index);
            action_ = store.getStringAt("widget.%d.action", index);
            return true;
        }
    }
    text_.clear();
    action_.clear();
    return false;
}

void SoftKey::clear() {
    background_ = defaultBackground_;
    text_.clear();
    action_.clear();
}

void SoftKey::set(const QString& text, const QImage& background, const QString& action) {
    text_ = text;
    background_ = background.isNull() ? defaultBackground_ : background;
    action_ = action;
}

int SoftKey::shownCharacters() const {
    const int length = std::min<int>(int(text_.size()), kMaxMeasuredCharacters);
    int shown = 0;
    for (int count = 1; count <= length; ++count) {
        if (font_.textWidth(text_, count) >= frame_.width) {
            break;
        }
        shown = count;
    }
    return shown;
}

void SoftKey::paint(QPainter& painter, int x, int y) const {
    const int left = x + frame_.x;
    const int top = y + frame_.y;
    if (!text_.isEmpty() || (mode_ & kDrawWhenEmpty) != 0) {
        if (bgcolor_ != -1) {
            painter.fillRect(left, top, frame_.width, frame_.height, skinColor(bgcolor_));
        }
        if (!background_.isNull()) {
            painter.drawImage(left, top, background_);
        }
    }
    if (text_.isEmpty()) {
        return;
    }
    const int shown = shownCharacters();
    const int textY = alignV(top, top + frame_.height, font_.height(), align_ & kAlignVerticalMask);
    const int textX = alignH(left, left + frame_.width, font_.textWidth(text_, shown),
                             align_ & kAlignHorizontalMask);
    font_.drawText(painter, textX, textY, text_, shown);
}
