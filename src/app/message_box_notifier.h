#pragma once

#include "core/notice.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <deque>
#include <functional>

// Shows notices and questions as message boxes. Notices and later questions wait in a queue
// that is emptied from the event loop, so a box's own event loop never runs in the middle of
// the work that raised it.
class MessageBoxNotifier : public Notifier {
public:
    void show(const Notice& notice, QWidget* owner) override;
    Answer ask(const Question& question, QWidget* owner) override;
    void askLater(const Question& question, QWidget* owner,
                  std::function<void(const Answer&)> onAnswer) override;
    void flush() override;

private:
    struct Pending {
        Question question;  // a notice is a question without answers
        QPointer<QWidget> owner;
        std::function<void(const Answer&)> onAnswer;
    };

    void enqueue(Pending pending);
    void showPending();

    std::deque<Pending> pending_;
    // Receives the call that empties the queue; going with the notifier, it takes the call along.
    QObject queueOwner_;
    bool scheduled_ = false;
    bool showing_ = false;
};
