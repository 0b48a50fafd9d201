#include "phone/xhtml_page_child.h"

#include "xhtml_browser/xhtml_view.h"

XhtmlPageChild::XhtmlPageChild(XhtmlView& view) : view_(view) {
    position_ = view.frame().topLeft();
    size_ = view.frame().size();
}

void XhtmlPageChild::paint(QPainter& painter) const {
    view_.paint(painter);
}

QString XhtmlPageChild::openAction() const {
    return view_.openAction();
}

QString XhtmlPageChild::closeAction() const {
    return view_.closeAction();
}

void XhtmlPageChild::onChar(int code, bool fromKeyboard) {
    view_.onChar(code, fromKeyboard);
}

void XhtmlPageChild::onKey(int code) {
    view_.onKey(code);
}

void XhtmlPageChild::onKeyReleased() {
    view_.onKeyReleased();
}

void XhtmlPageChild::execute(const ActionCommand& command) {
    view_.execute(command);
}

void XhtmlPageChild::onTick() {
    view_.onTick();
}
