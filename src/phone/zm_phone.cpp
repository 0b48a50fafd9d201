#include "phone/zm_phone.h"

#include "app/frame_events.h"
#include "app/session.h"
#include "config/config_store.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QResizeEvent>
#include <QTimerEvent>

ZmPhone::ZmPhone(Session& session, QWidget* parent) : QWidget(parent), session_(session) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    applyPhoneConfig();
}

bool ZmPhone::applyPhoneConfig() {
    settings_ = readPhoneSettings(session_.phone());
    picture_ = loadPhonePicture(settings_.imagePath).value_or(QImage());
    setWindowTitle(settings_.name);
    setMinimumSize(picture_.size());
    placeScreen();
    update();
    return !picture_.isNull();
}

QMdiSubWindow* ZmPhone::open(QMdiArea& area) {
    QMdiSubWindow* window =
        area.addSubWindow(this, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                    Qt::WindowCloseButtonHint);
    window->setWindowTitle(settings_.name);
    const ConfigStore& config = session_.config();
    const QSize frame = window->size() - size();
    QRect placement(config.getInt("phone.rect.x"), config.getInt("phone.rect.y"),
                    config.getInt("phone.rect.width"), config.getInt("phone.rect.height"));
    // Never smaller than the picture: a phone cut in half helps nobody.
    placement.setSize(placement.size().expandedTo(picture_.size() + frame));
    window->setGeometry(placement);
    window->show();
    return window;
}

void ZmPhone::storePlacement() {
    const QWidget* window = parentWidget() ? parentWidget() : this;
    const QRect placement = window->geometry();
    ConfigStore& config = session_.config();
    config.setInt("phone.rect.x", placement.x());
    config.setInt("phone.rect.y", placement.y());
    config.setInt("phone.rect.width", placement.width());
    config.setInt("phone.rect.height", placement.height());
}

void ZmPhone::setScreenWidget(QWidget* screen) {
    if (screen_ == screen)
        return;
    delete screen_;
    screen_ = screen;
    if (screen_) {
        screen_->setParent(this);
        screen_->show();
    }
    placeScreen();
}

QImage ZmPhone::renderPicture() {
    QImage image = picture_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (screen_ && !image.isNull()) {
        QPainter painter(&image);
        screen_->render(&painter, QPoint(settings_.screen.x, settings_.screen.y));
    }
    return image;
}

QSize ZmPhone::sizeHint() const {
    return picture_.isNull() ? QSize(200, 300) : picture_.size();
}

QPoint ZmPhone::pictureOffset() const {
    // Centred; a window lower than the picture keeps the top in view, a narrower one keeps the
    // picture centred.
    return QPoint((width() - picture_.width()) / 2,
                  std::max(0, (height() - picture_.height()) / 2));
}

void ZmPhone::placeScreen() {
    if (!screen_)
        return;
    const QPoint offset = pictureOffset();
    screen_->setGeometry(offset.x() + settings_.screen.x, offset.y() + settings_.screen.y,
                         settings_.screen.width, settings_.screen.height);
}

void ZmPhone::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(pictureOffset(), picture_);
}

void ZmPhone::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeScreen();
}

void ZmPhone::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    timer_.start(100, this);
}

void ZmPhone::hideEvent(QHideEvent* event) {
    timer_.stop();
    QWidget::hideEvent(event);
}

void ZmPhone::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timer_.timerId())
        return QWidget::timerEvent(event);
    if (tickHandler_)
        tickHandler_();
}
