#pragma once

#include <QThread>
#include <QThreadPool>

#include <memory>
#include <utility>

// Hands what a card leaves behind (rows, items, pictures) to a worker of the lowest priority to
// free, so that leaving a card costs the user-interface thread little whatever its size. What
// is handed over must no longer be used; the pictures and texts in it may still be shared with
// the program, whose reference counts are atomic.
template <typename T>
void releaseInBackground(T&& leftBehind) {
    auto held = std::make_shared<std::decay_t<T>>(std::forward<T>(leftBehind));
    QThreadPool::globalInstance()->start([held = std::move(held)]() mutable {
        QThread::currentThread()->setPriority(QThread::LowestPriority);
        held.reset();
    });
}
