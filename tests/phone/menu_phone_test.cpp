// Menus on a real phone: the Options menu built for each card with the deck's do elements,
// opening and closing it over the screen, keys going to it first, and its items' actions.
#include "app/session.h"
#include "config/config_store.h"
#include "config/skin_paint.h"
#include "core/key_codes.h"
#include "core/notice.h"
#include "phone/menu_window.h"
#include "phone/phone_display.h"
#include "phone/zm_phone.h"
#include "phone_on_session.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "render_run.h"
#include "test_files.h"

namespace {

const QString kLinksDeck = QStringLiteral(ZEMBRA_SOURCE_DIR "/examples/wml/links.wml");

class MenuPhoneTest : public PhoneOnSession<testing::TestWithParam<int>> {
protected:
    void SetUp() override {
        openOnPhone(GetParam(), kLinksDeck);
        ASSERT_EQ(cardId(), "menu");
    }

    MenuWindow* options() { return phone->findMenu("Options"); }
    QStringList itemTexts() {
        QStringList texts;
        for (int i = 0; options() && i < options()->itemCount(); ++i)
            texts << options()->item(i).text;
        return texts;
    }
};

using ColourMenuTest = MenuPhoneTest;

TEST_P(MenuPhoneTest, TheOptionsMenuListsTheDeckAndPaintsOverTheScreen) {
    // The configured items first, then the card's do elements, then the template's.
    const QStringList texts = itemTexts();
    ASSERT_GE(texts.size(), 4);
    EXPECT_EQ(texts.mid(0, 4), (QStringList{"Back", "Reload", "Start", "Help"}));
    EXPECT_EQ(options()->item(2).action, "closeall; do home");

    const QImage before = phone->renderPicture();
    // On some devices the left soft key follows the focused link, so the menu is opened by name.
    phone->runActions("openmenu Options");
    ASSERT_EQ(phone->topChild(), options());
    const QImage after = phone->renderPicture();
    ASSERT_EQ(after.size(), before.size());
    const QRect area(options()->position(), options()->size());
    ASSERT_TRUE(before.rect().contains(area));
    EXPECT_NE(after.copy(area), before.copy(area));
    // What the picture shows there is the menu painted over the screen.
    QImage expected = before.copy(area);
    {
        QPainter painter(&expected);
        options()->paint(painter);
    }
    // A dotted scroll-bar rule takes its phase from where it is drawn, so the bar is left out.
    const QRect bar = options()->scrollBar().area();
    int differing = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            differing += !bar.contains(x, y) &&
                         after.pixel(area.x() + x, area.y() + y) != expected.pixel(x, y);
    EXPECT_EQ(differing, 0);
    // The first item's selection bar is part of it.
    const QRgb selection =
        skinColor(session.phone().store().getInt("menu.selected.font.bgcolor")).rgb();
    int barPixels = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            barPixels += (after.pixel(x, y) & 0xffffff) == (selection & 0xffffff);
    EXPECT_GE(barPixels, options()->rowHeight() * area.width() / 2);

    press(keycode::kCancel);
    EXPECT_EQ(phone->childCount(), 0);
    EXPECT_EQ(phone->renderPicture(), before);
}

INSTANTIATE_TEST_SUITE_P(EveryDevice, MenuPhoneTest, testing::Values(0, 1, 2));
INSTANTIATE_TEST_SUITE_P(Colour, ColourMenuTest, testing::Values(1));

TEST_P(ColourMenuTest, OpeningSwapsTheSoftKeysAndClosingGivesThemBack) {
    press(keycode::kLeftWidget);
    ASSERT_EQ(phone->childCount(), 1);
    EXPECT_EQ(phone->softKey(SoftKeySlot::Left)->text(), "Select");
    EXPECT_EQ(phone->softKey(SoftKeySlot::Right)->action(), "close");
    press(keycode::kRightWidget);
    EXPECT_EQ(phone->childCount(), 0);
    EXPECT_EQ(phone->softKey(SoftKeySlot::Left)->text(), "Options");
    EXPECT_EQ(phone->softKey(SoftKeySlot::Right)->text(), "Back");
    EXPECT_EQ(phone->softKey(SoftKeySlot::Left)->action(), "openmenu Options");

    phone->runActions("openmenu Options; openmenu Options; openmenu Nothing");
    EXPECT_EQ(phone->childCount(), 1);
    phone->runActions("closeall");
    EXPECT_EQ(phone->childCount(), 0);
    EXPECT_EQ(phone->softKey(SoftKeySlot::Right)->text(), "Back");
}

TEST_P(ColourMenuTest, KeysAndCommandsGoToTheOpenMenuFirst) {
    const QString shown = display.browser().cardAsText();
    press(keycode::kLeftWidget);
    press(keycode::kDown);
    press(keycode::kDown);
    EXPECT_EQ(options()->selected(), 2);
    // Document commands reach the menu, which has no use for them.
    phone->runActions("setvar v 1; refresh");
    EXPECT_EQ(display.browser().context().getVariable("v"), "");
    press(keycode::kOk);
    EXPECT_EQ(phone->childCount(), 0);
    EXPECT_EQ(cardId(), "first");
    EXPECT_TRUE(display.browser().cardAsText().contains("The first card"));
    EXPECT_NE(display.browser().cardAsText(), shown);
    // The next card has its own menu: the template's do elements only.
    EXPECT_EQ(itemTexts(), (QStringList{"Back", "Reload", "Back", "Home"}));
}

TEST_P(ColourMenuTest, BackAndCharactersStayWithTheOpenMenu) {
    press(keycode::kOk);
    ASSERT_EQ(cardId(), "first");
    phone->runActions("openmenu Options");
    press(keycode::kBack);
    press('1');
    EXPECT_EQ(cardId(), "first");
    EXPECT_EQ(phone->childCount(), 1);
    press(keycode::kCancel);
    press(keycode::kBack);
    EXPECT_EQ(cardId(), "menu");

    // A close action that leaves the card destroys the menu it came from.
    session.phone().store().setString("menu.onclose", "prev");
    press(keycode::kOk);
    phone->resetPhone();
    phone->buildMenus();
    phone->runActions("openmenu Options");
    press(keycode::kCancel);
    EXPECT_EQ(cardId(), "menu");
    EXPECT_EQ(phone->childCount(), 0);
    EXPECT_EQ(phone->softKey(SoftKeySlot::Left)->text(), "Options");
}

TEST_P(ColourMenuTest, TicksGoToTheOpenMenuNotToTheCardTimer) {
    QTemporaryDir dir;
    const QString deck =
        writeTestFile(dir, "timer.wml",
                      "<?xml version=\"1.0\"?><wml><card id=\"t\" ontimer=\"#done\">"
                      "<timer value=\"3\"/><p>Waiting</p></card>"
                      "<card id=\"done\"><p>Done</p></card></wml>");
    ASSERT_FALSE(deck.isEmpty());
    session.openStartupAddress(Url::fromLocalPath(deck));
    settle();
    ASSERT_EQ(cardId(), "t");
    phone->runActions("openmenu Options");
    for (int i = 0; i < 10; ++i)
        phone->tick();
    settle();
    EXPECT_EQ(cardId(), "t");
    press(keycode::kCancel);
    for (int i = 0; i < 10; ++i)
        phone->tick();
    settle();
    EXPECT_EQ(cardId(), "done");
}

TEST_P(ColourMenuTest, MenuCommandsChangeTheNamedMenu) {
    phone->runActions(
        "delmenu Options 0; addmenu Options 0 Top \"closeall; setvar t 1\"; "
        "addmenu Options -1 Last x; addmenu Options -3 Middle y; "
        "addmenu Nothing 0 Lost z; delmenu Options 99");
    const QStringList texts = itemTexts();
    EXPECT_EQ(texts.mid(0, 4), (QStringList{"Top", "Reload", "Start", "Help"}));
    EXPECT_EQ(texts.last(), "Last");
    // -3 counts from the end: the new item goes before the item three from the end.
    EXPECT_EQ(texts.indexOf("Middle"), texts.size() - 4);
    EXPECT_FALSE(texts.contains("Lost"));
    EXPECT_EQ(options()->item(0).action, "closeall; setvar t 1");
    phone->runActions("selectmenu Options 3; openmenu Options");
    EXPECT_EQ(options()->selected(), 3);
    press(keycode::kUp);
    press(keycode::kUp);
    press(keycode::kUp);
    EXPECT_EQ(options()->selected(), 0);
    press(keycode::kOk);
    EXPECT_EQ(phone->childCount(), 0);
    EXPECT_EQ(display.browser().context().getVariable("t"), "1");
}

TEST(MenuRenderTest, TheOptionsMenuTakesTheRendererToTheTargetCard) {
    const RenderRun run =
        runRenderer({"--device", "1", "--text", "--keys", "LTWIDGET DOWN DOWN OK", kLinksDeck});
    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
    EXPECT_TRUE(run.out.contains("The first card")) << qPrintable(run.out);
}

}  // namespace
