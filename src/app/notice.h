#pragma once

#include <QString>
#include <QStringList>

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
    // Returns when the user has seen the notice.
    virtual void show(const Notice& notice, QWidget* owner) = 0;
    virtual Answer ask(const Question& question, QWidget* owner) = 0;
};

// A modal message box with an OK button.
class MessageBoxNotifier : public Notifier {
public:
    void show(const Notice& notice, QWidget* owner) override;
    Answer ask(const Question& question, QWidget* owner) override;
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
// Asks through the current notifier.
Answer askQuestion(const Question& question, QWidget* owner = nullptr);
