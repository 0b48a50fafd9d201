#include "phone/menu_window.h"

#include "config/phone_config.h"
#include "config/skin_paint.h"

#include <QPainter>

#include <algorithm>

namespace {

QImage namedPicture(const PhoneConfig& config, const QByteArray& key) {
    const QImage* picture = config.findImage(config.store().getStyledString(key));
    return picture ? *picture : QImage();
}

}  // namespace

MenuWindow::MenuWindow(const PhoneConfig& config, const QByteArray& prefix)
    : MenuWindow(config, prefix, Items::FromConfiguration) {}

MenuWindow::MenuWindow(const PhoneConfig& config, const QByteArray& prefix, Items items) {
    const ConfigStore& store = config.store();
    name_ = store.getStyledString(prefix + ".name");
    frame_ = store.readPosition(prefix + ".frame");
    position_ = QPoint(frame_.x, frame_.y);
    border_ = store.readLine(prefix + ".border");
    bgcolor_ = store.getStyledInt(prefix + ":bgcolor");
    align_ = store.getStyledInt(prefix + ".align");
    title_ = TitleRecord(config, prefix);
    defaultTitle_ = TitleRecord(config, prefix + "/default");
    title_.setWidth(frame_.width);
    defaultTitle_.setWidth(frame_.width);
    ownTitle_ = !title_.titleText().isEmpty();
    scrollBar_ = ScrollBarRecord(ScrollBarRecord::Orientation::Vertical, store, prefix);
    scrollBar_.setBackground(bgcolor_);
    barPosition_ = scrollBar_.area().topLeft();
    mode_ = store.getStyledInt(prefix + ".mode");
    iconWidth_ = store.getStyledInt(prefix + ".icon.width");
    iconHeight_ = store.getStyledInt(prefix + ".icon.height");
    font_ = FontRecord(store, prefix);
    selectedFont_ = FontRecord(store, prefix + "/selected", &font_);
    separator_ = namedPicture(config, prefix + ".separator");
    openAction_ = store.getStyledString(prefix + ".onopen");
    closeAction_ = store.getStyledString(prefix + ".onclose");
    for (int index = 0; items == Items::FromConfiguration; ++index) {
        const QByteArray number = QByteArray::number(index);
        MenuItem item;
        item.text = store.getStyledString(prefix + ".item." + number + ".text");
        if (item.text.isEmpty())
            break;
        const QByteArray itemPrefix = prefix + ":item/" + number;
        item.action = store.getStyledString(itemPrefix + ".action");
        item.icon = namedPicture(config, itemPrefix + ".icon");
        item.selectedIcon = namedPicture(config, itemPrefix + "/selected.icon");
        contentWidth_ = std::max(contentWidth_, widthOf(item));
        items_.push_back(std::move(item));
    }
    layout();
}

int MenuWindow::widthOf(const MenuItem& item) const {
    return font_.textWidth(item.text, int(item.text.size())) + iconWidth_;
}

void MenuWindow::insertItem(int index, MenuItem item) {
    // The widest item is kept up to date rather than measured again: a deck may add thousands
    // of items, one action each.
    contentWidth_ = std::max(contentWidth_, widthOf(item));
    if (index >= 0 && index < itemCount() - 1) {
        items_.insert(items_.begin() + index, std::move(item));
    } else {
        items_.push_back(std::move(item));
    }
    layout();
    invalidate();
}

void MenuWindow::deleteItem(int index) {
    if (index < 0 || index >= itemCount())
        return;
    const bool widest = widthOf(items_[size_t(index)]) >= contentWidth_;
    items_.erase(items_.begin() + index);
    if (widest) {
        contentWidth_ = 0;
        for (const MenuItem& item : items_)
            contentWidth_ = std::max(contentWidth_, widthOf(item));
    }
    if (selected_ >= itemCount())
        --selected_;
    layout();
    invalidate();
}

void MenuWindow::selectItem(int index) {
    selected_ = index;
    if (index >= 0 && index < itemCount()) {
        if (index < first_) {
            first_ = index;
        } else if (visible_ > 0 && index >= first_ + visible_) {
            first_ = index - visible_ + 1;
        }
    }
    layout();
    invalidate();
}

void MenuWindow::setItems(std::vector<MenuItem> items) {
    items_ = std::move(items);
    contentWidth_ = 0;
    for (const MenuItem& item : items_)
        contentWidth_ = std::max(contentWidth_, widthOf(item));
    if (selected_ >= itemCount())
        selected_ = 0;
    if (first_ >= itemCount())
        first_ = 0;
    layout();
    invalidate();
}

void MenuWindow::setItemIcons(int index, const QImage& icon, const QImage& selectedIcon) {
    if (index < 0 || index >= itemCount())
        return;
    items_[size_t(index)].icon = icon;
    items_[size_t(index)].selectedIcon = selectedIcon;
    invalidate();
}

void MenuWindow::setTitleText(const QString& text) {
    title_.setTitleText(text);
    ownTitle_ = !text.isEmpty();
    layout();
}

void MenuWindow::place(const QRect& area, QPoint at) {
    if (!(mode_ & kPlaceAtPoint))
        return;
    origin_ = QPoint(std::max(0, std::min(at.x(), area.width() - size_.width())),
                     std::max(0, std::min(at.y(), area.height() - size_.height())));
    position_ = area.topLeft() + QPoint(frame_.x, frame_.y) + origin_;
}

void MenuWindow::layout() {
    const int line = border_.line;
    const TitleRecord& title = drawnTitle();
    topInset_ = title.type() == TitleRecord::Type::Header ? title.height() : line;
    const int thickness = scrollBar_.thickness();
    leftInset_ = barPosition_.x() != 0 ? line : thickness + line;

    const int contentWidth = contentWidth_;
    const int fullInner = frame_.width - 2 * line - thickness;
    const int width = (mode_ & kFitWidth) && contentWidth < fullInner
                          ? contentWidth + 2 * line + thickness
                          : frame_.width;
    innerWidth_ = width - 2 * line - thickness;

    rowHeight_ = std::max(iconHeight_, font_.height());
    const int contentHeight = rowHeight_ * itemCount();
    const int height = (mode_ & kFitHeight) && contentHeight < frame_.height - topInset_ - line
                           ? line + topInset_ + contentHeight
                           : frame_.height;
    innerHeight_ = height - line - topInset_;
    size_ = QSize(width, height);

    scrollBar_.setLength(innerHeight_ - line);
    scrollBar_.place(barPosition_.x(), topInset_ + barPosition_.y());
    visible_ = rowHeight_ > 0 ? innerHeight_ / rowHeight_ : 0;
    updateScrollBar();
}

void MenuWindow::updateScrollBar() {
    if (mode_ & kCircular) {
        scrollBar_.setRange(0, itemCount(), std::max(0, selected_));
    } else {
        scrollBar_.setRange(0, std::max(0, itemCount() - visible_), first_);
    }
    scrollBar_.setPage(std::max(1, visible_));
}

QString MenuWindow::clickAction() const {
    return selected_ >= 0 && selected_ < itemCount() ? items_[size_t(selected_)].action : QString();
}

void MenuWindow::onKey(int code) {
    if (items_.empty())
        return;
    if (code == 1) {
        moveUp();
    } else if (code == 2) {
        moveDown();
    } else {
        return;
    }
    updateScrollBar();
    invalidate();
}

void MenuWindow::moveUp() {
    const int count = itemCount();
    if (selected_ > 0) {
        --selected_;
    } else if (mode_ & kWrap) {
        selected_ = count - 1;
        if (mode_ & kCircular) {
            first_ = count <= visible_ ? 0 : count - 1;
        } else {
            first_ = std::max(0, count - visible_ + 1);
        }
    }
    if (selected_ == first_ - 1) {
        --first_;
        if (first_ == -1)
            first_ = count;
    }
}

void MenuWindow::moveDown() {
    const int count = itemCount();
    if (selected_ < count - 1) {
        ++selected_;
    } else if (mode_ & kWrap) {
        selected_ = 0;
        first_ = 0;
        if ((mode_ & kCircular) && visible_ < count)
            first_ = count - visible_ + 2;
    }
    const bool belowView = selected_ - first_ == visible_;
    const bool circledBelow =
        (mode_ & kCircular) && selected_ < first_ && visible_ == selected_ + count - first_ + 1;
    if (belowView || circledBelow)
        first_ = first_ == count ? 0 : first_ + 1;
}

void MenuWindow::paint(QPainter& painter) const {
    paintBox(painter, 0, 0, size_.width(), size_.height(), border_.line, border_.color,
             border_.bcolor, bgcolor_);
    drawnTitle().drawTitle(painter);
    scrollBar_.paint(painter);
    painter.save();
    painter.setClipRect(leftInset_, topInset_, innerWidth_, innerHeight_);
    const int count = itemCount();
    const int bottom = topInset_ + innerHeight_;
    int y = topInset_;
    // Rows run from first down; wrapping menus show a separator after the last item and
    // circular ones go on with the first item after it.
    for (int n = first_; y < bottom && rowHeight_ > 0; ++n) {
        int index = n;
        if (n >= count) {
            if (!(mode_ & kWrap))
                break;
            if (n == count) {
                if (!separator_.isNull())
                    painter.drawImage(leftInset_, y, separator_);
                y += separator_.height();
                continue;
            }
            index = n - count - 1;
            if (!(mode_ & kCircular) || index >= first_ || index >= count)
                break;
        }
        paintRow(painter, index, y);
        y += rowHeight_;
    }
    painter.restore();
}

void MenuWindow::paintRow(QPainter& painter, int index, int y) const {
    const bool selected = index == selected_;
    const FontRecord& font = selected ? selectedFont_ : font_;
    const MenuItem& item = items_[size_t(index)];
    if (selected && !(mode_ & kNoSelectionBar))
        painter.fillRect(leftInset_, y, innerWidth_, rowHeight_, skinColor(font.bgcolor()));
    const QImage& icon = selected ? item.selectedIcon : item.icon;
    int iconY = y;
    int textY = y;
    if (font.height() < iconHeight_) {
        textY = alignV(y, y + rowHeight_, font.height(), align_);
    } else {
        iconY = alignV(y, y + rowHeight_, iconHeight_, align_);
    }
    if (!icon.isNull())
        painter.drawImage(leftInset_, iconY, icon);
    const int count = int(item.text.size());
    const int textX = alignH(leftInset_ + iconWidth_, leftInset_ + innerWidth_,
                             font.textWidth(item.text, count), align_);
    font.drawText(painter, textX, textY, item.text, count);
}
