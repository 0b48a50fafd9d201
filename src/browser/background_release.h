#pragma once

#include <QThread>
#include <QThreadPool>

#include <memory>
#include <utility>

// Hands what a card leaves behind (rows, items, pictures) to a worker that runs only when a
// processor would otherwise idle, so that leaving a card costs the user-interface thread little
// whatever its size: a worker of merely low priority still takes a shared processor, and the
// allocator with it, from the card being entered. What is handed over must no longer be used;
// the pictures and texts in it may still be shared with the program, whose reference counts are
// atomic.
template <typename T>
void releaseInBackground(T&& leftBehind) {
    auto held = std::make_shared<std::decay_t<T>>(std::forward<T>(leftBehind));
    QThreadPool::globalInstance()->start([held = std::move(held)]() mutable {
        QThread* thread = QThread::currentThread();
        const QThread::Priority previous = thread->priority();
        thread->setPriority(QThread::IdlePriority);
        held.reset();
        // The pool's next task runs at the priority the pool gave.
        thread->setPriority(previous == QThread::InheritPriority ? QThread::NormalPriority
                                                                 : previous);
    });
}
