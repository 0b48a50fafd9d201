#pragma once

#include <QWidget>

class PhoneChild;

// Hosts one shown phone child over the phone window: paints it and hands presses on it to the
// phone as presses on the picture beneath.
class PhoneChildWidget : public QWidget {
    Q_OBJECT

public:
    PhoneChildWidget(PhoneChild& child, QWidget* phone);
    ~PhoneChildWidget() override;

    // The phone's zoom: the child paints at its own size, then scaled.
    void setScale(qreal scale) { scale_ = scale; }

signals:
    // position is in the phone window's coordinates.
    void pressed(QPoint position, Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    PhoneChild& child_;
    qreal scale_ = 1.0;
};
