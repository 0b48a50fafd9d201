#include "browser/zm_card_window.h"

#include "config/phone_config.h"
#include "config/phone_settings.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

QSize screenSize(const PhoneConfig& config) {
    const PositionRecord screen = readPhoneSettings(config).screen;
    return QSize(std::max(1, screen.width), std::max(1, screen.height));
}

}  // namespace

ZmCardWindow::ZmCardWindow(const PhoneConfig& config, QWidget* parent)
    : QWidget(parent), view_(config, screenSize(config)) {
    setFixedSize(view_.screenSize());
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
    view_.setRepaintHandler([this](const QRect& area) { update(area); });
}

void ZmCardWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    view_.paint(painter, event->rect());
}

void ZmCardWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        emit pressed(event->position().toPoint() + pos(), event->button());
    }
}
