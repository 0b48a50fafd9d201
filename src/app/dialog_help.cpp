#include "app/dialog_help.h"

#include "app/help_topics.h"
#include "app/help_window.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>

#include <utility>

DialogHelp::DialogHelp(QString helpFolder, QObject* parent)
    : QObject(parent), folder_(std::move(helpFolder)) {
    qApp->installEventFilter(this);
}

bool DialogHelp::showHelpFor(QDialog& dialog) {
    const int topic = helpTopicOfDialog(dialog);
    if (topic == 0)
        return false;
    auto* help = dialog.findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (help == nullptr)
        help = new HelpWindow(folder_, &dialog);
    help->showTopic(topic);
    return true;
}

bool DialogHelp::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress ||
        !static_cast<QKeyEvent*>(event)->matches(QKeySequence::HelpContents))
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    auto* dialog = widget != nullptr ? qobject_cast<QDialog*>(widget->window()) : nullptr;
    return dialog != nullptr && showHelpFor(*dialog);
}
