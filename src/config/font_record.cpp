#include "config/font_record.h"

#include "config/config_store.h"
#include "config/font_cache.h"
#include "config/skin_paint.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kAmountMask = 0xFFFF;

int relativeMode(int value) {
    return (value >> 16) & 4095;
}

int relativeSize(int value, const FontRecord* parent, int parentValue) {
    const int amount = value & kAmountMask;
    if (parent == nullptr) {
        return amount;
    }
    switch (relativeMode(value)) {
        case 1:
            return parentValue + amount;
        case 2:
            return parentValue - amount;
        default:
            return amount;
    }
}

int relativeStyle(int value, const FontRecord* parent) {
    const int amount = value & kAmountMask;
    if (parent == nullptr) {
        return amount;
    }
    switch (relativeMode(value)) {
        case 1:
            return amount | parent->style();
        case 2:
            return (value & parent->style()) & kAmountMask;
        case 4:
            return amount ^ parent->style();
        default:
            return amount;
    }
}

}  // namespace

FontRecord::FontRecord(const ConfigStore& store, const QByteArray& prefix,
                       const FontRecord* parent) {
    const QByteArray key = prefix + ":font";
    if (parent != nullptr && !parent->hasFont()) {
        parent = nullptr;
    }
    face_ = store.getStyledString(key + ".face");
    color_ = store.getStyledInt(key + ".color");
    bgcolor_ = store.getStyledInt(key + ".bgcolor");
    charWidth_ =
        relativeSize(store.getStyledInt(key + ".width"), parent, parent ? parent->charWidth() : 0);
    cellHeight_ = relativeSize(store.getStyledInt(key + ".height"), parent,
                               parent ? parent->cellHeight() : 0);
    style_ = relativeStyle(store.getStyledInt(key + ".style"), parent);
    margin_ = store.readRect(key + ".margin");
    makeFont();
}

FontRecord::FontRecord(const FontFields& fields)
    : face_(fields.face),
      color_(fields.color),
      bgcolor_(fields.bgcolor),
      charWidth_(fields.charWidth),
      cellHeight_(fields.cellHeight),
      style_(fields.style),
      margin_(fields.margin) {
    makeFont();
}

void FontRecord::makeFont() {
    FontSpec wanted;
    wanted.face = face_;
    wanted.bold = (style_ & kFontBold) != 0;
    wanted.italic = (style_ & kFontItalic) != 0;
    wanted.underline = (style_ & kFontUnderline) != 0;
    wanted.height = std::max(0, cellHeight_);
    wanted.width = std::max(0, charWidth_);
    font_ = cachedFont(wanted);
    hasFont_ = true;
}

const GlyphAdvances& FontRecord::advances() const {
    if (!advances_) {
        advances_ = std::make_shared<const GlyphAdvances>(font_);
    }
    return *advances_;
}

int FontRecord::textWidth(const QString& text, int count) const {
    if (!hasFont_) {
        return 0;
    }
    const qsizetype n = std::clamp<qsizetype>(count, 0, text.size());
    return QFontMetrics(font_).horizontalAdvance(text.left(n)) + margin_.left + margin_.right;
}

void FontRecord::drawText(QPainter& painter, int x, int y, const QString& text, int count) const {
    if (!hasFont_) {
        return;
    }
    const QString shown = text.left(std::clamp<qsizetype>(count, 0, text.size()));
    const QFontMetrics metrics(font_);
    const int left = x + margin_.left;
    const int top = y + margin_.top;
    painter.save();
    if (bgcolor_ != -1) {
        const int cell = cellHeight_ > 0 ? cellHeight_ : metrics.height();
        painter.fillRect(left, top, metrics.horizontalAdvance(shown), cell, skinColor(bgcolor_));
    }
    painter.setFont(font_);
    painter.setPen(skinColor(color_));
    painter.drawText(QPoint(left, top + metrics.ascent()), shown);
    painter.restore();
}
