#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <functional>
#include <utility>
#include <vector>

class QMdiArea;
class QMdiSubWindow;

// Keeps the frame's child windows arranged (the phone at the top left, the open views in a
// column beside it) for as long as the reader has not placed one by hand: after Arrange and at
// a first start, the children follow the client area's size and the opening and closing of
// views. A child moved or resized by hand ends that, and the reader's placement stays.
class ChildWindowLayout : public QObject {
    Q_OBJECT

public:
    // What is arranged: the phone's window with the size that shows its whole skin, and the
    // open views' windows in column order.
    struct Children {
        QMdiSubWindow* phone = nullptr;
        QSize phoneSize;
        std::vector<QMdiSubWindow*> views;
    };

    ChildWindowLayout(QMdiArea& area, std::function<Children()> children, QObject* parent);

    // Arranges the children now and keeps them arranged from now on.
    void arrange();
    // Arranges again while following, unless a child was placed by hand since.
    void reflow();
    // reflow() once the events being handled (a view closing, a device switch) have settled.
    void scheduleReflow();
    // Whether the children are still where the layout put them.
    bool isFollowing() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMdiArea& area_;
    std::function<Children()> children_;
    bool following_ = false;
    bool reflowPending_ = false;
    // Each child's geometry as the layout left it.
    std::vector<std::pair<QPointer<QMdiSubWindow>, QRect>> given_;
};
