#include "app/notice.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

namespace {

StderrNotifier defaultNotifier;
Notifier* currentNotifier = &defaultNotifier;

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
    QMessageBox box(messageBoxIcon(notice.icon), notice.caption, notice.text, QMessageBox::Ok,
                    owner);
    box.exec();
}

Answer MessageBoxNotifier::ask(const Question& question, QWidget* owner) {
    const Notice& notice = question.notice;
    QMessageBox box(messageBoxIcon(notice.icon), notice.caption, notice.text, QMessageBox::NoButton,
                    owner);
    std::vector<QPushButton*> buttons;
    for (const QString& text : question.answers) {
        buttons.push_back(box.addButton(text, QMessageBox::AcceptRole));
    }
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

void StderrNotifier::show(const Notice& notice, QWidget*) {
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(notice.caption), qUtf8Printable(notice.text));
}

Answer StderrNotifier::ask(const Question& question, QWidget* owner) {
    show(question.notice, owner);
    return Answer{question.defaultAnswer, question.checked};
}

void RecordingNotifier::show(const Notice& notice, QWidget*) {
    notices.push_back(notice);
}

Answer RecordingNotifier::ask(const Question& question, QWidget*) {
    questions.push_back(question);
    if (questions.size() <= answers.size())
        return answers[questions.size() - 1];
    return Answer{question.defaultAnswer, question.checked};
}

Notifier& notifier() {
    return *currentNotifier;
}

void setNotifier(Notifier* notifier) {
    currentNotifier = notifier ? notifier : &defaultNotifier;
}

ScopedNotifier::ScopedNotifier(Notifier* notifier) : previous_(&::notifier()) {
    setNotifier(notifier);
}

ScopedNotifier::~ScopedNotifier() {
    setNotifier(previous_);
}

void showNotice(const QString& caption, NoticeIcon icon, const QString& text, QWidget* owner) {
    notifier().show(Notice{caption, icon, text}, owner);
}

Answer askQuestion(const Question& question, QWidget* owner) {
    return notifier().ask(question, owner);
}
