#include "config/config_store.h"
#include "core/notice.h"
#include "views/message_list.h"
#include "views/traffic_log.h"
#include "views/zm_log_viewer.h"
#include "views/zm_msg_viewer.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QPoint cell(int row, int column) {
    return {column * 8 + 3, row * 16 + 5};
}

void sendMouseMove(QWidget* widget, QPoint pos) {
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), widget->mapToGlobal(QPointF(pos)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

class ZmViewerTest : public ::testing::Test {
protected:
    ZmViewerTest() {
        config.setInt("view.tab", 4);
        model.loadLayout(config);
    }

    void fill(int count) {
        for (int i = 0; i < count; ++i) {
            model.appendLine(QStringLiteral("line %1").arg(i), 0);
        }
    }

    void show(ZmViewer& viewer) {
        viewer.resize(400, 300);
        viewer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    }

    ConfigStore config;
    TextViewModel model{"srcviewer", view_window::kSource, StoresLayout::Yes};
};

TEST_F(ZmViewerTest, MouseSelectionUpwardsIsCopiedWithCrLf) {
    model.appendLine("first line", 0);
    model.appendLine("second line", 0);
    model.appendLine("third line", 0);
    ZmViewer viewer(model, config, "Source");
    show(viewer);

    QTest::mousePress(viewer.viewport(), Qt::LeftButton, {}, cell(2, 5));
    sendMouseMove(viewer.viewport(), cell(0, 6));
    QTest::mouseRelease(viewer.viewport(), Qt::LeftButton, {}, cell(0, 6));
    EXPECT_EQ(model.anchor(), (TextPos{2, 5}));
    EXPECT_EQ(model.caret(), (TextPos{0, 6}));

    QTest::keyClick(&viewer, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "line\r\nsecond line\r\nthird");
}

TEST_F(ZmViewerTest, FindIgnoresCaseAndReportsTheEnd) {
    RecordingNotifier notices;
    ScopedNotifier scope(&notices);
    model.appendLine("xabc", 0);
    model.appendLine("nothing here", 0);
    ZmViewer viewer(model, config, "Source");
    show(viewer);

    ASSERT_TRUE(viewer.runCommand(view_command::kFind));
    FindDialog* dialog = viewer.findDialog();
    ASSERT_NE(dialog, nullptr);
    // The label's "&" marks its shortcut to the text box rather than showing.
    const auto* label = dialog->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_NE(qobject_cast<QLineEdit*>(label->buddy()), nullptr);
    EXPECT_TRUE(dialog->matchCase());
    dialog->setText("ABC");
    dialog->setMatchCase(false);
    QTest::mouseClick(dialog->findNextButton(), Qt::LeftButton);
    EXPECT_EQ(model.anchor(), (TextPos{0, 1}));
    EXPECT_EQ(model.caret(), (TextPos{0, 4}));
    EXPECT_TRUE(notices.notices.empty());

    QTest::mouseClick(dialog->findNextButton(), Qt::LeftButton);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].caption, "Find");
    EXPECT_EQ(notices.notices[0].icon, NoticeIcon::Warning);
    EXPECT_EQ(notices.notices[0].text, "The string is not found!");
    EXPECT_EQ(model.findPosition(), (TextPos{0, 4}));

    viewer.runCommand(view_command::kFindCancel);
    EXPECT_EQ(model.findPosition(), (TextPos{0, 0}));
}

TEST_F(ZmViewerTest, KeysAndWheelScrollByRowsAndPages) {
    fill(100);
    ZmViewer viewer(model, config, "Source");
    show(viewer);
    const int rows = model.rows();
    ASSERT_GT(rows, 2);

    struct Step {
        Qt::Key key;
        int top;
    } steps[] = {{Qt::Key_PageDown, rows - 1},
                 {Qt::Key_Down, rows},
                 {Qt::Key_Up, rows - 1},
                 {Qt::Key_PageUp, 0},
                 {Qt::Key_Up, 0}};
    for (const Step& step : steps) {
        QTest::keyClick(&viewer, step.key);
        EXPECT_EQ(model.top().line, step.top) << step.key;
        EXPECT_EQ(viewer.verticalScrollBar()->value(), step.top) << step.key;
    }

    for (int delta : {-120, -120, 120}) {
        QWheelEvent wheel(QPointF(10, 10), viewer.viewport()->mapToGlobal(QPointF(10, 10)),
                          QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewer.viewport(), &wheel);
    }
    EXPECT_EQ(model.top().line, 1);

    viewer.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(model.top().line, rows);
}

TEST_F(ZmViewerTest, DraggingBelowTheViewKeepsScrolling) {
    fill(200);
    ZmViewer viewer(model, config, "Source");
    show(viewer);

    QTest::mousePress(viewer.viewport(), Qt::LeftButton, {}, cell(0, 2));
    sendMouseMove(viewer.viewport(), QPoint(20, viewer.viewport()->height() + 20));
    EXPECT_EQ(model.top().line, 1);
    QElapsedTimer waited;
    waited.start();
    while (model.top().line < 4 && waited.elapsed() < 5000) {
        QTest::qWait(20);
    }
    QTest::mouseRelease(viewer.viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_GE(model.top().line, 4);
    EXPECT_EQ(model.anchor(), (TextPos{0, 2}));
    EXPECT_GE(model.caret().line, model.top().line + model.rows() - 2);
}

TEST_F(ZmViewerTest, PaintShowsTagColoursAndSelection) {
    model.appendLine("tagged", 3);
    model.appendLine("plain", 0);
    model.setSelection({1, 0}, {1, 2});
    ZmViewer viewer(model, config, "Source");
    show(viewer);
    const QImage image = viewer.viewport()->grab().toImage();
    EXPECT_EQ(image.pixelColor(200, 8), QColor(255, 136, 136));  // light red past the text
    EXPECT_EQ(image.pixelColor(200, 0), QColor(Qt::white));      // line along the top edge
    EXPECT_EQ(image.pixelColor(0, 31), QColor(Qt::black));       // selected cell
    EXPECT_EQ(image.pixelColor(200, 24), QColor(Qt::white));     // tag 0
}

TEST_F(ZmViewerTest, UnwrapCommandTogglesWrapAndItsCheckMark) {
    ZmViewer viewer(model, config, "Source");
    EXPECT_TRUE(viewer.isCommandChecked(view_command::kUnwrapMode));
    EXPECT_TRUE(viewer.runCommand(view_command::kUnwrapMode));
    EXPECT_TRUE(model.wrap());
    EXPECT_FALSE(viewer.isCommandChecked(view_command::kUnwrapMode));
    EXPECT_FALSE(viewer.isCommandEnabled(view_command::kCopyText));
    EXPECT_FALSE(viewer.runCommand(view_command::kClearLog));

    model.storeLayout(config);
    EXPECT_EQ(config.getInt("srcviewer.wrap"), 1);
}

TEST(LogViewerTest, ContextMenuItemsFollowTheContent) {
    ConfigStore config;
    TrafficLog log;
    ZmLogViewer viewer(log, config);
    struct State {
        const char* name;
        int lines;
        bool select;
        std::vector<bool> enabled;  // Select all, Copy, Clear log, Help
    } states[] = {{"empty", 0, false, {false, false, false, true}},
                  {"lines", 2, false, {true, false, true, true}},
                  {"selection", 0, true, {true, true, true, true}}};
    for (const State& state : states) {
        for (int i = 0; i < state.lines; ++i) {
            log.logTraffic(1, "entry");
        }
        if (state.select) {
            log.setTag(0, 4);
        }
        const std::unique_ptr<QMenu> menu = viewer.createContextMenu();
        QStringList texts;
        std::vector<bool> enabled;
        for (QAction* action : menu->actions()) {
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
            if (!action->isSeparator()) {
                enabled.push_back(action->isEnabled());
            }
        }
        EXPECT_EQ(texts.join('|'), "Select all|Copy|-|Clear log|-|Help") << state.name;
        EXPECT_EQ(enabled, state.enabled) << state.name;
    }
    viewer.runCommand(view_command::kClearLog);
    EXPECT_EQ(log.lineCount(), 0);
}

TEST(MsgViewerTest, DoubleClickNamesTheSourceLineBeforeTheMessagesLine) {
    ConfigStore config;
    MessageList messages;
    messages.addSourceMessage(3, "first", kLogTagYellow);
    messages.addSourceMessage(8, "second", kLogTagRed);
    messages.addSourceMessage(15, "third", kLogTagRed);
    messages.addMessage("no line", kLogTagGreen);
    ZmMsgViewer viewer(messages, config);
    viewer.resize(400, 200);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    QSignalSpy spy(&viewer, &ZmViewer::doubleClicked);

    struct Case {
        int row;
        QList<QVariant> notification;
    } cases[] = {{2, {30105, 30103, 14, 0}}, {0, {30105, 30103, 2, 0}}, {3, {30105, 0, 3, 4}}};
    for (const Case& c : cases) {
        QTest::mouseDClick(viewer.viewport(), Qt::LeftButton, {}, cell(c.row, 4));
        ASSERT_FALSE(spy.isEmpty());
        EXPECT_EQ(spy.takeLast(), c.notification) << c.row;
    }
}

TEST(LogViewerTest, ClosingAndReopeningKeepsTheLinesAndTheLayout) {
    ConfigStore config;
    TrafficLog log;
    log.placement() = {10, 20, 300, 150, 0, 0, kShowNormal};
    log.logTraffic(1, "before");
    QMdiArea area;
    area.resize(800, 600);
    area.show();

    QPointer<ZmLogViewer> viewer = new ZmLogViewer(log, config);
    QMdiSubWindow* window = viewer->open(area);
    EXPECT_EQ(window->geometry(), QRect(10, 20, 300, 150));
    EXPECT_EQ(window->windowTitle(), "Traffic");
    EXPECT_EQ(config.getInt("logviewer.visible"), 1);
    viewer->activate();
    EXPECT_EQ(config.getInt("main.active"), 30104);
    QSignalSpy moved(viewer.data(), &ZmViewer::moved);
    window->move(40, 50);
    EXPECT_FALSE(moved.isEmpty());
    EXPECT_EQ(log.placement().x, 40);

    QSignalSpy closed(viewer.data(), &ZmViewer::closed);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(viewer.isNull());
    ASSERT_EQ(closed.size(), 1);
    EXPECT_EQ(closed[0][0], 30104);
    EXPECT_EQ(config.getInt("logviewer.visible"), 0);
    EXPECT_EQ(config.getInt("main.active"), 0);

    log.logTraffic(1, "while closed");
    auto* reopened = new ZmLogViewer(log, config);
    QMdiSubWindow* second = reopened->open(area);
    EXPECT_EQ(second->geometry().topLeft(), QPoint(40, 50));
    ASSERT_EQ(reopened->model().lineCount(), 2);
    EXPECT_TRUE(log.line(0).endsWith("before"));
    EXPECT_TRUE(log.line(1).endsWith("while closed"));
}

}  // namespace
