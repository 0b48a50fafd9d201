// The menu window engine: items read from the skin, selection moves, scrolling and the item
// list changes the skin's menu commands make.
#include "phone/menu_window.h"
#include "config/phone_config.h"
#include "core/key_codes.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

class MenuWindowTest : public testing::Test {
protected:
    MenuWindowTest() {
        ConfigStore& store = config.store();
        store.setString("menu.0.name", "Things");
        store.setInt("menu.frame.x", 10);
        store.setInt("menu.frame.y", 20);
        store.setInt("menu.frame.width", 100);
        store.setInt("menu.frame.height", 50);
        store.setInt("menu.font.height", 10);
        store.setInt("menu.bgcolor", 0xffffff);
        store.setInt("menu.selected.font.bgcolor", 0x0000ff);
        store.setString("item.action", "fallback");
    }
    void addItems(int count) {
        for (int i = 0; i < count; ++i)
            config.store().setStringAt("menu.0.item.%d.text", i, QStringLiteral("Item %1").arg(i));
    }
    MenuWindow make() { return MenuWindow(config, ":menu/0"); }
    static void press(MenuWindow& menu, int code, int times = 1) {
        for (int i = 0; i < times; ++i)
            menu.onKey(code);
    }

    PhoneConfig config{QStringLiteral(".")};
};

TEST_F(MenuWindowTest, ItemsAreReadUpToTheFirstEmptyTextWithStyledActions) {
    addItems(3);
    config.store().setString("menu.0.item.4.text", "after the gap");
    config.store().setString("menu.0.item.1.action", "own");
    config.store().setString("menu.item.2.action", "shared by menus");
    const MenuWindow menu = make();
    EXPECT_EQ(menu.name(), "Things");
    ASSERT_EQ(menu.itemCount(), 3);
    EXPECT_EQ(menu.item(0).text, "Item 0");
    EXPECT_EQ(menu.item(0).action, "fallback");
    EXPECT_EQ(menu.item(1).action, "own");
    EXPECT_EQ(menu.item(2).action, "shared by menus");
    EXPECT_EQ(menu.position(), QPoint(10, 20));
    EXPECT_EQ(menu.size(), QSize(100, 50));
    EXPECT_EQ(menu.visible(), 5);  // 50 high, no border, 10 per row
}

TEST_F(MenuWindowTest, UpAndDownStopAtTheEndsOrWrapWithTheMode) {
    addItems(3);
    MenuWindow plain = make();
    press(plain, keycode::kUp);
    EXPECT_EQ(plain.selected(), 0);
    press(plain, keycode::kDown, 5);
    EXPECT_EQ(plain.selected(), 2);
    press(plain, keycode::kLeft);
    EXPECT_EQ(plain.selected(), 2);

    config.store().setInt("menu.mode", MenuWindow::kWrap);
    MenuWindow wrapping = make();
    press(wrapping, keycode::kUp);
    EXPECT_EQ(wrapping.selected(), 2);
    press(wrapping, keycode::kDown);
    EXPECT_EQ(wrapping.selected(), 0);
    EXPECT_EQ(wrapping.first(), 0);
}

TEST_F(MenuWindowTest, TheViewScrollsToKeepTheSelectionShown) {
    addItems(8);  // five rows fit
    MenuWindow menu = make();
    press(menu, keycode::kDown, 4);
    EXPECT_EQ(menu.first(), 0);
    press(menu, keycode::kDown);
    EXPECT_EQ(menu.selected(), 5);
    EXPECT_EQ(menu.first(), 1);
    EXPECT_EQ(menu.scrollBar().maximum(), 3);
    press(menu, keycode::kUp, 5);
    EXPECT_EQ(menu.selected(), 0);
    EXPECT_EQ(menu.first(), 0);
    menu.selectItem(7);
    EXPECT_EQ(menu.first(), 3);
}

TEST_F(MenuWindowTest, InsertAppendsFromTheLastIndexAndDeleteKeepsASelection) {
    addItems(3);
    MenuWindow menu = make();
    const struct {
        int index;
        int expectedPosition;
    } cases[] = {{0, 0}, {1, 1}, {2, 3}, {3, 3}, {-1, 3}, {99, 3}};
    for (const auto& c : cases) {
        MenuWindow copy = make();
        copy.insertItem(c.index, {"New", "act", {}, {}});
        ASSERT_EQ(copy.itemCount(), 4) << c.index;
        EXPECT_EQ(copy.item(c.expectedPosition).text, "New") << c.index;
    }
    menu.selectItem(2);
    menu.deleteItem(5);
    EXPECT_EQ(menu.itemCount(), 3);
    menu.deleteItem(2);
    EXPECT_EQ(menu.itemCount(), 2);
    EXPECT_EQ(menu.selected(), 1);
    EXPECT_EQ(menu.clickAction(), "fallback");
    menu.selectItem(4);
    EXPECT_EQ(menu.clickAction(), "");
}

TEST_F(MenuWindowTest, FittingModesShrinkToTheContentButNeverGrow) {
    addItems(2);
    config.store().setInt("menu.mode", MenuWindow::kFitWidth | MenuWindow::kFitHeight);
    const MenuWindow small = make();
    EXPECT_LT(small.size().width(), 100);
    EXPECT_EQ(small.size().height(), 20);
    config.store().setString("menu.0.item.0.text", QString(200, QLatin1Char('W')));
    const MenuWindow wide = make();
    EXPECT_EQ(wide.size().width(), 100);

    // Inserting and deleting items keep the width in step with the widest one left.
    MenuWindow changing = make();
    changing.deleteItem(0);
    EXPECT_EQ(changing.size().width(), small.size().width());
    changing.insertItem(-1, {"Item 12345", {}, {}, {}});
    const int longer = changing.size().width();
    EXPECT_GT(longer, small.size().width());
    changing.insertItem(0, {"I", {}, {}, {}});
    EXPECT_EQ(changing.size().width(), longer);
    changing.deleteItem(2);
    EXPECT_EQ(changing.size().width(), small.size().width());
}

TEST_F(MenuWindowTest, ThePaintedSelectionBarFollowsTheSelection) {
    addItems(3);
    MenuWindow menu = make();
    const auto barRows = [&] {
        QImage image(menu.size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        menu.paint(painter);
        painter.end();
        int first = -1;
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(image.width() - 1, y) == qRgb(0xff, 0, 0) && first < 0)
                first = y;
        }
        return first;
    };
    // Skin colours are red + 256 * green + 65536 * blue: 0x0000ff is red.
    EXPECT_EQ(barRows(), 0);
    press(menu, keycode::kDown);
    EXPECT_EQ(barRows(), menu.rowHeight());
}

}  // namespace
