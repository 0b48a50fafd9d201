#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QWidget;

enum class NoticeIcon { None, Error, Warning, Information };

struct Notice {
    QString caption;
    NoticeIcon icon = NoticeIcon::Information;
    QString text;
};

// A notice the user answers with one of its buttons, optionally with a check box.
struct Question {
    Notice notice;
    QStringList answers;    // button texts, in order
    int defaultAnswer = 0;  // what a run without a user answers
    QString checkBoxText;   // none when empty
    bool checked = false;
};

struct Answer {
    int index = 0;  // into Question::answers
    bool checked = false;
};

// Every box the program shows goes through the current notifier, so that tests and headless
// runs never block on a dialog nobody can close.
class Notifier {
public:
    virtual ~Notifier() = default;
    // Never blocks: a notifier with windows queues the notice and shows it once the work that
    // raised it has returned to the event loop, so that no layout, parse or key action is
    // interrupted by a nested event loop.
    virtual void show(const Notice& notice, QWidget* owner) = 0;
    // Blocks until answered; for the window level only, never inside engine work.
    virtual Answer ask(const Question& question, QWidget* owner) = 0;
    // For engine work: the answer reaches onAnswer later, once the question has been shown
    // from the event loop. Notifiers without windows answer at once.
    virtual void askLater(const Question& question, QWidget* owner,
                          std::function<void(const Answer&)> onAnswer) {
        onAnswer(ask(question, owner));
    }
    // Shows whatever is queued now; for paths that end the program.
    virtual void flush() {}
};

// Prints "caption: text" to standard error; the default, so nothing blocks before the window
// exists. Questions take their default answer.
class StderrNotifier : public Notifier {
public:
    void show(const Notice& notice, QWidget* owner) override;
    Answer ask(const Question& question, QWidget* owner) override;
};

// Keeps the notices for a test to read.
// Questions are answered from answers, in turn, then by their default.
class RecordingNotifier : public Notifier {
public:
    void show(const Notice& notice, QWidget* owner) override;
    Answer ask(const Question& question, QWidget* owner) override;
    std::vector<Notice> notices;
    std::vector<Question> questions;
    std::vector<Answer> answers;
};

Notifier& notifier();
// Installs a notifier (not owned) for the whole program; nullptr restores the default.
void setNotifier(Notifier* notifier);

// Installs a notifier for one scope and puts the previous one back.
class ScopedNotifier {
public:
    explicit ScopedNotifier(Notifier* notifier);
    ~ScopedNotifier();
    ScopedNotifier(const ScopedNotifier&) = delete;
    ScopedNotifier& operator=(const ScopedNotifier&) = delete;

private:
    Notifier* previous_;
};

// Shows the notice through the current notifier.
void showNotice(const QString& caption, NoticeIcon icon, const QString& text,
                QWidget* owner = nullptr);
// Asks through the current notifier and waits for the answer (window level only).
Answer askQuestion(const Question& question, QWidget* owner = nullptr);
// Asks through the current notifier without blocking (engine work).
void askQuestionLater(const Question& question, std::function<void(const Answer&)> onAnswer,
                      QWidget* owner = nullptr);
