#include "app/child_window_layout.h"

#include "app/main_window_layout.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTimer>

ChildWindowLayout::ChildWindowLayout(QMdiArea& area, std::function<Children()> children,
                                     QObject* parent)
    : QObject(parent), area_(area), children_(std::move(children)) {
    area_.viewport()->installEventFilter(this);
}

void ChildWindowLayout::arrange() {
    const Children children = children_();
    QMdiSubWindow* previous = area_.currentSubWindow();
    std::vector<QMdiSubWindow*> windows = children.views;
    QSize phoneSize;
    if (children.phone != nullptr) {
        phoneSize = children.phoneSize;
        windows.insert(windows.begin(), children.phone);
    }
    for (QMdiSubWindow* window : windows) {
        window->showNormal();
    }
    const ArrangedChildren arranged =
        arrangeChildren(area_.viewport()->size(), phoneSize, int(children.views.size()),
                        area_.style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    if (children.phone != nullptr) {
        children.phone->setGeometry(arranged.phone);
    }
    for (std::size_t i = 0; i < children.views.size(); ++i) {
        children.views[i]->setGeometry(arranged.views[i]);
    }
    given_.clear();
    for (QMdiSubWindow* window : windows) {
        given_.emplace_back(window, window->geometry());
    }
    following_ = true;
    if (previous != nullptr) {
        area_.setActiveSubWindow(previous);
    }
}

bool ChildWindowLayout::isFollowing() const {
    if (!following_) {
        return false;
    }
    for (const auto& [window, geometry] : given_) {
        if (window && !window->isHidden() && window->geometry() != geometry) {
            return false;
        }
    }
    return true;
}

void ChildWindowLayout::reflow() {
    reflowPending_ = false;
    following_ = isFollowing();
    if (following_) {
        arrange();
    }
}

void ChildWindowLayout::scheduleReflow() {
    if (!reflowPending_) {
        reflowPending_ = true;
        QTimer::singleShot(0, this, &ChildWindowLayout::reflow);
    }
}

bool ChildWindowLayout::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == area_.viewport()) {
        reflow();
    }
    return QObject::eventFilter(watched, event);
}
