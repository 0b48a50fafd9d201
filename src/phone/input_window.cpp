#include "phone/input_window.h"

#include "browser/input_field.h"
#include "config/phone_config.h"
#include "config/skin_paint.h"
#include "phone/zm_phone.h"

#include <QPainter>

InputWindow::InputWindow(const PhoneConfig& config, ZmPhone& phone)
    : phone_(phone),
      title_(config, ":input.window"),
      configuredTitle_(title_.titleText()),
      defaultTitle_(config, ":input.window/default") {
    const ConfigStore& store = config.store();
    const PositionRecord frame = store.readPosition(":input.window.frame");
    position_ = QPoint(frame.x, frame.y);
    size_ = QSize(frame.width, frame.height);
    border_ = store.readLine(":input.window.border");
    bgcolor_ = store.getStyledInt(":input.window:bgcolor");
    if (const QImage* picture =
            config.findImage(store.getStyledString(":input.window.background"))) {
        background_ = *picture;
    }
    fieldPosition_ = QPoint(store.getInt("input.field.pos.x"), store.getInt("input.field.pos.y"));
    title_.setWidth(frame.width);
    defaultTitle_.setWidth(frame.width);
    openAction_ = store.getStyledString(":input.window.onopen");
    closeAction_ = store.getStyledString(":input.window.onclose");
    clickAction_ = store.getStyledString(":input.window.onclick");
}

void InputWindow::bind(std::shared_ptr<InputField> field) {
    field_ = std::move(field);
    // The page's own words for what to type, as handsets head their editors with them.
    title_.setTitleText(field_ && !field_->title.isEmpty() ? field_->title : configuredTitle_);
    typing_.stop();
    if (field_)
        field_->startEditing();
}

void InputWindow::paint(QPainter& painter) const {
    paintBox(painter, 0, 0, size_.width(), size_.height(), border_.line, border_.color,
             border_.bcolor, bgcolor_);
    if (!background_.isNull())
        painter.drawImage(0, 0, background_);
    (title_.titleText().isEmpty() ? defaultTitle_ : title_).drawTitle(painter);
    if (field_)
        field_->paint(painter, fieldPosition_.x(), fieldPosition_.y());
}

void InputWindow::onKey(int code) {
    if (!field_)
        return;
    typing_.pressKey(*field_, code);
    invalidate();
}

void InputWindow::onChar(int code, bool fromKeyboard) {
    if (!field_)
        return;
    typing_.typeChar(*field_, code, fromKeyboard, phone_.settings().keyDelay,
                     [this](int a, int b) { return phone_.sameKey(a, b); });
    invalidate();
}

void InputWindow::execute(const ActionCommand& command) {
    if (command.id == action::kUpdate && field_)
        field_->value = field_->editBuffer;
}

void InputWindow::onTick() {
    if (typing_.tick(field_.get()))
        invalidate();
}

void InputWindow::onClosed() {
    typing_.stop();
    if (!field_)
        return;
    field_->editBuffer = field_->value;
    field_->active = false;
    field_->commitPending();
    const std::shared_ptr<InputField> field = std::move(field_);
    phone_.inputWindowClosed(*field);
}
