/*
 * Wraps a CardView in a fixed-size widget. At scale 1 the view paints the damaged area straight
 * onto the widget; at other zooms the whole screen is painted at its natural size through
 * paintScaled. Repaint requests and mouse presses are translated between the two coordinate
 * spaces.
 */
#include "browser/zm_card_window.h"

#include "config/phone_config.h"
#include "config/phone_settings.h"
#include "images/scaled_painting.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

QSize screenSize(const PhoneConfig& config) {
    const PositionRecord screen = readPhoneSettings(config).screen;
    // Each side is at least 1, so a missing or zero screen setting still gives a widget size.
    return QSize(std::max(1, screen.width), std::max(1, screen.height));
}

}  // namespace

ZmCardWindow::ZmCardWindow(const PhoneConfig& config, QWidget* parent)
    : QWidget(parent), view_(config, screenSize(config)) {
    setFixedSize(view_.screenSize());
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
    // The view reports areas in unscaled coordinates; scaling them first makes update cover the
    // matching widget region.
    view_.setRepaintHandler([this](const QRect& area) { update(scaledRect(area, scale_)); });
}

void ZmCardWindow::setScale(qreal scale) {
    scale_ = scale;
    setFixedSize(scaledRect(QRect(QPoint(0, 0), view_.screenSize()), scale_).size());
    update();
}

void ZmCardWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (qFuzzyCompare(scale_, 1.0)) {
        view_.paint(painter, event->rect());
        return;
    }
    // When scaled, the damaged rectangle is ignored and the whole screen is repainted.
    const QRect whole(QPoint(0, 0), view_.screenSize());
    paintScaled(painter, whole.size(), scale_,
                [this, &whole](QPainter& natural) { view_.paint(natural, whole); });
}

void ZmCardWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        // Adding pos() maps the widget-local point into the parent's coordinates.
        emit pressed(event->position().toPoint() + pos(), event->button());
    }
}
