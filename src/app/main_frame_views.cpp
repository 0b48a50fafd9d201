// The frame's child windows: the developer views and their View commands, the phone window,
// the Window menu and Arrange.
#include "app/command_ids.h"
#include "app/help_topics.h"
#include "app/main_frame.h"
#include "app/session.h"
#include "config/config_store.h"
#include "core/frame_events.h"
#include "phone/zm_phone.h"
#include "views/zm_log_viewer.h"
#include "views/zm_msg_viewer.h"
#include "views/zm_src_viewer.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace {

// A closed view's window lingers hidden until it is deleted.
bool isOpen(const QMdiSubWindow* window) {
    // Hidden windows count as closed.
    return window != nullptr && !window->isHidden();
}

}  // namespace

// The views' windows are not created here. Each slot gets a factory that openView calls every time
// the view is opened.
void MainFrame::createViewSlots() {
    using namespace command;
    ConfigStore& config = session_.config();
    const auto describe = [this](int slot, int viewCommand, TextViewModel& model,
                                 std::function<ZmViewer*()> create) {
        views_[slot].command = viewCommand;
        views_[slot].windowId = model.windowId();
        views_[slot].model = &model;
        views_[slot].create = std::move(create);
    };
    // In the order Arrange stacks them.
    describe(0, ViewSource, session_.source(),
             [this, &config] { return new ZmSrcViewer(session_.source(), config); });
    describe(1, ViewMessages, session_.messages(),
             [this, &config] { return new ZmMsgViewer(session_.messages(), config); });
    describe(2, ViewTraffic, session_.traffic(),
             [this, &config] { return new ZmLogViewer(session_.traffic(), config); });
    describe(3, ViewWmlContext, session_.contextLines(), [this, &config] {
        return new ZmViewer(session_.contextLines(), config, tr("WML context"));
    });
}

// Linear search over the slots. Returns null when no slot has the command, which tells runCommand
// to go on to its other cases.
MainFrame::ViewSlot* MainFrame::slotOfCommand(int command) {
    for (ViewSlot& slot : views_) {
        if (slot.command == command) {
            return &slot;
        }
    }
    return nullptr;
}

// Linear search by window id. Returns null when no view has it.
MainFrame::ViewSlot* MainFrame::slotOfWindow(int windowId) {
    for (ViewSlot& slot : views_) {
        if (slot.windowId == windowId) {
            return &slot;
        }
    }
    return nullptr;
}

ZmViewer* MainFrame::view(int windowId) const {
    for (const ViewSlot& slot : views_) {
        if (slot.windowId == windowId) {
            // A closed view yields null, even while its hidden window and viewer still exist.
            return isOpen(slot.window) ? slot.viewer.data() : nullptr;
        }
    }
    return nullptr;
}

ZmViewer* MainFrame::activeViewer() const {
    QMdiSubWindow* current = clientArea_->currentSubWindow();
    // qobject_cast yields null for the phone or a resource window, whose widget is not a ZmViewer.
    return current != nullptr ? qobject_cast<ZmViewer*>(current->widget()) : nullptr;
}

QMdiSubWindow* MainFrame::childOfWindowId(int windowId) const {
    if (windowId == ZmPhone::kWindowId) {
        // The phone window is returned as it is, whether or not it is open.
        return phoneWindow_;
    }
    for (const ViewSlot& slot : views_) {
        if (slot.windowId == windowId) {
            return isOpen(slot.window) ? slot.window.data() : nullptr;
        }
    }
    return nullptr;
}

// A new viewer is built on each open, and the slot's viewer and window are replaced. The view's
// signals come back to the frame as frame events, which handleViewNotify processes.
void MainFrame::openView(ViewSlot& slot) {
    ZmViewer* viewer = slot.create();
    slot.viewer = viewer;
    slot.window = viewer->open(*clientArea_);
    const int windowId = slot.windowId;
    connect(viewer, &ZmViewer::closed, this, [this, windowId] {
        sendFrameEvent(this, FrameEventKind::ViewNotify, windowId, kViewClosed);
    });
    connect(viewer, &ZmViewer::doubleClicked, this,
            [this](int source, int target, int line, int column) {
                ViewPositionRecord record{source, target, line, column};
                sendFrameEvent(this, FrameEventKind::ViewNotify, 0, kViewShowSourceLine, &record);
            });
    connect(viewer, &ZmViewer::commandStatesChanged, this, &MainFrame::scheduleCommandStates);
    connect(viewer, &ZmViewer::helpRequested, this, [this](int id) { showHelp(helpTopicOf(id)); });
    if (auto* source = qobject_cast<ZmSrcViewer*>(viewer)) {
        connect(source, &ZmSrcViewer::caretPositionShown, statusPosition_, &QLabel::setText);
    }
    // Checked here as well for opens that do not go through toggleView, such as
    // showSourcePosition.
    actions_.action(slot.command)->setChecked(true);
    if (childLayout_ != nullptr) {
        childLayout_->scheduleReflow();
    }
}

void MainFrame::toggleView(ViewSlot& slot) {
    // Closed view: open and activate it. Open and active: close it. Open but behind another
    // window: bring it forward.
    if (!isOpen(slot.window)) {
        openView(slot);
        clientArea_->setActiveSubWindow(slot.window);
    } else if (clientArea_->currentSubWindow() == slot.window) {
        // The view's close handling unchecks the command.
        slot.window->close();
    } else {
        clientArea_->setActiveSubWindow(slot.window);
    }
    // A toggle action checks itself when triggered; the view's state decides.
    actions_.action(slot.command)->setChecked(isOpen(slot.window));
}

void MainFrame::handleViewNotify(qint64 first, int code, void* subject) {
    switch (code) {
        case kViewClosed:
            // For kViewClosed, first carries the window id that openView captured.
            if (ViewSlot* slot = slotOfWindow(int(first))) {
                actions_.action(slot->command)->setChecked(false);
            }
            // The remaining children are laid out again without the closed view.
            childLayout_->scheduleReflow();
            scheduleCommandStates();
            break;
        case kViewLayoutChanged:
            sendFrameEvent(this, FrameEventKind::LayoutClient, 0, kViewLayoutChanged);
            break;
        case kViewShowSourceLine:
            if (subject != nullptr) {
                showSourcePosition(*static_cast<const ViewPositionRecord*>(subject));
            }
            break;
        default:
            break;
    }
}

void MainFrame::showSourcePosition(const ViewPositionRecord& record) {
    // Acts only when the target is the source view and the line exists in its model. A closed
    // source view is opened first.
    ViewSlot* source = slotOfWindow(view_window::kSource);
    if (record.targetWindow != view_window::kSource || record.line < 0 ||
        record.line >= source->model->lineCount()) {
        return;
    }
    if (!isOpen(source->window)) {
        openView(*source);
    }
    TextViewModel& model = *source->model;
    const int lineLength = int(model.line(record.line).size());
    // The column is clamped to the line's length. For example, column 40 on a 25-character line
    // becomes 25, which gives an empty selection and a scroll length of 0.
    const int column = std::min(record.column, lineLength);
    // The whole rest of the line is selected so that the reader sees where it is.
    model.setSelection({record.line, column}, {record.line, lineLength});
    source->viewer->scrollTo(record.line, column, lineLength - column);
    clientArea_->setActiveSubWindow(source->window);
    source->viewer->setFocus(Qt::OtherFocusReason);
}

QMdiSubWindow* MainFrame::phoneChildWindow() const {
    return phoneWindow_;
}

void MainFrame::createPhoneWindow() {
    phone_ = new ZmPhone(session_);
}

void MainFrame::rebuildPhoneWindow() {
    // The old window is hidden and removed at once. Its deletion waits for the event loop.
    if (phoneWindow_) {
        QMdiSubWindow* old = phoneWindow_;
        old->hide();
        clientArea_->removeSubWindow(old);
        old->deleteLater();
    }
    // A new ZmPhone replaces phone_ on each rebuild.
    createPhoneWindow();
    phoneWindow_ = phone_->open(*clientArea_);
    clientArea_->setActiveSubWindow(phoneWindow_);
    emit phoneWindowChanged(phone_);
    childLayout_->scheduleReflow();
    scheduleCommandStates();
}

void MainFrame::showPhoneWindow() {
    // The first request builds the window. Later requests restore and activate it.
    if (!phoneWindow_) {
        rebuildPhoneWindow();
        return;
    }
    phoneWindow_->showNormal();
    clientArea_->setActiveSubWindow(phoneWindow_);
}

// Items after Arrange are removed and deleted, then rebuilt from the current children, numbered
// from 1, for example "&1 Source".
void MainFrame::fillWindowMenu() {
    const QList<QAction*> items = windowMenu_->actions();
    // The first item is Arrange; the children's list follows.
    for (qsizetype i = 1; i < items.size(); ++i) {
        windowMenu_->removeAction(items[i]);
        items[i]->deleteLater();
    }
    const QList<QMdiSubWindow*> children = clientArea_->subWindowList();
    if (!children.isEmpty()) {
        windowMenu_->addSeparator();
    }
    for (qsizetype i = 0; i < children.size(); ++i) {
        QMdiSubWindow* child = children[i];
        QAction* item =
            windowMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(child->windowTitle()));
        item->setData(command::FirstWindow + int(i));
        item->setCheckable(true);
        item->setChecked(child == clientArea_->currentSubWindow());
        // The item activates its child directly instead of going through runCommand. QPointer
        // turns the call into a no-op if that child has been deleted.
        connect(item, &QAction::triggered, this, [this, target = QPointer<QMdiSubWindow>(child)] {
            if (target) {
                clientArea_->setActiveSubWindow(target);
            }
        });
    }
}

ChildWindowLayout::Children MainFrame::childrenToArrange() const {
    ChildWindowLayout::Children children;
    // The phone is included only when both its window and phone_ exist. Views are included only
    // when open.
    if (phoneWindow_ && phone_) {
        children.phone = phoneWindow_;
        children.phoneSize = phone_->preferredWindowSize();
    }
    for (const ViewSlot& slot : views_) {
        if (isOpen(slot.window)) {
            children.views.push_back(slot.window);
        }
    }
    return children;
}

std::vector<QByteArray> MainFrame::childPrefixes(ViewsNamed views) const {
    // "phone" always comes first. With ViewsNamed::All, every view's model name follows; otherwise
    // only the open views' names.
    std::vector<QByteArray> prefixes{QByteArrayLiteral("phone")};
    for (const ViewSlot& slot : views_) {
        if (views == ViewsNamed::All || isOpen(slot.window)) {
            prefixes.push_back(slot.model->name());
        }
    }
    return prefixes;
}
