#include "core/notice.h"

#include <cstdio>
#include <utility>

namespace {

StderrNotifier defaultNotifier;
Notifier* currentNotifier = &defaultNotifier;

}  // namespace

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

void askQuestionLater(const Question& question, std::function<void(const Answer&)> onAnswer,
                      QWidget* owner) {
    notifier().askLater(question, owner, std::move(onAnswer));
}
