#include "app/message_box_notifier.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include <utility>
#include <vector>

namespace {

QMessageBox::Icon messageBoxIcon(NoticeIcon icon) {
    switch (icon) {
        case NoticeIcon::Error:
            return QMessageBox::Critical;
        case NoticeIcon::Warning:
            return QMessageBox::Warning;
        case NoticeIcon::Information:
            return QMessageBox::Information;
        case NoticeIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

void MessageBoxNotifier::show(const Notice& notice, QWidget* owner) {
    Question question;
    question.notice = notice;
    enqueue(Pending{question, owner, nullptr});
}

Answer MessageBoxNotifier::ask(const Question& question, QWidget* owner) {
    const Notice& notice = question.notice;
    QMessageBox box(messageBoxIcon(notice.icon), notice.caption, notice.text, QMessageBox::NoButton,
                    owner);
    std::vector<QPushButton*> buttons;
    for (const QString& text : question.answers) {
        buttons.push_back(box.addButton(text, QMessageBox::AcceptRole));
    }
    if (buttons.empty())
        box.setStandardButtons(QMessageBox::Ok);
    if (question.defaultAnswer >= 0 && question.defaultAnswer < int(buttons.size())) {
        box.setDefaultButton(buttons[question.defaultAnswer]);
    }
    QCheckBox* checkBox = nullptr;
    if (!question.checkBoxText.isEmpty()) {
        checkBox = new QCheckBox(question.checkBoxText, &box);
        checkBox->setChecked(question.checked);
        box.setCheckBox(checkBox);
    }
    box.exec();
    Answer answer{question.defaultAnswer, question.checked};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (box.clickedButton() == buttons[i])
            answer.index = int(i);
    }
    if (checkBox)
        answer.checked = checkBox->isChecked();
    return answer;
}

void MessageBoxNotifier::askLater(const Question& question, QWidget* owner,
                                  std::function<void(const Answer&)> onAnswer) {
    enqueue(Pending{question, owner, std::move(onAnswer)});
}

void MessageBoxNotifier::flush() {
    showPending();
}

void MessageBoxNotifier::enqueue(Pending pending) {
    pending_.push_back(std::move(pending));
    if (scheduled_ || showing_ || QCoreApplication::instance() == nullptr)
        return;
    scheduled_ = true;
    QMetaObject::invokeMethod(
        &queueOwner_,
        [this] {
            scheduled_ = false;
            showPending();
        },
        Qt::QueuedConnection);
}

void MessageBoxNotifier::showPending() {
    // A box's event loop may raise further notices; they wait for this loop to reach them.
    if (showing_)
        return;
    showing_ = true;
    while (!pending_.empty()) {
        Pending next = std::move(pending_.front());
        pending_.pop_front();
        const Answer answer = ask(next.question, next.owner.data());
        if (next.onAnswer)
            next.onAnswer(answer);
    }
    showing_ = false;
}
