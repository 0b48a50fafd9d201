/*
 * Covers the main window from two sides. Helpers that need no window are called directly: the
 * address history, stepping through the device list, filtering commands against the ones that
 * exist, arranging child windows, and recording moves and sizes into the settings. The frame tests
 * build a MainFrame on the MainFrameTest fixture and drive it the way a user would, through
 * actions, menus, keys and the address box. They then check what lands in the settings, in the
 * session and on the phone display. ResourcesFrameTest adds a page whose pictures and style sheet
 * fill the Resources view and its windows.
 */
#include "app/main_frame.h"
#include "app/address_bar.h"
#include "app/command_ids.h"
#include "app/help_window.h"
#include "app/main_menus.h"
#include "app/main_window_layout.h"
#include "app/resource_windows.h"
#include "app/session.h"
#include "config/config_store.h"
#include "config/device_catalogue.h"
#include "core/frame_events.h"
#include "core/notice.h"
#include "loopback_http_server.h"
#include "main_frame_fixture.h"
#include "phone/phone_display.h"
#include "phone/zm_phone.h"
#include "views/zm_image_viewer.h"
#include "views/zm_resources_view.h"
#include "views/zm_viewer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// ---- Windowless parts -------------------------------------------------------------------

QStringList historyAfter(int size, const QStringList& loads) {
    // The size comes from url.size in an otherwise empty configuration; each address is added in
    // order, and the entries are returned newest first.
    ConfigStore config;
    config.setInt("url.size", size);
    AddressHistory history;
    history.load(config);
    for (const QString& address : loads) {
        history.add(address);
    }
    return history.entries();
}

TEST(AddressHistoryTest, KeepsTheMostRecentDistinctAddressesUpToTheSize) {
    // Four addresses with room for three: a, the oldest, falls out and d leads.
    EXPECT_EQ(historyAfter(3, {"a", "b", "c", "d"}), (QStringList{"d", "c", "b"}));
    // Adding b again moves it to the front instead of storing a second copy; a is still gone, so
    // the list is b, d, c.
    EXPECT_EQ(historyAfter(3, {"a", "b", "c", "d", "b"}), (QStringList{"b", "d", "c"}));
    // The drop-down list compares without regard to case; the newest spelling stays.
    EXPECT_EQ(historyAfter(3, {"http://A/", "http://a/"}), (QStringList{"http://a/"}));
}

TEST(AddressHistoryTest, StoresAndReadsBackWithoutStaleCopies) {
    ConfigStore config;
    config.setInt("url.size", 3);
    config.setString("url.0", "first");
    // An empty slot is skipped on load, so the two remaining entries close up into slots 0 and 1.
    config.setString("url.1", "");
    config.setString("url.2", "third");
    AddressHistory history;
    history.load(config);
    EXPECT_EQ(history.entries(), (QStringList{"first", "third"}));

    history.store(config);
    // The entry that moved up must not stay behind in its old slot too.
    EXPECT_EQ(config.getString("url.1"), "third");
    EXPECT_EQ(config.getString("url.2"), "");
    AddressHistory again;
    again.load(config);
    EXPECT_EQ(again.entries(), (QStringList{"first", "third"}));
}

TEST(DeviceStepTest, BracketsSkipOneSeparatorAndStopAtTheEnds) {
    ConfigStore config;
    const char* names[] = {"A", "-", "B"};
    for (int i = 0; i < 3; ++i) {
        config.setStringAt("device.%d.name", i, names[i]);
        config.setStringAt("device.%d.cfg", i, "x.cfg");
    }
    DeviceCatalogue catalogue;
    ASSERT_TRUE(catalogue.loadCatalogue(config));
    // From A at index 0 the step passes over the separator at 1 and lands on B at 2; the reverse
    // step does the same in the other direction.
    EXPECT_EQ(nextDevice(catalogue, 0), 2);
    EXPECT_EQ(previousDevice(catalogue, 2), 0);
    // There is nothing before the first device or after the last, so both steps give no value
    // instead of wrapping around.
    EXPECT_EQ(previousDevice(catalogue, 0), std::nullopt);
    EXPECT_EQ(nextDevice(catalogue, 2), std::nullopt);
}

TEST(PresentCommandsTest, DropsMissingCommandsAndTheSeparatorsTheyLeaveLoose) {
    // Zero stands for a separator. Dropping 2 and 4 leaves 1,0,3,0,0,5, and the doubled separator
    // shrinks to one, giving 1,0,3,0,5.
    EXPECT_EQ(presentCommands({1, 0, 2, 3, 0, 4, 0, 5}, {1, 3, 5}),
              (std::vector<int>{1, 0, 3, 0, 5}));
    // Only 2 is left, so every separator would sit at an end or beside another separator, and all
    // of them go.
    EXPECT_EQ(presentCommands({0, 1, 0, 0, 2, 0}, {2}), (std::vector<int>{2}));
    // When no command exists, the separators go as well and nothing remains.
    EXPECT_TRUE(presentCommands({1, 0, 2}, {}).empty());
}

TEST(ArrangeTest, PhoneAtTopLeftAndViewsShareTheColumnBesideIt) {
    // The column beside a 420-wide phone is 1000 - 420 = 580 wide. Dividing 800 by 3 in integers
    // gives 266 for each view.
    const ArrangedChildren arranged = arrangeChildren(QSize(1000, 800), QSize(420, 700), 3);
    EXPECT_EQ(arranged.phone, QRect(0, 0, 420, 700));
    ASSERT_EQ(arranged.views.size(), 3u);
    EXPECT_EQ(arranged.views[0], QRect(420, 0, 580, 266));
    EXPECT_EQ(arranged.views[1], QRect(420, 266, 580, 266));
    // The last one takes what the division leaves, so the column is filled to the bottom.
    EXPECT_EQ(arranged.views[2], QRect(420, 532, 580, 268));
}

TEST(MainWindowLayoutTest, MovesAndSizesAreRecordedOnlyInNormalState) {
    ConfigStore config;
    // The layout is written in the normal state first, so that a later maximised move can be shown
    // to leave this rectangle alone.
    MainWindowLayout{QRect(10, 20, 800, 600), FrameState::Normal, 30108}.write(config);

    // While maximised, only main.type changes, to 2; the rectangle keeps the normal one.
    recordFrameMoved(config, FrameState::Maximised, QPoint(0, 0));
    recordFrameResized(config, FrameState::Maximised, QSize(1920, 1080));
    EXPECT_EQ(config.getInt("main.type"), 2);
    EXPECT_EQ(MainWindowLayout::read(config).rect, QRect(10, 20, 800, 600));

    // Back in the normal state, main.type returns to 0, and the move and the resize both land in
    // the rectangle.
    recordFrameMoved(config, FrameState::Normal, QPoint(30, 40));
    recordFrameResized(config, FrameState::Normal, QSize(700, 500));
    EXPECT_EQ(config.getInt("main.type"), 0);
    EXPECT_EQ(MainWindowLayout::read(config).rect, QRect(30, 40, 700, 500));
}

// ---- The frame --------------------------------------------------------------------------

TEST_F(MainFrameTest, ToolbarButtonsFollowTheFixedOrderOfTheCommandsThatExist) {
    makeFrame();
    std::vector<int> buttons;
    // Each action's data holds its command id. A separator is recorded as 0 so that the list
    // compares directly with the expected layout.
    for (QAction* action : frame->mainToolBar().actions()) {
        buttons.push_back(action->isSeparator() ? 0 : action->data().toInt());
    }
    using namespace command;
    EXPECT_EQ(buttons, (std::vector<int>{Open,
                                         Save,
                                         0,
                                         Stop,
                                         Reload,
                                         Back,
                                         Forward,
                                         AddBookmark,
                                         0,
                                         ViewSource,
                                         ViewMessages,
                                         ViewWmlContext,
                                         ViewTraffic,
                                         0,
                                         SelectAll,
                                         Copy,
                                         Search,
                                         0,
                                         UnwrapMode,
                                         DecodeEntities,
                                         OpenInBrowser,
                                         0,
                                         HelpContents}));
    // Every button, separators aside, must have an icon, shown at 16 by 16.
    EXPECT_EQ(frame->mainToolBar().iconSize(), QSize(16, 16));
    for (QAction* action : frame->mainToolBar().actions()) {
        EXPECT_TRUE(action->isSeparator() || !action->icon().isNull())
            << action->toolTip().toStdString();
    }
}

TEST_F(MainFrameTest, MinimisedTypeStartsNormalAndIsStoredAsZero) {
    // A stored main.type of 1 becomes 0 as soon as the frame is built, and it stays 0 after
    // closing, so a run never starts minimised.
    config.setInt("main.type", 1);
    makeFrame();
    EXPECT_EQ(config.getInt("main.type"), 0);
    showFrame();
    EXPECT_FALSE(frame->isMinimized());
    frame->close();
    EXPECT_EQ(config.getInt("main.type"), 0);
}

TEST_F(MainFrameTest, SaveZeroKeepsTheStartUpLayoutButStoresTheHistory) {
    // With main.save 0, the moves and sizes of the run are recorded while it lasts, but the
    // rectangle from the settings is put back on close.
    config.setInt("main.save", 0);
    makeFrame();
    showFrame();
    frame->move(frame->pos() + QPoint(37, 23));
    frame->resize(frame->size() + QSize(50, 40));
    QCoreApplication::processEvents();
    // The run itself records the moves...
    EXPECT_NE(config.getInt("main.rect.width"), 1180);
    // Showing an address in the bar adds it to the history, which is stored even though the layout
    // is not.
    frame->addressBar().showAddress("http://example.com/");

    frame->close();
    // ...and the shut-down drops them.
    EXPECT_EQ(MainWindowLayout::read(config).rect, QRect(60, 40, 1180, 820));
    EXPECT_EQ(config.getString("url.0"), "http://example.com/");
}

TEST_F(MainFrameTest, SaveOneKeepsTheMovesOfTheRun) {
    makeFrame();
    showFrame();
    // With main.save left as shipped, the size set during the run is what close leaves in the
    // settings.
    frame->resize(900, 700);
    QCoreApplication::processEvents();
    frame->close();
    EXPECT_EQ(config.getInt("main.rect.width"), 900);
    EXPECT_EQ(config.getInt("main.rect.height"), 700);
}

TEST_F(MainFrameTest, MaximisingKeepsTheNormalSize) {
    makeFrame();
    showFrame();
    frame->resize(800, 600);
    QCoreApplication::processEvents();
    // Maximising records main.type 2 while the rectangle keeps the 800 by 600 set just before.
    frame->showMaximized();
    QCoreApplication::processEvents();
    EXPECT_EQ(config.getInt("main.type"), 2);
    EXPECT_EQ(config.getInt("main.rect.width"), 800);
    EXPECT_EQ(config.getInt("main.rect.height"), 600);
}

TEST_F(MainFrameTest, LockKeepsTheMinimumSize) {
    // Each makeFrame replaces the frame, so each setting is checked on a frame built under it:
    // main.lock 1 gives a 463 by 340 minimum, and 0 gives none.
    for (auto [lock, minimum] : {std::pair{1, QSize(463, 340)}, std::pair{0, QSize(0, 0)}}) {
        config.setInt("main.lock", lock);
        makeFrame();
        EXPECT_EQ(frame->minimumSize(), minimum) << "main.lock " << lock;
    }
    config.setInt("main.lock", 1);
    makeFrame();
    showFrame();
    // A resize below the minimum is held at the minimum by the widget, so both sides stay at least
    // as large.
    frame->resize(200, 100);
    QCoreApplication::processEvents();
    EXPECT_GE(frame->width(), 463);
    EXPECT_GE(frame->height(), 340);
}

TEST_F(MainFrameTest, ViewsOpenAsConfiguredAndClosingOneUnchecksItsCommand) {
    makeFrame();
    // zembra.cfg opens source, traffic and messages, not the WML context.
    EXPECT_NE(frame->view(view_window::kSource), nullptr);
    EXPECT_NE(frame->view(view_window::kTraffic), nullptr);
    EXPECT_EQ(frame->view(view_window::kWmlContext), nullptr);
    QAction* traffic = frame->commandAction(command::ViewTraffic);
    EXPECT_TRUE(traffic->isChecked());
    EXPECT_FALSE(frame->commandAction(command::ViewWmlContext)->isChecked());

    // Closing the view's subwindow clears the view, unchecks its toggle and writes
    // logviewer.visible 0.
    frame->view(view_window::kTraffic)->parentWidget()->close();
    EXPECT_FALSE(traffic->isChecked());
    EXPECT_EQ(frame->view(view_window::kTraffic), nullptr);
    EXPECT_EQ(config.getInt("logviewer.visible"), 0);

    // The toggle opens it again and makes it active; a second toggle closes the active view.
    traffic->trigger();
    ASSERT_NE(frame->view(view_window::kTraffic), nullptr);
    EXPECT_TRUE(traffic->isChecked());
    EXPECT_EQ(frame->activeViewer(), frame->view(view_window::kTraffic));
    traffic->trigger();
    EXPECT_FALSE(traffic->isChecked());
    EXPECT_EQ(frame->view(view_window::kTraffic), nullptr);
}

TEST_F(MainFrameTest, StartUpActivatesTheRememberedChild) {
    // The remembered child is read at construction, and the setting keeps its value after the
    // frame has activated that child.
    config.setInt("main.active", view_window::kMessages);
    makeFrame();
    EXPECT_EQ(config.getInt("main.active"), view_window::kMessages);
    EXPECT_EQ(frame->clientArea().currentSubWindow()->widget(),
              frame->view(view_window::kMessages));
}

TEST_F(MainFrameTest, EnterInTheAddressBoxLoadsTheTypedAddress) {
    makeFrame();
    showFrame();
    const QString address = "file://" + writeDeck();
    // Before any document is loaded there is nothing to save.
    EXPECT_FALSE(frame->commandAction(command::Save)->isEnabled());

    typeAddressAndPressEnter(address);
    // One Enter makes one request, one session history entry, and one entry at the top of both the
    // address history and the drop-down box.
    EXPECT_EQ(session.request().address.text, address);
    EXPECT_EQ(session.history().size(), 1);
    EXPECT_EQ(frame->addressBar().history().entries().value(0), address);
    EXPECT_EQ(frame->addressBar().box()->itemText(0), address);
    // The test calls refreshCommandStates before it reads the enabled state of Save.
    frame->refreshCommandStates();
    EXPECT_TRUE(frame->commandAction(command::Save)->isEnabled());

    // Enter in a view goes nowhere.
    ZmViewer* source = frame->view(view_window::kSource);
    source->setFocus();
    QTest::keyClick(source, Qt::Key_Return);
    QCoreApplication::processEvents();
    // The session history still has one entry, so the key went to the view and did not load a
    // page.
    EXPECT_EQ(session.history().size(), 1);
}

TEST_F(MainFrameTest, WindowTitleNamesThePageAndItsAddress) {
    makeFrame();
    QString pageTitle;
    // The lambda reads pageTitle by reference each time it is called, so a later assignment
    // changes the next title.
    frame->setPageTitleSource([&pageTitle] { return pageTitle; });
    showFrame();
    const QString address = "file://" + writeDeck();
    typeAddressAndPressEnter(address);
    // The title can change after the key press has returned, so the test waits for it instead of
    // reading it at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->windowTitle() != "Zembra"; }));
    EXPECT_EQ(frame->windowTitle(), address + " - Zembra");

    // Leading and trailing blanks are dropped and the inner newline and spaces collapse to one
    // space: " Harbour\n  news " becomes "Harbour news".
    pageTitle = " Harbour\n  news ";
    typeAddressAndPressEnter(address);
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->windowTitle().startsWith("Harbour"); }));
    EXPECT_EQ(frame->windowTitle(), "Harbour news - " + address + " - Zembra");
}

TEST_F(MainFrameTest, DesktopShortcutsGoBackAndForwardFocusTheAddressAndQuit) {
    makeFrame();
    showFrame();
    const QString first = "file://" + writeDeck();
    // A second file with the same deck makes the second address differ from the first, so the
    // history holds two entries.
    QFile::copy(dir.filePath("deck.wml"), dir.filePath("other.wml"));
    typeAddressAndPressEnter(first);
    typeAddressAndPressEnter("file://" + dir.filePath("other.wml"));
    ASSERT_EQ(session.history().size(), 2);
    frame->refreshCommandStates();
    ZmViewer* source = frame->view(view_window::kSource);
    source->setFocus();

    // The platform's standard Back and Forward sequences are sent to the source view, not to the
    // address box.
    QTest::keySequence(source, QKeySequence(QKeySequence::Back));
    QCoreApplication::processEvents();
    EXPECT_EQ(session.mainDocument().address.text, first);
    QTest::keySequence(source, QKeySequence(QKeySequence::Forward));
    QCoreApplication::processEvents();
    EXPECT_EQ(session.mainDocument().address.text, "file://" + dir.filePath("other.wml"));

    // Ctrl+L moves focus to the address box and selects all of its text, ready to be typed over.
    QTest::keySequence(source, QKeySequence(Qt::CTRL | Qt::Key_L));
    QLineEdit* edit = frame->addressBar().box()->lineEdit();
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), edit->text());

    // Ctrl+Q closes the frame, which leaves it hidden.
    QTest::keySequence(source, QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(MainFrameTest, FailedLoadShowsTheErrorIcon) {
    makeFrame();
    showFrame();
    EXPECT_FALSE(frame->statusShowsError());
    // A missing local file fails the load, and the status bar shows the error icon with the
    // reader's message.
    typeAddressAndPressEnter("file://" + dir.filePath("missing.wml"));
    EXPECT_TRUE(frame->statusShowsError());
    EXPECT_TRUE(frame->statusText().startsWith("Error reading local file"))
        << frame->statusText().toStdString();
}

TEST_F(MainFrameTest, MessageDoubleClickShowsTheSourceLine) {
    makeFrame();
    showFrame();
    typeAddressAndPressEnter("file://" + writeDeck());
    ASSERT_GE(session.source().lineCount(), 3);

    // What the messages view reports for a message about the third line.
    ZmViewer* messages = frame->view(view_window::kMessages);
    ASSERT_NE(messages, nullptr);
    // Lines are counted from zero, so 2 is the deck's third line. The whole line gets selected:
    // the anchor sits at its start and the caret at its length.
    emit messages->doubleClicked(view_window::kMessages, view_window::kSource, 2, 0);
    EXPECT_EQ(session.source().anchor(), (TextPos{2, 0}));
    EXPECT_EQ(session.source().caret(), (TextPos{2, int(session.source().line(2).size())}));
    EXPECT_EQ(frame->activeViewer(), frame->view(view_window::kSource));

    // A message about no line leaves the source alone.
    session.source().setSelection({0, 0}, {0, 0});
    ViewPositionRecord record{view_window::kMessages, view_window::kSource, -1, 0};
    sendFrameEvent(frame.get(), FrameEventKind::ViewNotify, 0, kViewShowSourceLine, &record);
    EXPECT_FALSE(session.source().hasSelection());
}

TEST_F(MainFrameTest, SelectAllGoesToTheActiveView) {
    makeFrame();
    showFrame();
    typeAddressAndPressEnter("file://" + writeDeck());
    frame->clientArea().setActiveSubWindow(
        qobject_cast<QMdiSubWindow*>(frame->view(view_window::kSource)->parentWidget()));
    frame->view(view_window::kSource)->setFocus();
    frame->refreshCommandStates();
    QAction* selectAll = frame->commandAction(command::SelectAll);
    ASSERT_TRUE(selectAll->isEnabled());
    selectAll->trigger();
    // Select All runs in the active source view and selects from the first character through the
    // last line.
    EXPECT_EQ(session.source().anchor(), (TextPos{0, 0}));
    EXPECT_EQ(session.source().caret().line, session.source().lineCount() - 1);
}

TEST_F(MainFrameTest, DecodeEntitiesShowsTheSourceAgainWhileTheSourceViewIsActive) {
    makeFrame();
    showFrame();
    const QString path = dir.filePath("entities.wml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file has no newline, so the source holds a single line. The doubly escaped ampersand
    // shows whether one level of entities was decoded.
    file.write("<wml><card><p>A &amp;amp; B</p></card></wml>");
    file.close();
    typeAddressAndPressEnter("file://" + path);
    ASSERT_EQ(session.source().lineCount(), 1);
    EXPECT_TRUE(session.source().highlighted());

    const auto activate = [this](int windowId) {
        frame->clientArea().setActiveSubWindow(
            qobject_cast<QMdiSubWindow*>(frame->view(windowId)->parentWidget()));
        frame->view(windowId)->setFocus();
        frame->refreshCommandStates();
    };
    QAction* decode = frame->commandAction(command::DecodeEntities);
    // While the messages view is active, the command is disabled; it applies only to the source
    // view.
    activate(view_window::kMessages);
    EXPECT_FALSE(decode->isEnabled());
    activate(view_window::kSource);
    ASSERT_TRUE(decode->isEnabled());
    EXPECT_FALSE(decode->isChecked());

    // Turning the command on stores srcviewer.escape 1 and shows the source once more with
    // &amp;amp; decoded to &amp;. Turning it off restores the raw text.
    decode->trigger();
    frame->refreshCommandStates();
    EXPECT_EQ(config.getInt("srcviewer.escape"), 1);
    EXPECT_TRUE(decode->isChecked());
    EXPECT_EQ(session.source().line(0), "<wml><card><p>A &amp; B</p></card></wml>");

    decode->trigger();
    frame->refreshCommandStates();
    EXPECT_EQ(config.getInt("srcviewer.escape"), 0);
    EXPECT_FALSE(decode->isChecked());
    EXPECT_EQ(session.source().line(0), "<wml><card><p>A &amp;amp; B</p></card></wml>");
}

TEST_F(MainFrameTest, DeviceSwitchRebuildsThePhoneAndMovesTheCheckMark) {
    makeFrame();
    QMenu* devices = frame->menu("&Device");
    ASSERT_NE(devices, nullptr);
    // The menu's three entries follow the shipped device list, and the shipped device.cur of 1
    // puts the check mark on the second entry.
    ASSERT_EQ(devices->actions().size(), 3);
    EXPECT_TRUE(devices->actions()[1]->isChecked());
    ZmPhone* before = frame->phoneWindow();

    // Choosing another device stores its index, moves the check mark, and builds a new phone
    // window whose settings carry that device's name.
    devices->actions()[0]->trigger();
    EXPECT_EQ(config.getInt("device.cur"), 0);
    EXPECT_TRUE(devices->actions()[0]->isChecked());
    EXPECT_FALSE(devices->actions()[1]->isChecked());
    ASSERT_NE(frame->phoneWindow(), nullptr);
    EXPECT_NE(frame->phoneWindow(), before);
    EXPECT_EQ(frame->phoneWindow()->settings().name, session.catalogue().name(0));

    // The next device after 0 is 1.
    frame->runCommand(command::NextDevice);
    EXPECT_EQ(config.getInt("device.cur"), 1);
}

TEST_F(MainFrameTest, DeviceSwitchFailsTheTransferInFlightAndAsksForAReload) {
    LoopbackHttpServer server;
    // The server holds its reply, so the transfer stays in flight until the test acts. The wait of
    // up to 10 seconds covers the request reaching the server.
    server.hold("/slow.wml",
                httpReply("200 OK", "Content-Type: text/vnd.wap.wml\r\n",
                          "<?xml version=\"1.0\"?><wml><card><p>Slow</p></card></wml>"));
    makeFrame();
    typeAddressAndPressEnter(server.address("/slow.wml"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestsFor("/slow.wml") == 1; }, 10000));
    ASSERT_TRUE(session.transfersInFlight());

    // Switching devices ends the open transfer and fails the main document. The status asks for a
    // reload, prefixed with the server's host.
    frame->runCommand(command::NextDevice);
    EXPECT_FALSE(session.transfersInFlight());
    EXPECT_EQ(session.mainDocument().state, LoadedDocument::Failed);
    EXPECT_EQ(session.statusText(), "127.0.0.1: Internet settings were changed, press 'Reload'");
    EXPECT_TRUE(session.statusIsError());
}

TEST_F(MainFrameTest, ViewPhoneBringsAClosedPhoneWindowBack) {
    makeFrame();
    showFrame();
    QSignalSpy rebuilt(frame.get(), &MainFrame::phoneWindowChanged);
    ASSERT_NE(frame->phoneWindow(), nullptr);
    // Closing the phone's subwindow leaves no phone window. The test waits because the window can
    // go away after close returns.
    frame->phoneChildWindow()->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->phoneWindow() == nullptr; }));

    // The spy counts phoneWindowChanged: one emission means the command built exactly one new
    // phone.
    frame->commandAction(command::ViewPhone)->trigger();
    ASSERT_NE(frame->phoneWindow(), nullptr);
    EXPECT_TRUE(frame->phoneWindow()->isVisible());
    EXPECT_EQ(rebuilt.size(), 1);

    // While it is open, the command only brings it to the front.
    frame->commandAction(command::ViewPhone)->trigger();
    EXPECT_EQ(rebuilt.size(), 1);
    EXPECT_EQ(frame->clientArea().activeSubWindow(), frame->phoneChildWindow());
}

class BrokenDeviceFrameTest : public MainFrameTest {
protected:
    void adjustConfiguration() override {
        // The hook runs before the session starts, so the third device's configuration file does
        // not exist from the start.
        config.setString("device.2.cfg", "devices/missing/missing.cfg");
    }
};

TEST_F(BrokenDeviceFrameTest, FailedDeviceSwitchKeepsTheCurrentDevice) {
    makeFrame();
    QMenu* devices = frame->menu("&Device");
    ZmPhone* before = frame->phoneWindow();

    // A failed switch gives one notice and leaves everything as it was: device.cur stays 1, the
    // check mark stays on the second entry, and the phone window is the same object.
    devices->actions()[2]->trigger();
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].text, "Can't load phone configuration file!");
    EXPECT_EQ(config.getInt("device.cur"), 1);
    EXPECT_TRUE(devices->actions()[1]->isChecked());
    EXPECT_FALSE(devices->actions()[2]->isChecked());
    EXPECT_EQ(frame->phoneWindow(), before);
}

TEST_F(MainFrameTest, BracketKeysStepDevicesButTypeIntoTheAddressBox) {
    makeFrame();
    showFrame();
    QLineEdit* edit = frame->addressBar().box()->lineEdit();
    edit->setFocus();
    edit->clear();
    // In the address box a bracket is only typed text, and device.cur stays at the shipped 1.
    QTest::keyClick(edit, '[');
    EXPECT_EQ(edit->text(), "[");
    EXPECT_EQ(config.getInt("device.cur"), 1);

    ZmViewer* source = frame->view(view_window::kSource);
    source->setFocus();
    // In a view the same key steps to the previous device, from 1 to 0.
    QTest::keyClick(source, '[');
    EXPECT_EQ(config.getInt("device.cur"), 0);
}

TEST_F(MainFrameTest, ArrangePutsThePhoneTopLeftAndStacksTheViewsBesideIt) {
    makeFrame();
    showFrame();
    // Opening the WML context gives four views. Maximising one first checks that Arrange brings it
    // back to normal size.
    frame->commandAction(command::ViewWmlContext)->trigger();
    frame->view(view_window::kSource)->parentWidget()->showMaximized();
    frame->commandAction(command::Arrange)->trigger();

    const QRect phone = frame->phoneChildWindow()->geometry();
    EXPECT_EQ(phone.topLeft(), QPoint(0, 0));
    int top = 0;
    for (int id : {view_window::kSource, view_window::kMessages, view_window::kTraffic,
                   view_window::kWmlContext}) {
        QWidget* window = frame->view(id)->parentWidget();
        EXPECT_FALSE(window->isMaximized()) << id;
        // Each view sits at the phone's right edge, directly below the one before, so top
        // accumulates their heights.
        EXPECT_EQ(window->geometry().topLeft(), QPoint(phone.width(), top)) << id;
        top += window->height();
    }
    // The views together fill the client area to the bottom, as arrangeChildren shares out the
    // height.
    EXPECT_EQ(top, frame->clientArea().viewport()->height());
}

TEST_F(MainFrameTest, CopyTextAndCopyPageFollowWhatThePhoneShows) {
    PhoneDisplay display(session);
    // The display is a local of the test body while the session is a fixture member, so the
    // session is pointed away from the display before the test ends.
    session.setPageDisplay(&display);
    makeFrame();
    display.attach(*frame->phoneWindow());
    showFrame();
    QAction* copyText = frame->commandAction(command::CopyText);
    QAction* copyPage = frame->commandAction(command::CopyPage);
    frame->refreshCommandStates();
    // With no page on the phone, neither copy command is enabled.
    EXPECT_FALSE(copyText->isEnabled());
    EXPECT_FALSE(copyPage->isEnabled());

    typeAddressAndPressEnter("file://" + writeDeck());
    frame->refreshCommandStates();
    ASSERT_TRUE(copyText->isEnabled());
    ASSERT_TRUE(copyPage->isEnabled());
    QGuiApplication::clipboard()->clear();
    copyText->trigger();
    // Copy text puts the phone's words on the clipboard, so the deck's second paragraph appears;
    // Copy page puts an image there.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains("Two"));
    copyPage->trigger();
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
    session.setPageDisplay(nullptr);
}

// A device switch shows the page again on the new phone, error screen included; the next page
// replaces it.
TEST_F(MainFrameTest, ThePhoneShowsTheErrorScreenUntilTheNextPage) {
    PhoneDisplay display(session);
    session.setPageDisplay(&display);
    makeFrame();
    // Each phone built by a device switch gets the display attached. Without this the display
    // would stay on the destroyed phone.
    QObject::connect(frame.get(), &MainFrame::phoneWindowChanged, frame.get(),
                     [&display](ZmPhone* phone) {
                         if (phone)
                             display.attach(*phone);
                     });
    display.attach(*frame->phoneWindow());
    showFrame();
    const QString path = dir.filePath("page.xhtml");
    QFile page(path);
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<?xml version=\"1.0\"?>\n<html><body><p>Harbour news</p></body></html>\n");
    page.close();
    typeAddressAndPressEnter("file://" + path);
    ASSERT_TRUE(display.contentText().contains("Harbour news"));

    // Device 0 cannot show XHTML. The same page comes back as an error screen, and the status
    // shows the error icon.
    frame->runCommand(command::PreviousDevice);
    ASSERT_EQ(config.getInt("device.cur"), 0);
    EXPECT_TRUE(frame->statusShowsError());
    EXPECT_EQ(display.pageTitle(), "Content error");
    EXPECT_TRUE(display.contentText().contains("This phone does not support XHTML"));
    // Returning to device 1 shows the page again and clears the error icon.
    frame->runCommand(command::NextDevice);
    EXPECT_FALSE(frame->statusShowsError());
    EXPECT_TRUE(display.contentText().contains("Harbour news"));

    frame->runCommand(command::PreviousDevice);
    // The deck is WML, so device 0 can show it: the error screen and its title give way to the
    // deck's words.
    typeAddressAndPressEnter("file://" + writeDeck());
    EXPECT_EQ(display.pageTitle(), QString());
    EXPECT_FALSE(display.contentText().contains("This phone does not support XHTML"));
    EXPECT_TRUE(display.contentText().contains("Two"));
    session.setPageDisplay(nullptr);
}

TEST_F(MainFrameTest, WorkOfflineSwitchesTheSettingAndShowsIt) {
    makeFrame();
    QAction* offline = frame->commandAction(command::WorkOffline);
    ASSERT_TRUE(offline->isCheckable());
    // The first trigger turns offline mode on and the second turns it off. The setting and the
    // check mark follow each time.
    for (const int expected : {1, 0}) {
        offline->trigger();
        frame->refreshCommandStates();
        EXPECT_EQ(session.config().getInt("http.offline"), expected);
        EXPECT_EQ(offline->isChecked(), expected == 1);
    }
}

TEST_F(MainFrameTest, MenusHoldOnlyCommandsThatWork) {
    makeFrame();
    QMenu* file = frame->menu("&File");
    ASSERT_NE(file, nullptr);
    QStringList texts;
    for (QAction* action : file->actions()) {
        // Separators are listed as "-". Texts keep their & mnemonics, and where an action has a
        // shortcut, it follows a tab.
        texts << (action->isSeparator() ? "-" : action->text());
    }
    EXPECT_EQ(texts, (QStringList{"&Open", "&Save", "-", "&Back", "&Forward", "&Reload", "&Stop",
                                  "-", "Work o&ffline", "-", "E&xit"}));

    QStringList view;
    for (QAction* action : frame->menu("&View")->actions()) {
        view << (action->isSeparator() ? "-" : action->text());
    }
    QStringList edit;
    for (QAction* action : frame->menu("&Edit")->actions()) {
        edit << (action->isSeparator() ? "-" : action->text());
    }
    EXPECT_EQ(edit, (QStringList{"Select &all\tCtrl+A", "&Copy\tCtrl+C", "Copy &text", "Copy &page",
                                 "-", "&Search\tCtrl+F"}));
    // Follow file changes is on by default and kept in the settings when turned off.
    QAction* follow = frame->commandAction(command::FollowFileChanges);
    frame->refreshCommandStates();
    EXPECT_TRUE(follow->isChecked());
    // Turning the toggle off both stops the session following files and stores view.follow_files
    // 0; turning it on again resumes following.
    follow->trigger();
    frame->refreshCommandStates();
    EXPECT_FALSE(follow->isChecked());
    EXPECT_FALSE(session.followsFiles());
    EXPECT_EQ(config.getInt("view.follow_files"), 0);
    follow->trigger();
    EXPECT_TRUE(session.followsFiles());

    EXPECT_EQ(view, (QStringList{"&Phone", "&Zoom", "&Source", "&Messages", "&WML context",
                                 "HTTP &Traffic", "&Resources", "-", "En&coding", "-",
                                 "Decode &entities", "&Unwrap mode", "-", "&Follow file changes"}));

    QMenu* window = frame->menu("&Window");
    // The Window menu is filled when it is about to show, so the signal is emitted by hand before
    // its actions are read.
    emit window->aboutToShow();
    QStringList children;
    for (QAction* action : window->actions()) {
        const int id = action->data().toInt();
        // Only ids from FirstWindow through the next hundred name child windows; the menu's other
        // entries are skipped.
        if (id >= command::FirstWindow && id < command::FirstWindow + 100) {
            children << action->text();
        }
    }
    QStringList titles;
    for (QMdiSubWindow* child : frame->clientArea().subWindowList()) {
        // The expected entries number the client area's subwindows in their list order, starting
        // at &1.
        titles << QStringLiteral("&%1 %2").arg(titles.size() + 1).arg(child->windowTitle());
    }
    EXPECT_EQ(children, titles);
    EXPECT_TRUE(titles.contains("&1 Source")) << titles.join(", ").toStdString();
}

// ---- Resources and Indent -----------------------------------------------------------------

class ResourcesFrameTest : public MainFrameTest {
protected:
    void writeFile(const QString& name, const QByteArray& bytes) {
        // The file goes into the fixture's temporary folder, so later loads can reach it by name.
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // An XHTML page with a picture, a missing picture and a style sheet, shown in the frame.
    void showPageWithResources() {
        // The picture is 200 by 50, the size the copy test expects on the clipboard. The style
        // sheet's text is 21 bytes long.
        QImage picture(200, 50, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        ASSERT_TRUE(picture.save(dir.filePath("a.png")));
        writeFile("s.css", "p{color:red;margin:0}");
        writeFile("page.html",
                  "<html><head><title>R</title><link rel=\"stylesheet\" type=\"text/css\" "
                  "href=\"s.css\"/></head><body><p><img src=\"a.png\" alt=\"a\"/><img "
                  "src=\"missing.gif\" alt=\"m\"/></p></body></html>");
        // The display is attached to the session before the frame is built, and to the phone once
        // the frame exists.
        session.setPageDisplay(&display);
        makeFrame();
        display.attach(*frame->phoneWindow());
        showFrame();
        typeAddressAndPressEnter("file://" + dir.filePath("page.html"));
        // The page is parsed on the worker; its resources are asked for once it is laid out.
        ASSERT_TRUE(QTest::qWaitFor([this] { return session.resources().size() == 3; }, 10000));
        QCoreApplication::processEvents();
    }

    // display is a member of this class and is destroyed before the base fixture's session, so the
    // session lets go of it first.
    void TearDown() override { session.setPageDisplay(nullptr); }

    ZmResourcesView& resourcesView() { return frame->resourceWindows().view(); }

    // Enter or a double-click on the row whose address ends so.
    void activateRow(const QString& ending) {
        // A row is found by the ending of its address in the first column. Emitting itemActivated
        // is what Enter or a double-click does; if no row matches, the test fails.
        QTreeWidget& list = resourcesView().list();
        for (int i = 0; i < list.topLevelItemCount(); ++i) {
            if (list.topLevelItem(i)->text(0).endsWith(ending)) {
                emit list.itemActivated(list.topLevelItem(i), 0);
                QCoreApplication::processEvents();
                return;
            }
        }
        ADD_FAILURE() << "no row for " << ending.toStdString();
    }

    // The pictures and style sheets are fetched for the page shown on the phone.
    PhoneDisplay display{session};
};

TEST_F(ResourcesFrameTest, ViewResourcesListsWhatThePageLoadedAndWhatFailed) {
    showPageWithResources();
    frame->commandAction(command::ViewResources)->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(resourcesView().isVisible());

    QStringList rows;
    for (const ResourceRow& row : resourcesView().rows()) {
        // Each row becomes file name, type, size and status. The list is sorted so the check does
        // not depend on the order of arrival.
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(row.address.section('/', -1), QString::fromLatin1(row.contentType))
                    .arg(row.size)
                    .arg(row.status);
    }
    rows.sort();
    // The size of the picture is read from the saved file, so the check holds whatever the encoder
    // wrote.
    const qsizetype pngSize = QFile(dir.filePath("a.png")).size();
    // The missing picture is listed with size 0 and Failed status; the style sheet with its 21
    // bytes.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("a.png image/png %1 Loaded").arg(pngSize),
                                 "missing.gif image/gif 0 Failed", "s.css text/css 21 Loaded"}));
    EXPECT_EQ(resourcesView().list().iconSize(), QSize(64, 32));

    // The next page's resources replace them.
    typeAddressAndPressEnter("file://" + writeDeck());
    QCoreApplication::processEvents();
    EXPECT_TRUE(resourcesView().rows().empty());
}

TEST_F(ResourcesFrameTest, RowsOpenOneWindowEachFoundAgainByAddress) {
    showPageWithResources();
    frame->commandAction(command::ViewResources)->trigger();
    QCoreApplication::processEvents();

    activateRow("a.png");
    // The first activation of the picture's row opens one window, titled with the file's address.
    ASSERT_EQ(frame->resourceWindows().windowCount(), 1);
    ZmImageViewer* image = frame->resourceWindows().activeImageViewer();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->parentWidget()->windowTitle(), "file://" + dir.filePath("a.png"));
    frame->refreshCommandStates();
    QAction* copy = frame->commandAction(command::Copy);
    ASSERT_TRUE(copy->isEnabled());
    // Copy in the image window puts the picture on the clipboard at its own size.
    copy->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(200, 50));

    // A missing picture has no window to open.
    activateRow("missing.gif");
    EXPECT_EQ(frame->resourceWindows().windowCount(), 1);

    // The style sheet opens a second window, a text view whose first line is the sheet's text.
    activateRow("s.css");
    ASSERT_EQ(frame->resourceWindows().windowCount(), 2);
    ZmViewer* sheet = frame->activeViewer();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->model().line(0), "p{color:red;margin:0}");
    EXPECT_TRUE(frame->resourceWindows().activeIsStyleSheet());

    // The same row again brings its window back to the front instead of opening another.
    activateRow("a.png");
    EXPECT_EQ(frame->resourceWindows().windowCount(), 2);
    EXPECT_EQ(frame->resourceWindows().activeImageViewer(), image);

    // Closing the picture's window and activating its row opens it again, zoom kept.
    image->runCommand(ZmImageViewer::kIncrease);
    image->parentWidget()->close();
    QCoreApplication::processEvents();
    activateRow("a.png");
    ZmImageViewer* reopened = frame->resourceWindows().activeImageViewer();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->model().zoomStep(), ImageViewerModel::kBaseZoomStep + 1);
    EXPECT_EQ(frame->resourceWindows().windowCount(), 2);

    // A new document closes them all.
    typeAddressAndPressEnter("file://" + writeDeck());
    EXPECT_EQ(frame->resourceWindows().windowCount(), 0);
}

TEST_F(ResourcesFrameTest, F1InAResourceWindowOpensThePictureOrStyleSheetTopic) {
    showPageWithResources();
    frame->commandAction(command::ViewResources)->trigger();
    QCoreApplication::processEvents();
    const struct {
        const char* row;
        const char* anchor;
    } cases[] = {{"a.png", "image-viewer"}, {"s.css", "style-sheet"}};
    for (const auto& c : cases) {
        activateRow(c.row);
        // The key goes where the reader works: the main window, with the resource's window in
        // front (not the resources list or the help window shown for the last row).
        frame->activateWindow();
        // The key is sent only once the main window is active again, so it reaches the resource
        // window in front.
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return QApplication::activeWindow() == frame.get(); }));
        QWidget* resource = frame->clientArea().currentSubWindow()->widget();
        resource->setFocus();
        QTest::keyClick(resource, Qt::Key_F1);
        ASSERT_NE(frame->helpWindow(), nullptr);
        // Help opens views.html at a different anchor for each kind of resource.
        const QUrl shown = frame->helpWindow()->browser().source();
        EXPECT_EQ(shown.fileName(), "views.html") << c.row;
        EXPECT_EQ(shown.fragment(), c.anchor) << c.row;
        // The reader closes the help and goes back to the main window.
        frame->helpWindow()->close();
    }
}

TEST_F(ResourcesFrameTest, IndentWorksOnTheActiveStyleSheetWindow) {
    showPageWithResources();
    frame->commandAction(command::ViewResources)->trigger();
    QCoreApplication::processEvents();
    activateRow("s.css");
    frame->refreshCommandStates();
    QAction* indent = frame->commandAction(command::IndentDocument);
    ASSERT_TRUE(indent->isEnabled());
    // Indent works on the active style sheet window, not on the page.
    indent->trigger();

    ZmViewer* sheet = frame->activeViewer();
    ASSERT_NE(sheet, nullptr);
    // The one-line sheet becomes four lines with eight-space indents. The resource's stored data
    // is rewritten with CRLF line ends.
    ASSERT_EQ(sheet->model().lineCount(), 4);
    EXPECT_EQ(sheet->model().line(1), "        color:red;");
    EXPECT_EQ(session.loadedResource("file://" + dir.filePath("s.css"))->data,
              "p{\r\n        color:red;\r\n        margin:0\r\n}");
    // The page's own source is untouched.
    EXPECT_EQ(session.source().lineCount(), 1);
}

TEST_F(ResourcesFrameTest, IndentShowsTheMainDocumentIndentedAndShowsThePageAgain) {
    makeFrame();
    showFrame();
    writeFile("one.wml", "<wml><card id=\"c\"><p>Hello</p></card></wml>");
    typeAddressAndPressEnter("file://" + dir.filePath("one.wml"));
    ASSERT_EQ(session.source().lineCount(), 1);
    frame->refreshCommandStates();
    QAction* indent = frame->commandAction(command::IndentDocument);
    ASSERT_TRUE(indent->isEnabled());

    // Both spies are attached before the trigger, so the status that indenting shows and the
    // finished load that follows are both caught.
    QSignalSpy statuses(&session, &Session::statusChanged);
    QSignalSpy shown(&session, &Session::loadFinished);
    indent->trigger();
    ASSERT_GE(statuses.size(), 1);
    EXPECT_EQ(statuses.first().first().toString(), "Indenting document...");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().first().toBool());
    QStringList lines;
    for (int i = 0; i < session.source().lineCount(); ++i) {
        lines << session.source().line(i);
    }
    // The one-line deck comes back with one element or text per line, two more spaces at each
    // level.
    EXPECT_EQ(lines, (QStringList{"<wml>", "  <card id=\"c\">", "    <p>", "      Hello",
                                  "    </p>", "  </card>", "</wml>"}));

    // Pictures and plain text are not indented.
    writeFile("notes.txt", "a <b> c");
    typeAddressAndPressEnter("file://" + dir.filePath("notes.txt"));
    frame->refreshCommandStates();
    EXPECT_FALSE(indent->isEnabled());
}

TEST_F(ResourcesFrameTest, ResourcesViewKeepsItsPlaceBesideTheMainWindow) {
    makeFrame();
    showFrame();
    frame->move(100, 80);
    frame->commandAction(command::ViewResources)->trigger();
    QCoreApplication::processEvents();
    // The view is placed at an offset of (50, 60) from the frame and then closed.
    resourcesView().move(frame->pos() + QPoint(50, 60));
    QCoreApplication::processEvents();
    resourcesView().close();

    // Still on the test screen, where the view stays whole.
    frame->move(150, 120);
    QCoreApplication::processEvents();
    frame->commandAction(command::ViewResources)->trigger();
    QCoreApplication::processEvents();
    // After the frame moves, reopening keeps the same offset from the frame, not the old screen
    // position.
    EXPECT_EQ(resourcesView().pos(), frame->pos() + QPoint(50, 60));

    frame->close();
    // On close the settings hold the offset, not the screen position, and remember that the view
    // was open.
    EXPECT_EQ(config.getInt("resviewer.rect.x"), 50);
    EXPECT_EQ(config.getInt("resviewer.rect.y"), 60);
    EXPECT_EQ(config.getInt("resviewer.visible"), 1);
}

TEST_F(ResourcesFrameTest, ResourcesViewOpensWholeOnTheScreen) {
    makeFrame();
    showFrame();
    // The shipped offset from here would put the view past the screen's corner.
    frame->move(600, 400);
    frame->commandAction(command::ViewResources)->trigger();
    QCoreApplication::processEvents();
    const QRect screen = frame->screen()->availableGeometry();
    // The view is moved to lie wholly inside the screen's available area.
    EXPECT_TRUE(screen.contains(resourcesView().geometry()));
    frame->close();
    // The offset asked for stays for a frame that leaves room.
    EXPECT_EQ(config.getInt("resviewer.rect.x"), 980);
}

}  // namespace
