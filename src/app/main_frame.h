#pragma once

#include "app/child_window_layout.h"
#include "app/help_window.h"
#include "app/main_menus.h"
#include "app/main_window_layout.h"
#include "phone/zm_phone.h"
#include "views/zm_viewer.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>

class AddressBar;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class ResourceWindows;
class Session;
class TextViewModel;

// What the messages view hands the frame when the reader double-clicks a message about a source
// line: the view it came from, the view to show the place in, and the place (line from 0).
struct ViewPositionRecord {
    int sourceWindow = 0;
    int targetWindow = 0;
    int line = -1;
    int column = 0;
};

// The main window: menus, toolbar, address bar, the client area with the phone and the
// developer views, and the status bar. It routes commands to the session and to the active
// view, keeps the commands' enabled and checked states, records its own placement in main.*,
// and stores the layout and settings when it closes.
class MainFrame : public QMainWindow {
    Q_OBJECT

public:
    // Builds the window on a started session and opens the child windows the configuration
    // names; the caller shows it with showAsStored().
    explicit MainFrame(Session& session, QWidget* parent = nullptr);
    ~MainFrame() override;

    // Maximised when main.type is 2, normal otherwise.
    void showAsStored();

    void runCommand(int command);
    // Brings the enabled and checked states of the commands up to date; also runs by itself
    // shortly after anything they depend on changes.
    void refreshCommandStates();

    QAction* commandAction(int command) const { return actions_.action(command); }
    QMenu* menu(const QString& title) const;
    QToolBar& mainToolBar() const { return *toolBar_; }
    AddressBar& addressBar() const { return *addressBar_; }
    QMdiArea& clientArea() const { return *clientArea_; }
    ZmPhone* phoneWindow() const { return phone_; }
    // The child window holding the phone, or nullptr while it is closed.
    QMdiSubWindow* phoneChildWindow() const;
    ChildWindowLayout& childLayout() const { return *childLayout_; }
    // The open view with that window id, or nullptr.
    ZmViewer* view(int windowId) const;
    ZmViewer* activeViewer() const;
    ResourceWindows& resourceWindows() const { return *resources_; }
    QString statusText() const;
    bool statusShowsError() const;
    const MainWindowLayout& startupLayout() const { return startup_; }
    // Where the window title takes the shown page's title from (the phone side knows it).
    void setPageTitleSource(std::function<QString()> source) { pageTitle_ = std::move(source); }
    // "Page title - address - Zembra", without the parts not known.
    void updateWindowTitle();
    // The help window at that topic's page; F1 asks for the active child window's topic.
    void showHelp(int topic);
    HelpWindow* helpWindow() const { return help_; }

signals:
    // A new phone window exists (at start-up and after every device switch).
    void phoneWindowChanged(ZmPhone* phone);

protected:
    bool event(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // A developer view: the command that toggles it, its content and how its window is made.
    struct ViewSlot {
        int command = 0;
        int windowId = 0;
        TextViewModel* model = nullptr;
        std::function<ZmViewer*()> create;
        QPointer<ZmViewer> viewer;
        QPointer<QMdiSubWindow> window;
    };

    void createActions();
    void createBars();
    void createStatusBar();
    void connectSession();
    void openStartupChildren();

    // main_frame_views.cpp
    void createViewSlots();
    ViewSlot* slotOfCommand(int command);
    ViewSlot* slotOfWindow(int windowId);
    void openView(ViewSlot& slot);
    void toggleView(ViewSlot& slot);
    void handleViewNotify(qint64 first, int code, void* subject);
    void showSourcePosition(const ViewPositionRecord& record);
    void createPhoneWindow();
    void rebuildPhoneWindow();
    // View ▸ Phone: the phone window to the front, made anew when it was closed.
    void showPhoneWindow();
    void fillWindowMenu();
    ChildWindowLayout::Children childrenToArrange() const;
    // The configuration prefixes of the phone and the views (open or all), whose placements
    // go together.
    enum class ViewsNamed { Open, All };
    std::vector<QByteArray> childPrefixes(ViewsNamed views) const;
    QMdiSubWindow* childOfWindowId(int windowId) const;

    // main_frame_commands.cpp
    void connectActions();
    void openDocument();
    void saveDocument();
    void openInBrowser();
    void indentDocument();
    void goToTypedAddress();
    void editRequestProperties();
    void switchDevice(int index);
    void showAbout();

    // main_frame_options.cpp
    void showOptions();

    // main_frame_zoom.cpp
    void createZoomMenu();
    // View ▸ Zoom's commands; false for any other.
    bool runZoomCommand(int command);

    // main_frame_help.cpp
    void showHelpPage(const QString& page);
    QString helpFolder() const;
    int activeWindowId() const;
    // The topic F1 opens for the active child window.
    int activeHelpTopic() const;
    void showTips();

    // main_frame_bookmarks.cpp
    void connectBookmarksMenu();
    void addBookmark();
    void editBookmarks();
    void openBookmark(int index);
    void showBookmarkStatus(QAction* highlighted);
    bool runViewerCommand(int command);
    void scheduleCommandStates();
    std::function<QString()> pageTitle_;

    void setStatus(const QString& text, bool error);
    FrameState frameState() const;
    void storeSettings();

    Session& session_;
    MainWindowLayout startup_;
    FrameActions actions_;
    std::map<QString, QMenu*> menus_;
    QMenu* encodingMenu_ = nullptr;
    QMenu* deviceMenu_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QMenu* bookmarksMenu_ = nullptr;
    QMenu* zoomMenu_ = nullptr;
    bool statusShowsBookmark_ = false;
    QToolBar* toolBar_ = nullptr;
    AddressBar* addressBar_ = nullptr;
    QMdiArea* clientArea_ = nullptr;
    QLabel* statusIcon_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QLabel* statusPosition_ = nullptr;  // the second part: the source view's caret
    std::array<ViewSlot, 4> views_;
    QPointer<ZmPhone> phone_;
    QPointer<HelpWindow> help_;
    QPointer<QMdiSubWindow> phoneWindow_;
    ResourceWindows* resources_ = nullptr;
    ChildWindowLayout* childLayout_ = nullptr;
    bool commandStatesPending_ = false;
};
