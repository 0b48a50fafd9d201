#pragma once

#include "browser/multi_tap_typing.h"
#include "browser/title_record.h"
#include "config/style_values.h"
#include "phone/phone_child.h"

#include <QImage>
#include <QPoint>

#include <memory>

class InputField;
class PhoneConfig;
class ZmPhone;

// The phone's text input window (:input.window): a field of the page edited over the screen,
// with the keypad's multi-tap. Lives as long as the phone window and is bound to a field on
// each opening.
class InputWindow : public PhoneChild {
public:
    InputWindow(const PhoneConfig& config, ZmPhone& phone);

    // The field the window edits from now on; it starts editing.
    void bind(std::shared_ptr<InputField> field);
    const InputField* field() const { return field_.get(); }
    // The text of the title drawn, empty when the default title is.
    const QString& titleText() const { return title_.titleText(); }

    void paint(QPainter& painter) const override;
    void onKey(int code) override;
    void onChar(int code, bool fromKeyboard) override;
    // update commits the typed text to the field.
    void execute(const ActionCommand& command) override;
    void onTick() override;
    // What was not committed is dropped; the page shows the field's value.
    void onClosed() override;

private:
    ZmPhone& phone_;
    LineRecord border_;
    int bgcolor_ = 0;
    QImage background_;
    QPoint fieldPosition_;
    TitleRecord title_;
    QString configuredTitle_;  // the skin's own text of title_, drawn when the field has none
    TitleRecord defaultTitle_;
    std::shared_ptr<InputField> field_;
    MultiTapTyping typing_;
};
