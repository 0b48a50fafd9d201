#include "app/notice.h"

#include <QMessageBox>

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

void StderrNotifier::show(const Notice& notice, QWidget*) {
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(notice.caption), qUtf8Printable(notice.text));
}

void RecordingNotifier::show(const Notice& notice, QWidget*) {
    notices.push_back(notice);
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
