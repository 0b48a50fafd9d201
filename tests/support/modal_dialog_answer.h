#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Answers the next modal dialog of type Dialog while the code under test runs it: create one
// just before the call that opens the dialog. A failed expectation inside the answer fails the
// test and can never leave the dialog waiting: whatever the answer leaves open is rejected, and
// a dialog of another type, or none at all, is rejected and reported after the time-out.
template <typename Dialog>
class ModalDialogAnswer {
public:
    explicit ModalDialogAnswer(std::function<void(Dialog&)> answer, int timeoutMs = 10000)
        : answer_(std::move(answer)), deadline_(timeoutMs) {
        poll_.setInterval(10);
        QObject::connect(&poll_, &QTimer::timeout, [this] { poll(); });
        poll_.start();
    }
    ModalDialogAnswer(const ModalDialogAnswer&) = delete;
    ModalDialogAnswer& operator=(const ModalDialogAnswer&) = delete;

    ~ModalDialogAnswer() {
        if (!answered_) {
            ADD_FAILURE() << "no dialog was opened to answer";
        }
    }

private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = dynamic_cast<Dialog*>(modal)) {
            poll_.stop();
            answered_ = true;
            answer_(*dialog);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the answer left the dialog open";
                static_cast<QDialog*>(dialog)->reject();
            }
        } else if (deadline_.hasExpired()) {
            poll_.stop();
            if (auto* other = qobject_cast<QDialog*>(modal)) {
                ADD_FAILURE() << "another dialog opened: " << other->windowTitle().toStdString();
                other->reject();
            }
        }
    }

    std::function<void(Dialog&)> answer_;
    QDeadlineTimer deadline_;
    QTimer poll_;
    bool answered_ = false;
};
