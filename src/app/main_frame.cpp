#include "app/main_frame.h"

#include "app/address_bar.h"
#include "app/authentication_dialog.h"
#include "app/bookmarks.h"
#include "app/certificate_dialog.h"
#include "app/command_ids.h"
#include "app/dialog_help.h"
#include "app/encoding_menu.h"
#include "app/resource_windows.h"
#include "app/session.h"
#include "app/toolbar_icons.h"
#include "config/config_store.h"
#include "core/frame_events.h"
#include "phone/zm_phone.h"
#include "views/zm_viewer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

namespace {

// The status bar's first part ends this far from the left edge.
constexpr int kStatusTextWidth = 640;

}  // namespace

MainFrame::MainFrame(Session& session, QWidget* parent)
    : QMainWindow(parent),
      session_(session),
      startup_(MainWindowLayout::read(session.config())),
      actions_(this) {
    setWindowTitle(QStringLiteral("Zembra"));
    clientArea_ = new QMdiArea(this);
    clientArea_->setObjectName(QStringLiteral("clientArea"));
    setCentralWidget(clientArea_);
    createActions();
    createBars();
    createStatusBar();
    createViewSlots();
    createPhoneWindow();
    resources_ = new ResourceWindows(session_, *clientArea_, *this);

    ConfigStore& config = session_.config();
    setMinimumSize(minimumFrameSize(config));
    const QRect placed = frameOnScreen(startup_.rect, screen()->availableGeometry());
    move(placed.topLeft());
    resize(placed.size());

    addressBar_->loadHistory(config);
    connectSession();
    connectActions();
    openStartupChildren();
    childLayout_ = new ChildWindowLayout(
        *clientArea_, [this] { return childrenToArrange(); }, this);
    // Without stored rectangles the children are arranged, and follow the frame's size.
    if (!anyChildPlacementStored(config, childPrefixes(ViewsNamed::Open))) {
        childLayout_->arrange();
    }
    clearMinimisedStart(config);
    refreshCommandStates();
}

MainFrame::~MainFrame() {
    // Destroying the child windows moves the focus and the active sub-window after this frame
    // has stopped being a MainFrame; their signals must not call into it any more.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    clientArea_->disconnect(this);
    // Nor may the client area's last resizes arrange children that are going.
    delete childLayout_;
    session_.setCredentialPrompt({});
    session_.setCertificatePrompt({});
}

void MainFrame::updateWindowTitle() {
    QStringList parts;
    if (const QString title = pageTitle_ ? pageTitle_().simplified() : QString(); !title.isEmpty())
        parts << title;
    if (const QString& address = session_.mainDocument().address.text; !address.isEmpty())
        parts << address;
    parts << QStringLiteral("Zembra");
    setWindowTitle(parts.join(QStringLiteral(" - ")));
}

void MainFrame::createActions() {
    using namespace command;
    const std::vector<std::pair<int, QList<QKeySequence>>> commands = {
        {Open, QKeySequence::keyBindings(QKeySequence::Open)},
        {Save, {}},
        {Back, QKeySequence::keyBindings(QKeySequence::Back)},
        {Forward, QKeySequence::keyBindings(QKeySequence::Forward)},
        {Reload, {Qt::Key_F5}},
        {Stop, {}},
        // Not every desktop theme binds Quit; Ctrl+Q is what Linux programs answer to.
        {Exit, {QKeySequence(Qt::CTRL | Qt::Key_Q)}},
        {SelectAll, {QKeySequence(Qt::CTRL | Qt::Key_A)}},
        {Copy, {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)}},
        {CopyText, {}},
        {CopyPage, {}},
        {Search, {QKeySequence(Qt::CTRL | Qt::Key_F)}},
        {ViewPhone, {}},
        {ViewSource, {}},
        {ViewMessages, {}},
        {ViewWmlContext, {}},
        {ViewTraffic, {}},
        {ViewResources, {}},
        {UnwrapMode, {}},
        {DecodeEntities, {}},
        {FollowFileChanges, {}},
        {WorkOffline, {}},
        {OpenInBrowser, {}},
        {IndentDocument, {}},
        {RestoreRequest, {}},
        {RequestProperties, {}},
        {ClearLog, {}},
        {Options, {}},
        {ClearWmlContext, {}},
        {ViewProfile, {}},
        {AddBookmark, {}},
        {EditBookmarks, {}},
        {HelpContents, {}},
        {Tips, {}},
        {OnlineSupport, {}},
        {Arrange, {}},
        {About, {}},
    };
    for (const auto& [command, keys] : commands) {
        QAction* action = actions_.add(command);
        action->setIcon(commandIcon(command));
        action->setShortcuts(keys);
        addAction(action);
    }
    for (int command : {ViewSource, ViewMessages, ViewWmlContext, ViewTraffic, UnwrapMode,
                        DecodeEntities, FollowFileChanges, WorkOffline}) {
        actions_.action(command)->setCheckable(true);
    }
    // [ and ] have no menu item: they step through the Device menu.
    for (auto [command, key] : {std::pair{PreviousDevice, Qt::Key_BracketLeft},
                                std::pair{NextDevice, Qt::Key_BracketRight}}) {
        auto* step = new QAction(this);
        step->setData(command);
        step->setShortcut(QKeySequence(key));
        connect(step, &QAction::triggered, this, [this, id = command] { runCommand(id); });
        addAction(step);
    }
    // As in desktop browsers: Ctrl+L takes the reader to the address box.
    auto* toAddress = new QAction(this);
    toAddress->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(toAddress, &QAction::triggered, this, [this] {
        QLineEdit* edit = addressBar_->box()->lineEdit();
        edit->setFocus(Qt::ShortcutFocusReason);
        edit->selectAll();
    });
    addAction(toAddress);
    // F1 asks for help on what is in front, in a dialog on that dialog; the Contents item opens
    // the start page.
    auto* helpOnWindow = new QAction(this);
    helpOnWindow->setShortcuts(QKeySequence::HelpContents);
    connect(helpOnWindow, &QAction::triggered, this, [this] { showHelp(activeHelpTopic()); });
    addAction(helpOnWindow);
    new DialogHelp(helpFolder(), this);
}

void MainFrame::createBars() {
    encodingMenu_ = new QMenu(QStringLiteral("En&coding"), this);
    bindEncodingMenu(*encodingMenu_, session_.encodings());
    checkEncodingInMenu(*encodingMenu_, session_.documentEncoding());
    menus_ = buildMenuBar(*menuBar(), actions_, encodingMenu_);
    deviceMenu_ = menu(QStringLiteral("&Device"));
    windowMenu_ = menu(QStringLiteral("&Window"));
    fillDeviceMenu(*deviceMenu_, session_.catalogue(), session_.config().getInt("device.cur"));
    bookmarksMenu_ = menu(QStringLiteral("&Bookmarks"));
    fillBookmarksMenu(*bookmarksMenu_, readBookmarks(session_.config()));
    createZoomMenu();

    toolBar_ = addToolBar(QStringLiteral("Main"));
    toolBar_->setObjectName(QStringLiteral("mainToolBar"));
    toolBar_->setIconSize(QSize(16, 16));
    buildToolBar(*toolBar_, actions_);
    addToolBarBreak();
    addressBar_ = new AddressBar(this);
    addressBar_->addCommand(actions_.action(command::RequestProperties));
    addToolBar(addressBar_);
}

void MainFrame::createStatusBar() {
    auto* first = new QWidget(this);
    first->setFixedWidth(kStatusTextWidth);
    auto* layout = new QHBoxLayout(first);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(4);
    statusIcon_ = new QLabel(first);
    statusIcon_->setPixmap(errorIcon());
    statusIcon_->setFixedSize(16, 16);
    statusIcon_->hide();
    statusLabel_ = new QLabel(first);
    layout->addWidget(statusIcon_);
    layout->addWidget(statusLabel_, 1);
    statusBar()->addWidget(first);
    statusPosition_ = new QLabel(this);
    statusBar()->addWidget(statusPosition_, 1);
    setStatus(session_.statusText(), session_.statusIsError());
}

void MainFrame::connectSession() {
    session_.setCredentialPrompt(
        [this](const CredentialQuestion& question) { return askCredentials(this, question); });
    session_.setCertificatePrompt([this](const CertificateQuestion& question) {
        return askToTrustCertificate(this, question);
    });
    connect(&session_, &Session::statusChanged, this, &MainFrame::setStatus);
    connect(&session_, &Session::addressShown, addressBar_, &AddressBar::showAddress);
    connect(&session_, &Session::commandStatesChanged, this, &MainFrame::scheduleCommandStates);
    connect(&session_, &Session::loadFinished, this, &MainFrame::scheduleCommandStates);
    connect(&session_, &Session::loadFinished, this, &MainFrame::updateWindowTitle);
    connect(&session_, &Session::documentEncodingChanged, this,
            [this](int index) { checkEncodingInMenu(*encodingMenu_, index); });
    connect(&session_, &Session::deviceChanged, this, &MainFrame::rebuildPhoneWindow);
    connect(encodingMenu_, &QMenu::triggered, this,
            [this](QAction* item) { runCommand(item->data().toInt()); });
    connect(deviceMenu_, &QMenu::triggered, this,
            [this](QAction* item) { runCommand(item->data().toInt()); });
    connect(windowMenu_, &QMenu::aboutToShow, this, &MainFrame::fillWindowMenu);
    connectBookmarksMenu();
    connect(addressBar_, &AddressBar::addressEntered, this, &MainFrame::goToTypedAddress);
    connect(clientArea_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        if (window != nullptr && window == phoneWindow_) {
            session_.config().setInt("main.active", ZmPhone::kWindowId);
        }
        if (window == nullptr || window != slotOfWindow(view_window::kSource)->window) {
            statusPosition_->clear();
        }
        scheduleCommandStates();
    });
    connect(qApp, &QApplication::focusChanged, this, &MainFrame::scheduleCommandStates);
}

void MainFrame::openStartupChildren() {
    ConfigStore& config = session_.config();
    const int active = config.getInt("main.active");
    for (ViewSlot& slot : views_) {
        if (config.getInt(slot.model->name() + ".visible") != 0) {
            openView(slot);
        }
    }
    phoneWindow_ = phone_->open(*clientArea_);
    emit phoneWindowChanged(phone_);
    // Opening the children made each the active one in turn.
    config.setInt("main.active", active);
    if (QMdiSubWindow* child = childOfWindowId(active)) {
        clientArea_->setActiveSubWindow(child);
    }
}

void MainFrame::showAsStored() {
    if (startup_.state == FrameState::Maximised) {
        showMaximized();
    } else {
        show();
    }
    // The floating resources view stands relative to the shown main window.
    if (session_.config().getInt("resviewer.visible") != 0) {
        resources_->openView();
    }
}

QMenu* MainFrame::menu(const QString& title) const {
    const auto found = menus_.find(title);
    return found == menus_.end() ? nullptr : found->second;
}

QString MainFrame::statusText() const {
    return statusLabel_->text();
}

bool MainFrame::statusShowsError() const {
    return !statusIcon_->isHidden();
}

void MainFrame::setStatus(const QString& text, bool error) {
    statusLabel_->setText(text);
    statusIcon_->setVisible(error);
}

bool MainFrame::event(QEvent* event) {
    if (const FrameEvent* frameEvent = FrameEvent::from(event)) {
        switch (frameEvent->kind()) {
            case FrameEventKind::ViewNotify:
                handleViewNotify(frameEvent->first(), int(frameEvent->second()),
                                 frameEvent->subject());
                return true;
            case FrameEventKind::LayoutClient:
                if (QLayout* frameLayout = layout()) {
                    frameLayout->invalidate();
                }
                return true;
            default:
                break;
        }
    }
    return QMainWindow::event(event);
}

FrameState MainFrame::frameState() const {
    if (isMinimized()) {
        return FrameState::Minimised;
    }
    if (isMaximized() || isFullScreen()) {
        return FrameState::Maximised;
    }
    return FrameState::Normal;
}

// The size recorded is the window's own, without the desktop's decorations, so that the
// resize() at the next start gives back the same window.
void MainFrame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (isVisible()) {
        recordFrameMoved(session_.config(), frameState(), pos());
    }
}

void MainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (isVisible()) {
        recordFrameResized(session_.config(), frameState(), size());
    }
}

void MainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isVisible()) {
        recordFrameMoved(session_.config(), frameState(), pos());
    }
}

void MainFrame::closeEvent(QCloseEvent* event) {
    storeSettings();
    event->accept();
}

void MainFrame::storeSettings() {
    ConfigStore& config = session_.config();
    addressBar_->storeHistory(config);
    if (settleLayoutForShutdown(config, startup_)) {
        if (phone_) {
            phone_->storePlacement();
        }
        for (const ViewSlot& slot : views_) {
            slot.model->storeLayout(config);
        }
        if (childLayout_->isFollowing()) {
            forgetChildPlacements(config, childPrefixes(ViewsNamed::All));
        }
    }
    resources_->storePosition();
    session_.storeSettings();
}
