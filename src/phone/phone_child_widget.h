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

signals:
    // position is in the phone window's coordinates.
    void pressed(QPoint position, Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    PhoneChild& child_;
};
