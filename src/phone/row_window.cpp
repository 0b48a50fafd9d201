#include "phone/row_window.h"

#include "config/config_store.h"
#include "config/phone_config.h"
#include "config/skin_paint.h"
#include "core/key_codes.h"
#include "phone/zm_phone.h"

#include <QPainter>

#include <algorithm>

RowWindow::RowWindow(const PhoneConfig& config, ZmPhone& phone)
    : phone_(phone), title_(config, ":table.row"), defaultTitle_(config, ":table.row/default") {
    const ConfigStore& store = config.store();
    const PositionRecord frame = store.readPosition(":table.row.frame");
    position_ = QPoint(frame.x, frame.y);
    size_ = QSize(std::max(0, frame.width), std::max(0, frame.height));
    border_ = store.readLine(":table.row.border");
    bgcolor_ = store.getStyledInt(":table.row:bgcolor");
    if (const QImage* picture = config.findImage(store.getStyledString(":table.row.trailer"))) {
        trailer_ = *picture;
    }
    title_.setWidth(size_.width());
    defaultTitle_.setWidth(size_.width());
    scrollBar_ = ScrollBarRecord(ScrollBarRecord::Orientation::Vertical, store, ":table.row");
    scrollBar_.setBackground(store.getStyledInt(":table:row:bgcolor"));
    barPosition_ = scrollBar_.area().topLeft();
    step_ = store.getStyledInt(":table.row:vscroll.maxstep");
    openAction_ = store.getStyledString(":table.row:onopen");
    closeAction_ = store.getStyledString(":table.row:onclose");
}

void RowWindow::bind(RowLayout layout, const QString& title) {
    layout_ = std::move(layout);
    focused_ = 0;
    scroll_ = 0;
    titled_ = !title.isEmpty();
    title_.setTitleText(title);
    const int line = std::max(0, border_.line);
    const int thickness = scrollBar_.thickness();
    const TitleRecord& drawn = drawnTitle();
    topInset_ = (drawn.type() == TitleRecord::Type::Header ? drawn.height() : 0) + line;
    leftInset_ = (barPosition_.x() != 0 ? 0 : thickness) + line;
    innerWidth_ = std::max(1, size_.width() - 2 * line - thickness);
    innerHeight_ = std::max(0, size_.height() - topInset_ - line);
    scrollBar_.setLength(innerHeight_);
    scrollBar_.place(barPosition_.x(), topInset_ + barPosition_.y());
    relayout();
}

void RowWindow::relayout() {
    content_ = layout_ ? layout_(innerWidth_, focused_) : RowWindowContent{};
    const int cells = int(content_.cells.size());
    total_ = 0;
    for (int height : content_.heights) {
        total_ += height;
    }
    total_ += trailer_.height() * std::max(0, cells - 1);
    scrollBar_.setRange(0, cells > 0 ? std::max(0, total_ - innerHeight_) : 0, scroll_);
    scrollBar_.setPage(std::max(1, innerHeight_));
    invalidate();
}

int RowWindow::cellTop(int cell) const {
    int top = 0;
    for (int c = 0; c < cell && c < int(content_.heights.size()); ++c) {
        top += content_.heights[size_t(c)] + trailer_.height();
    }
    return top;
}

bool RowWindow::isVisible(int focusable) const {
    if (focusable < 0 || focusable >= focusableCount()) {
        return false;
    }
    const RowFocusable& f = content_.focusables[size_t(focusable)];
    const int top = cellTop(f.cell) + f.top;
    return top >= scroll_ && top < scroll_ + innerHeight_;
}

QString RowWindow::selectAction() const {
    return isVisible(focused_) ? content_.focusables[size_t(focused_)].onSelect : QString();
}

QString RowWindow::clickAction() const {
    return isVisible(focused_) ? content_.focusables[size_t(focused_)].onClick : QString();
}

void RowWindow::onClosed() {
    const QString unselect =
        isVisible(focused_) ? content_.focusables[size_t(focused_)].onUnselect : QString();
    // The rows refer to the card's fonts and the row to its deck: neither outlives the card.
    layout_ = nullptr;
    content_ = RowWindowContent{};
    phone_.runActions(unselect);
}

void RowWindow::onKey(int code) {
    if (code == keycode::kUp) {
        moveFocus(-1);
    } else if (code == keycode::kDown) {
        moveFocus(1);
    }
}

void RowWindow::moveFocus(int step) {
    const int next = focused_ + step;
    if (next >= 0 && next < focusableCount() && isVisible(next)) {
        if (isVisible(focused_)) {
            phone_.runActions(content_.focusables[size_t(focused_)].onUnselect);
        }
        focused_ = next;
        relayout();
        phone_.runActions(selectAction());
        return;
    }
    const bool wasVisible = isVisible(focused_);
    if (step < 0) {
        scrollBy(-std::min(step_, scroll_));
    } else if (total_ >= innerHeight_) {
        scrollBy(std::min(step_, total_ - innerHeight_ - scroll_));
    }
    if (wasVisible && !isVisible(focused_)) {
        phone_.runActions(content_.focusables[size_t(focused_)].onUnselect);
    }
}

void RowWindow::scrollBy(int pixels) {
    if (pixels == 0) {
        return;
    }
    scroll_ = std::max(0, scroll_ + pixels);
    scrollBar_.setPosition(scroll_);
    invalidate();
}

void RowWindow::paint(QPainter& painter) const {
    paintBox(painter, 0, 0, size_.width(), size_.height(), border_.line, border_.color,
             border_.bcolor, bgcolor_);
    drawnTitle().drawTitle(painter);
    scrollBar_.paint(painter);
    const QRect inner(leftInset_, topInset_, innerWidth_, innerHeight_);
    painter.save();
    painter.setClipRect(inner);
    int y = topInset_ - scroll_;
    for (size_t c = 0; c < content_.cells.size(); ++c) {
        if (y >= inner.bottom() + 1) {
            break;
        }
        const int height = content_.heights[c];
        if (y + height > inner.top()) {
            int rowY = y;
            for (const CardLine& row : content_.cells[c]) {
                if (rowY + row.height > inner.top() && rowY <= inner.bottom()) {
                    const QImage picture = row.paintPicture(0, innerWidth_);
                    painter.drawImage(leftInset_, rowY, picture, 0, 0, innerWidth_, row.height);
                }
                rowY += row.height;
            }
        }
        y += height;
        if (c + 1 < content_.cells.size() && !trailer_.isNull()) {
            painter.drawImage(leftInset_, y, trailer_);
            y += trailer_.height();
        }
    }
    if (y <= inner.bottom()) {
        painter.fillRect(QRect(leftInset_, y, innerWidth_, inner.bottom() + 1 - y),
                         skinColor(bgcolor_));
    }
    painter.restore();
}
