#pragma once

#include "browser/card_view.h"

#include <QWidget>

class PhoneConfig;

// The card screen on the phone picture: a thin widget that paints its card view and passes
// mouse presses on to the phone window.
class ZmCardWindow : public QWidget {
    Q_OBJECT
public:
    // Sized from the device's card.frame.
    explicit ZmCardWindow(const PhoneConfig& config, QWidget* parent = nullptr);

    CardView& view() { return view_; }
    const CardView& view() const { return view_; }
    // The zoom of the phone around it: the screen is drawn as laid out, then scaled.
    void setScale(qreal scale);

signals:
    // A left or right press, in the parent's coordinates.
    void pressed(QPoint position, Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    CardView view_;
    qreal scale_ = 1.0;
};
