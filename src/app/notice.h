#pragma once

#include <QString>

#include <vector>

class QWidget;

enum class NoticeIcon { None, Error, Warning, Information };

struct Notice {
    QString caption;
    NoticeIcon icon = NoticeIcon::Information;
    QString text;
};

// Every box the program shows goes through the current notifier, so that tests and headless
// runs never block on a dialog nobody can close.
class Notifier {
public:
    virtual ~Notifier() = default;
    // Returns when the user has seen the notice.
    virtual void show(const Notice& notice, QWidget* owner) = 0;
};

// A modal message box with an OK button.
class MessageBoxNotifier : public Notifier {
public:
    void show(const Notice& notice, QWidget* owner) override;
};

// Prints "caption: text" to standard error; the default, so nothing blocks before the window
// exists.
class StderrNotifier : public Notifier {
public:
    void show(const Notice& notice, QWidget* owner) override;
};

// Keeps the notices for a test to read.
class RecordingNotifier : public Notifier {
public:
    void show(const Notice& notice, QWidget* owner) override;
    std::vector<Notice> notices;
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
