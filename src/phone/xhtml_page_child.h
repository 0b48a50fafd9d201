#pragma once

#include "phone/phone_child.h"

class XhtmlView;

// The XHTML view as the phone stacks it: the page view at the bottom of the child stack, at
// :wnd.frame, taking the keys, characters, ticks and commands while nothing is open over it.
class XhtmlPageChild : public PhoneChild {
public:
    // The view must outlive the child.
    explicit XhtmlPageChild(XhtmlView& view);

    void paint(QPainter& painter) const override;
    QString openAction() const override;
    QString closeAction() const override;
    void onChar(int code, bool fromKeyboard) override;
    void onKey(int code) override;
    void onKeyReleased() override;
    void execute(const ActionCommand& command) override;
    void onTick() override;
    bool isPageView() const override { return true; }

    // Asks the hosting widget for a repaint.
    void update() const { invalidate(); }

private:
    XhtmlView& view_;
};
