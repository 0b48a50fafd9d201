#pragma once

#include "config/phone_settings.h"

#include <QBasicTimer>
#include <QImage>
#include <QWidget>

#include <functional>

class QMdiArea;
class QMdiSubWindow;
class Session;

// The phone window (id 30108): the current device's picture, centred, with the screen at
// card.frame where the card window sits.
class ZmPhone : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWindowId = 30108;

    explicit ZmPhone(Session& session, QWidget* parent = nullptr);

    // Shows the phone as a child window of the frame at its phone.rect placement.
    QMdiSubWindow* open(QMdiArea& area);
    // Reads the device's picture and phone-level keys again (after a device switch).
    bool applyPhoneConfig();
    // Stores the window's placement under phone.rect.
    void storePlacement();

    // The widget on the screen area (the card window); the phone takes ownership.
    void setScreenWidget(QWidget* screen);
    QWidget* screenWidget() const { return screen_; }
    const PhoneSettings& settings() const { return settings_; }
    // The skin with the screen's current content, as the user sees it.
    QImage renderPicture();
    // Called on every tick of the phone's 100 ms timer, which runs while the window is shown.
    void setTickHandler(std::function<void()> handler) { tickHandler_ = std::move(handler); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QPoint pictureOffset() const;
    void placeScreen();

    Session& session_;
    PhoneSettings settings_;
    QImage picture_;
    QWidget* screen_ = nullptr;
    QBasicTimer timer_;
    std::function<void()> tickHandler_;
};
