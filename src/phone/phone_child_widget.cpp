#include "phone/phone_child_widget.h"

#include "images/scaled_painting.h"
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
    paintScaled(painter, child_.size(), scale_,
                [this](QPainter& natural) { child_.paint(natural); });
}

void PhoneChildWidget::mousePressEvent(QMouseEvent* event) {
    emit pressed(event->position().toPoint() + pos(), event->button());
}
