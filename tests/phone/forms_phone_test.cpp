// Forms on a real phone: list menus of selects and option groups, the input window, typed
// spaces, and clicks on the screen's items.
#include "browser/input_field.h"
#include "core/key_codes.h"
#include "phone/input_window.h"
#include "phone/list_menu.h"
#include "phone_on_session.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QByteArray kDeck =
    "<?xml version=\"1.0\"?>\n<wml><card id=\"f\"><p>"
    "<select name=\"t\" multiple=\"true\" value=\"ched\" title=\"Toppings\">"
    "<optgroup title=\"Cheese\"><option value=\"ched\">Cheddar</option>"
    "<option value=\"moz\">Mozzarella</option></optgroup>"
    "<optgroup title=\"Veg\"><option value=\"pep\">Peppers</option></optgroup></select>"
    "<input name=\"n\" value=\"x\" title=\"Name of $(t)\"/>"
    "<a href=\"#two\">Two</a></p></card>"
    "<card id=\"two\"><p>T=$(t) N=$(n)</p></card></wml>\n";

class FormsPhoneTest : public PhoneOnSession<testing::Test> {
protected:
    void open(int device) {
        QFile file(dir.filePath("forms.wml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kDeck);
        file.close();
        openOnPhone(device, file.fileName());
        ASSERT_EQ(cardId(), "f");
    }
    QString variable(const char* name) {
        return display.browser().context().getVariable(QString::fromLatin1(name));
    }
    // A click on the phone screen, just inside where the item starts.
    void clickItem(int index) {
        const CardView& view = display.browser().cardView();
        const CardItem& item = display.browser().cardState().items[size_t(index)];
        const PositionRecord& screen = phone->settings().screen;
        const QPoint onScreen(
            view.viewRect().left() + item.startSnapshot.pen.penX + 2,
            view.viewRect().top() + view.row(item.firstLine).top - view.vScrollPos() + 2);
        phone->pressAt(phone->pictureOffset() + QPoint(screen.x, screen.y) + onScreen,
                       Qt::LeftButton);
        settle();
    }

    QTemporaryDir dir;
};

TEST_F(FormsPhoneTest, OptionGroupsOpenListsOfTheirOwnAndConfirmedChoicesStay) {
    open(1);
    press(keycode::kOk);  // select.onclick: openlist
    auto* list = dynamic_cast<ListMenu*>(phone->topChild());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->itemCount(), 2);
    EXPECT_EQ(list->item(0).text, "Cheese");
    press(keycode::kOk);  // the group's click action: openlist
    auto* nested = dynamic_cast<ListMenu*>(phone->topChild());
    ASSERT_NE(nested, nullptr);
    ASSERT_NE(nested, list);
    ASSERT_EQ(nested->itemCount(), 2);
    // Mode 32: opened beside its list as far as the screen allows.
    const PositionRecord& screen = phone->settings().screen;
    EXPECT_EQ(nested->position().x(), screen.x + screen.width - nested->size().width());
    EXPECT_TRUE(QRect(screen.x, screen.y, screen.width, screen.height)
                    .contains(QRect(nested->position(), nested->size())));
    press(keycode::kDown);
    press(keycode::kOk);  // check lists pick without closing
    EXPECT_EQ(phone->topChild(), nested);
    phone->runActions("update; close");  // the Done soft key
    settle();
    EXPECT_EQ(phone->topChild(), list);
    EXPECT_EQ(variable("t"), "ched;moz");
    press(keycode::kCancel);  // the outer list keeps what the inner one confirmed
    EXPECT_EQ(phone->childCount(), 0);
    EXPECT_EQ(variable("t"), "ched;moz");
}

TEST_F(FormsPhoneTest, AListClosedWithoutUpdateGivesTheValueBack) {
    open(1);
    press(keycode::kOk);
    press(keycode::kOk);
    auto* nested = dynamic_cast<ListMenu*>(phone->topChild());
    ASSERT_NE(nested, nullptr);
    press(keycode::kOk);  // unticks Cheddar
    EXPECT_EQ(display.browser().cardState().selects->selectValue(0), "");
    press(keycode::kCancel);
    press(keycode::kCancel);
    EXPECT_EQ(phone->childCount(), 0);
    EXPECT_EQ(display.browser().cardState().selects->selectValue(0), "ched");
    EXPECT_EQ(variable("t"), "ched");
}

TEST_F(FormsPhoneTest, TheInputWindowTakesKeypadCharactersAndCancelDropsThem) {
    open(0);  // fields are edited in the input window here
    press(keycode::kDown);
    press(keycode::kOk);  // input.onclick: openedit
    auto* window = dynamic_cast<InputWindow*>(phone->topChild());
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->field(), nullptr);
    EXPECT_EQ(window->titleText(), "Name of ched");  // the input's title, variables set
    // Two characters of one key within the delay: the second replaces the first.
    phone->pressKey('2', false);
    phone->pressKey('a', false);
    EXPECT_EQ(window->field()->editBuffer, "xa");
    phone->pressKey(' ', true);  // a typed space is a character
    EXPECT_EQ(window->field()->editBuffer, "xa ");
    press(keycode::kCancel);
    EXPECT_EQ(phone->childCount(), 0);
    EXPECT_EQ(variable("n"), "x");
    press(keycode::kOk);
    phone->pressKey('y', true);
    press(keycode::kOk);  // accepts, then the window's click action: update; close
    EXPECT_EQ(phone->childCount(), 0);
    EXPECT_EQ(variable("n"), "xy");
}

TEST_F(FormsPhoneTest, AClickFocusesAnItemAndASecondClickActivatesIt) {
    open(1);
    const auto& state = display.browser().cardState();
    ASSERT_EQ(state.items.size(), 3u);
    clickItem(1);
    EXPECT_EQ(state.focusedItem, 1);
    clickItem(2);
    EXPECT_EQ(state.focusedItem, 2);
    EXPECT_EQ(cardId(), "f");
    clickItem(2);
    EXPECT_EQ(cardId(), "two");
    EXPECT_TRUE(display.browser().cardAsText().contains("T=ched N=x"))
        << qPrintable(display.browser().cardAsText());
}

}  // namespace
