#include "phone/phone_child_widget.h"

#include "phone/phone_child.h"

#include <QMouseEvent>
#include <QPainter>

PhoneChildWidget::PhoneChildWidget(PhoneChild& child, QWidget* phone)
    : QWidget(phone), child_(child) {
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
    child_.setSurface(this);
}

PhoneChildWidget::~PhoneChildWidget() {
    if (child_.surface() == this)
        child_.setSurface(nullptr);
}

void PhoneChildWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    child_.paint(painter);
}

void PhoneChildWidget::mousePressEvent(QMouseEvent* event) {
    emit pressed(event->position().toPoint() + pos(), event->button());
}
