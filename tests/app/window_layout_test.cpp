// The frame's child windows: where they open, how they follow the frame's size, the phone
// window's scrolling and View ▸ Zoom.
#include "app/command_ids.h"
#include "app/main_frame.h"
#include "app/main_window_layout.h"
#include "main_frame_fixture.h"
#include "phone/phone_zoom.h"
#include "phone/zm_phone.h"
#include "views/text_view_model.h"
#include "views/zm_viewer.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// ---- Where the frame and its children go --------------------------------------------------

TEST(FrameOnScreenTest, TheWholeWindowStaysOnTheScreenWithRoomForItsTitleBar) {
    // The screen is 1280x800 and every expected placement stops at a height of 768, 32 short of
    // it; a stored rectangle is moved before it is shrunk.
    const QRect screen(0, 0, 1280, 800);
    // In the third case, {900,500,800,600} keeps its size and is pushed back to x 480 (480+800 =
    // 1280) and y 168 (168+600 = 768). In the last case, a rectangle from a larger screen is cut
    // to 1280x768 at the origin.
    const struct {
        QRect stored;
        QRect placed;
    } cases[] = {
        // The shipped defaults: as tall as the screen leaves below a title bar.
        {{60, 40, 1180, 820}, {60, 0, 1180, 768}},
        {{100, 100, 800, 600}, {100, 100, 800, 600}},
        {{900, 500, 800, 600}, {480, 168, 800, 600}},
        // Saved on a larger screen.
        {{-50, -20, 2000, 1200}, {0, 0, 1280, 768}},
    };
    // Each failure names the stored position, since that is what tells the cases apart.
    for (const auto& c : cases)
        EXPECT_EQ(frameOnScreen(c.stored, screen), c.placed) << c.stored.x() << "," << c.stored.y();
}

// kBar is the scroll bar's thickness, so a cut phone grows by 16: 330 wide and too tall becomes
// 346 wide; 200 high and too wide becomes 216 high. In the narrow case the phone gets 300 of the
// 600 width, half of it.
TEST(ArrangeTest, EveryChildLiesWholeInsideTheAreaAndTheViewsFillTheirColumn) {
    constexpr int kBar = 16;
    const struct {
        QSize area;
        QSize phone;
        int views;
        QRect phonePlaced;
    } cases[] = {
        {{1180, 650}, {300, 560}, 3, {0, 0, 300, 560}},  // the skin fits: its own size
        {{1180, 650}, {330, 800}, 3, {0, 0, 346, 650}},  // too tall: cut, beside a scroll bar
        {{600, 400}, {330, 800}, 2, {0, 0, 300, 400}},   // narrow: the views keep half
        {{1000, 300}, {900, 200}, 1, {0, 0, 640, 216}},  // too wide: the bar goes below
        {{400, 300}, {330, 800}, 0, {0, 0, 346, 300}},   // no views
    };
    // Whatever the case, the views must stack from the area's top, each starting one column after
    // the phone's right() (right() is left + width - 1) and reaching the area's right edge.
    for (const auto& c : cases) {
        const ArrangedChildren arranged = arrangeChildren(c.area, c.phone, c.views, kBar);
        const QRect area(QPoint(0, 0), c.area);
        EXPECT_EQ(arranged.phone, c.phonePlaced) << c.area.width() << "x" << c.area.height();
        // ASSERT so that a wrong count stops this case before the views are walked.
        ASSERT_EQ(int(arranged.views.size()), c.views);
        int top = 0;
        for (const QRect& view : arranged.views) {
            EXPECT_TRUE(area.contains(view)) << view.y();
            EXPECT_EQ(view.left(), arranged.phone.right() + 1);
            EXPECT_EQ(view.right(), area.right());
            EXPECT_EQ(view.top(), top);
            top = view.bottom() + 1;
        }
        // With no views nothing fills the column, so top stays 0 and the bottom check is skipped.
        if (c.views > 0) {
            EXPECT_EQ(top, c.area.height());
        }
    }
}

// ---- The frame ----------------------------------------------------------------------------

class WindowLayoutTest : public MainFrameTest {
protected:
    // The viewport's own rect, so it starts at (0, 0) in the coordinates the subwindows are placed
    // in.
    QRect area() const { return frame->clientArea().viewport()->rect(); }

    // A view widget sits directly inside its QMdiSubWindow; the cast yields null if that parent is
    // anything else.
    QMdiSubWindow* viewWindow(int id) const {
        return qobject_cast<QMdiSubWindow*>(frame->view(id)->parentWidget());
    }

    // Views are listed in this fixed order, skipping ids with no open view, and expectArranged
    // expects them stacked top to bottom in that order.
    std::vector<QMdiSubWindow*> openViews() const {
        std::vector<QMdiSubWindow*> windows;
        for (int id : {view_window::kSource, view_window::kMessages, view_window::kTraffic,
                       view_window::kWmlContext}) {
            if (frame->view(id) != nullptr)
                windows.push_back(viewWindow(id));
        }
        return windows;
    }

    // Every child whole inside the client area, the views filling the column beside the phone
    // to the area's right and bottom edges.
    void expectArranged() const {
        const QRect phone = frame->phoneChildWindow()->geometry();
        EXPECT_TRUE(area().contains(phone)) << "phone";
        EXPECT_EQ(phone.topLeft(), QPoint(0, 0));
        int top = 0;
        for (QMdiSubWindow* view : openViews()) {
            const QRect placed = view->geometry();
            EXPECT_TRUE(area().contains(placed)) << qPrintable(view->windowTitle());
            EXPECT_EQ(placed.topLeft(), QPoint(phone.right() + 1, top));
            EXPECT_EQ(placed.right(), area().right());
            top = placed.bottom() + 1;
        }
        // The last view must end at the area's bottom, so the column has no gap below.
        EXPECT_EQ(top, area().height());
    }

    // processEvents lets the resize reach the client area and the children's rearrangement before
    // anything is checked.
    void resizeFrame(QSize size) {
        frame->resize(size);
        QCoreApplication::processEvents();
    }
};

TEST_F(WindowLayoutTest, AFirstStartArrangesTheChildrenAndTheyFollowTheFrame) {
    makeFrame();
    showFrame();
    // The frame is resized explicitly so the checks do not depend on the first shown size.
    resizeFrame(QSize(1180, 768));
    expectArranged();
    // The shipped phone fits beside the views at its skin's size.
    EXPECT_EQ(frame->phoneChildWindow()->size(), frame->phoneWindow()->preferredWindowSize());

    resizeFrame(QSize(900, 560));
    expectArranged();
    // Opening the WML context view adds a fourth window; the arrangement must make room for it in
    // the column.
    frame->commandAction(command::ViewWmlContext)->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(openViews().size(), 4u);
    expectArranged();
    // After a close, the remaining views must again fill the column to the bottom.
    viewWindow(view_window::kMessages)->close();
    QCoreApplication::processEvents();
    expectArranged();

    // Arranged children are stored as the frame's to place, so the next start arranges them.
    frame->close();
    // A width of 0 is what is stored for each child the frame arranges, including the phone.
    for (const char* prefix : {"phone", "srcviewer", "logviewer", "msgviewer", "ctxtviewer"})
        EXPECT_EQ(config.getInt(QByteArray(prefix) + ".rect.width"), 0) << prefix;
}

// Moving one child by hand stops the frame resizing everything: after the frame grows by 120x60,
// neither the moved view nor the phone changes.
TEST_F(WindowLayoutTest, AChildPlacedByHandKeepsItsPlaceAndIsStored) {
    makeFrame();
    showFrame();
    QMdiSubWindow* source = viewWindow(view_window::kSource);
    const QRect byHand(500, 40, 300, 200);
    source->setGeometry(byHand);
    const QRect phone = frame->phoneChildWindow()->geometry();
    resizeFrame(frame->size() + QSize(120, 60));
    EXPECT_EQ(source->geometry(), byHand);
    EXPECT_EQ(frame->phoneChildWindow()->geometry(), phone);

    frame->close();
    // On close, the hand-placed view's rectangle is stored under the same .rect.x/.y/width/height
    // keys that StoredLayoutTest writes.
    EXPECT_EQ(QRect(config.getInt("srcviewer.rect.x"), config.getInt("srcviewer.rect.y"),
                    config.getInt("srcviewer.rect.width"), config.getInt("srcviewer.rect.height")),
              byHand);
    // The phone's rectangle is stored with a real width too, not as the frame's to place.
    EXPECT_GT(config.getInt("phone.rect.width"), 0);
}

// The traffic view is moved by hand, so growing the frame no longer arranges; Arrange must restore
// the arrangement and make later shrinking follow it again.
TEST_F(WindowLayoutTest, ArrangeFollowsTheFrameAgain) {
    makeFrame();
    showFrame();
    viewWindow(view_window::kTraffic)->setGeometry(10, 10, 200, 100);
    resizeFrame(frame->size() + QSize(40, 40));
    frame->commandAction(command::Arrange)->trigger();
    expectArranged();
    resizeFrame(frame->size() - QSize(100, 80));
    expectArranged();
}

class StoredLayoutTest : public WindowLayoutTest {
protected:
    // These keys are written for the frame to read when it starts; each rectangle is split into
    // four integers under its window's prefix.
    void adjustConfiguration() override {
        const std::pair<const char*, QRect> stored[] = {{"phone", {5, 5, 250, 300}},
                                                        {"srcviewer", {400, 20, 300, 200}}};
        for (const auto& [prefix, rect] : stored) {
            const QByteArray name(prefix);
            config.setInt(name + ".rect.x", rect.x());
            config.setInt(name + ".rect.y", rect.y());
            config.setInt(name + ".rect.width", rect.width());
            config.setInt(name + ".rect.height", rect.height());
        }
    }
};

// The stored rectangles are used as they are and do not follow a later resize of the frame.
TEST_F(StoredLayoutTest, StoredRectanglesWinAtStartUpAndStay) {
    makeFrame();
    showFrame();
    EXPECT_EQ(frame->phoneChildWindow()->geometry(), QRect(5, 5, 250, 300));
    EXPECT_EQ(viewWindow(view_window::kSource)->geometry(), QRect(400, 20, 300, 200));
    resizeFrame(frame->size() + QSize(100, 100));
    EXPECT_EQ(viewWindow(view_window::kSource)->geometry(), QRect(400, 20, 300, 200));
}

class LargePhoneTest : public WindowLayoutTest {
protected:
    // This device choice gives a skin taller than the 500-high frame used below, which the ASSERT
    // there checks.
    void adjustConfiguration() override { config.setInt("device.cur", 2); }

    QScrollArea& scroller() const {
        // The phone child's widget is its QScrollArea; it is dereferenced without a check, so it
        // must be one.
        return *qobject_cast<QScrollArea*>(frame->phoneChildWindow()->widget());
    }
};

TEST_F(LargePhoneTest, ASkinTallerThanTheAreaScrollsInsideItsWindow) {
    makeFrame();
    showFrame();
    resizeFrame(QSize(1000, 500));
    expectArranged();
    ZmPhone& phone = *frame->phoneWindow();
    // Both ASSERTs guard the premise: the skin really is taller than the area and the scroll bar
    // is showing.
    ASSERT_GT(phone.sizeHint().height(), area().height());
    QScrollBar& bar = *scroller().verticalScrollBar();
    ASSERT_TRUE(bar.isVisible());
    // Scrolled to the end, the picture's bottom edge is the window's.
    bar.setValue(bar.maximum());
    // The phone's bottom-left corner is mapped into viewport coordinates; at maximum scroll its y
    // must equal the viewport's height, with nothing cut off and no gap left.
    const QPoint bottom = phone.mapTo(scroller().viewport(), QPoint(0, phone.height()));
    EXPECT_EQ(bottom.y(), scroller().viewport()->height());
    // Fit shows it whole instead.
    frame->commandAction(command::Arrange)->trigger();
    frame->runCommand(command::ZoomFit);
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar.isVisible());
    EXPECT_LT(phone.scale(), 1.0);
}

TEST_F(WindowLayoutTest, ZoomMenuScalesThePhoneAndKeepsTheChoice) {
    makeFrame();
    showFrame();
    QMenu* view = frame->menu("&View");
    QMenu* zoom = nullptr;
    // The submenu is found by its title, mnemonic ampersand included.
    for (QAction* item : view->actions()) {
        if (item->menu() != nullptr && item->menu()->title() == "&Zoom")
            zoom = item->menu();
    }
    ASSERT_NE(zoom, nullptr);
    // Returns the text of the first checked zoom item, or an empty string when none is checked.
    const auto checked = [zoom] {
        for (QAction* item : zoom->actions()) {
            if (item->isChecked())
                return item->text();
        }
        return QString();
    };
    EXPECT_EQ(checked(), "&100 %");
    // The skin's own size at 100 %, compared with the size after zooming in and again after
    // Ctrl+0.
    const QSize actualSize = frame->phoneWindow()->sizeHint();

    for (QAction* item : zoom->actions()) {
        // Zoom items carry their command id in data(), so the 150 % item is found by its id rather
        // than its text.
        if (item->data().toInt() == command::Zoom150)
            item->trigger();
    }
    // The choice is kept as a string setting, and both the scale and the checked item follow it.
    EXPECT_EQ(config.getString("phone.zoom"), "150");
    EXPECT_DOUBLE_EQ(frame->phoneWindow()->scale(), 1.5);
    EXPECT_EQ(checked(), "15&0 %");
    EXPECT_GT(frame->phoneWindow()->sizeHint().width(), actualSize.width());

    // The keys step from what is shown; Ctrl+0 goes back to the skin's own size.
    const struct {
        Qt::Key key;
        const char* setting;
    } keys[] = {{Qt::Key_Plus, "200"},
                {Qt::Key_Plus, "200"},
                {Qt::Key_Minus, "150"},
                {Qt::Key_Minus, "125"},
                {Qt::Key_0, "100"}};
    for (const auto& k : keys) {
        // Keys go to the phone window with Ctrl held.
        QTest::keyClick(frame->phoneWindow(), k.key, Qt::ControlModifier);
        EXPECT_EQ(config.getString("phone.zoom"), k.setting) << k.key;
    }
    // Back at 100 %, the size hint equals the one measured before any zooming.
    EXPECT_EQ(frame->phoneWindow()->sizeHint(), actualSize);

    // The next phone (a device switch) shows the same zoom.
    frame->runCommand(command::ZoomFit);
    // Switching device replaces the phone window; the ASSERT stops the test if none was created.
    frame->runCommand(command::FirstDevice);
    ASSERT_NE(frame->phoneWindow(), nullptr);
    EXPECT_EQ(frame->phoneWindow()->zoom(), kZoomFit);
    EXPECT_EQ(checked(), "&Fit");
}

}  // namespace
