// Help: the help window at a topic or page, the topic of the active child window, and the tips.
#include "app/help_topics.h"
#include "app/help_window.h"
#include "app/main_frame.h"
#include "app/resource_windows.h"
#include "app/session.h"
#include "app/tip_dialog.h"

#include <QMdiArea>
#include <QMdiSubWindow>

void MainFrame::showHelp(int topic) {
    // helpPageOf maps the topic number to a page name.
    showHelpPage(helpPageOf(topic));
}

void MainFrame::showHelpPage(const QString& page) {
    // The help window is created on first use, parented to the frame, and reused afterwards.
    if (!help_)
        help_ = new HelpWindow(helpFolder(), this);
    help_->showPage(page);
}

QString MainFrame::helpFolder() const {
    return session_.programDir() + QStringLiteral("/help");
}

// Image and style-sheet resource windows take precedence over the id of the active window.
int MainFrame::activeHelpTopic() const {
    if (resources_->activeImageViewer() != nullptr)
        return kImageResourceTopic;
    if (resources_->activeIsStyleSheet())
        return kStyleSheetResourceTopic;
    return helpTopicOf(activeWindowId());
}

// Returns 0 when no child is active, or when the active child is neither the phone nor a developer
// view, such as a resource window.
int MainFrame::activeWindowId() const {
    const QMdiSubWindow* current = clientArea_->currentSubWindow();
    if (current == nullptr)
        return 0;
    if (current == phoneWindow_)
        return ZmPhone::kWindowId;
    for (const ViewSlot& slot : views_) {
        if (slot.window == current)
            return slot.windowId;
    }
    return 0;
}

void MainFrame::showTips() {
    // Runs modally. Its result is not used.
    TipDialog dialog(session_.config(), this);
    dialog.exec();
}
