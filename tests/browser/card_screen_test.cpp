#include "browser/zm_card_window.h"
#include "browser_fixture.h"
#include "config/phone_settings.h"
#include "config/skin_paint.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

QRgb skinRgb(const PhoneConfig& phone, const char* key) {
    return skinColor(phone.store().getStyledInt(key)).rgb();
}

// The share of the area's pixels that have colour.
double share(const QImage& image, const QRect& area, QRgb colour) {
    int hits = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            hits += image.pixel(x, y) == colour;
        }
    }
    return double(hits) / double(area.width() * area.height());
}

TEST(CardScreen, AnEmptyCardPaintsTheWholeViewInTheBackground) {
    for (int device = 0; device < 3; ++device) {
        BrowserFixture f(device);
        ASSERT_TRUE(f.show(oneCardDeck("")));
        const QImage screen = f.browser->renderScreen();
        const QRect view = f.browser->cardView().viewRect();
        const QRgb background = skinColor(f.browser->cardView().background()).rgb();
        EXPECT_EQ(share(screen, view, background), 1.0) << device;
    }
}

TEST(CardScreen, TitlesShowAsTheDeviceSays) {
    for (int device = 0; device < 3; ++device) {
        BrowserFixture f(device);
        ASSERT_TRUE(f.show(oneCardDeck("<p>Body text</p>", "title=\"Welcome\"")));
        const CardView& view = f.browser->cardView();
        const TitleRecord& title = view.activeTitle();
        ASSERT_TRUE(title.isShown()) << device;
        const QImage screen = f.browser->renderScreen();
        const QRgb band = skinColor(title.bgColor()).rgb();
        // The band's colour fills most of its area; the title text takes the rest.
        const QRect bandArea =
            title.type() == TitleRecord::Type::Header
                ? QRect(0, title.offset(), view.screenSize().width(), title.height())
                : QRect(view.viewRect().left(), view.viewRect().top(), view.viewWidth(),
                        title.height());
        if (title.hasBackground()) {
            // A picture band: hardly any of it is the card background.
            EXPECT_LT(share(screen, bandArea, skinColor(view.background()).rgb()), 0.2) << device;
        } else {
            EXPECT_GT(share(screen, bandArea, band), 0.5) << device;
        }
        // The title text takes some of the band.
        EXPECT_LT(share(screen, bandArea, band), 1.0) << device;
    }
}

TEST(CardScreen, TheFocusedLinkTakesTheSelectedLook) {
    for (int device = 0; device < 3; ++device) {
        BrowserFixture f(device);
        ASSERT_TRUE(
            f.show(oneCardDeck("<p><a href=\"#a\">First link</a></p>"
                               "<p><a href=\"#b\">Second link</a></p>")));
        const QRgb selected = skinRgb(f.phone, ":a/selected:font.bgcolor");
        const CardView& view = f.browser->cardView();
        const auto& items = f.browser->cardState().items;
        ASSERT_EQ(items.size(), 2u);
        auto rowArea = [&](int row) {
            return QRect(view.viewRect().left(),
                         view.viewRect().top() + view.row(row).top - view.vScrollPos(), 30,
                         view.row(row).height - 2);
        };
        QImage screen = f.browser->renderScreen();
        EXPECT_GT(share(screen, rowArea(items[0].firstLine), selected), 0.3) << device;
        EXPECT_LT(share(screen, rowArea(items[1].firstLine), selected), 0.1) << device;
        f.browser->focusNext();
        screen = f.browser->renderScreen();
        EXPECT_LT(share(screen, rowArea(items[0].firstLine), selected), 0.1) << device;
        EXPECT_GT(share(screen, rowArea(items[1].firstLine), selected), 0.3) << device;
    }
}

TEST(CardScreen, TheMonochromePhoneShowsPicturesInItsTwoColours) {
    BrowserFixture f(0);
    QImage picture(12, 12, QImage::Format_RGB32);
    picture.fill(qRgb(200, 40, 40));
    for (int x = 0; x < 6; ++x) {
        for (int y = 0; y < 12; ++y) {
            picture.setPixel(x, y, qRgb(20, 20, 200));
        }
    }
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
    }
    f.resources.add("p.png", "image/png", png);
    ASSERT_TRUE(f.show(oneCardDeck("<p><img src=\"p.png\" alt=\"x\"/></p>")));
    const QImage screen = f.browser->renderScreen();
    const QRgb light = skinRgb(f.phone, "img.white_color");
    const QRgb dark = skinRgb(f.phone, "img.black_color");
    const QRect view = f.browser->cardView().viewRect();
    for (int y = view.top(); y <= view.bottom(); ++y) {
        for (int x = view.left(); x <= view.right(); ++x) {
            const QRgb pixel = screen.pixel(x, y);
            ASSERT_TRUE(pixel == light || pixel == dark ||
                        pixel == skinColor(f.browser->cardView().background()).rgb())
                << x << "," << y;
        }
    }
}

TEST(CardScreen, TheCardWindowTakesTheScreenSizeAndPaints) {
    BrowserFixture f(1);
    ZmCardWindow window(f.phone);
    const PositionRecord screen = readPhoneSettings(f.phone).screen;
    EXPECT_EQ(window.size(), QSize(screen.width, screen.height));
    f.browser->setCardView(&window.view());
    f.deck =
        parseDeck(oneCardDeck("<p>On the window <a href=\"#a\">a</a> <a href=\"#b\">b</a></p>"));
    ASSERT_TRUE(f.browser->showCard(f.deck.get(), {}));
    EXPECT_EQ(&f.browser->cardView(), &window.view());
    const QImage grabbed = window.grab().toImage();
    EXPECT_EQ(grabbed.size(), window.size());
    EXPECT_TRUE(f.rowTexts().contains("On the window"));
    f.browser->focusNext();

    // A device switch puts a new window in place; the card comes back with its focus.
    auto replacement = std::make_unique<ZmCardWindow>(f.phone);
    f.browser->setCardView(&replacement->view());
    f.browser->redisplayCard();
    EXPECT_EQ(&f.browser->cardView(), &replacement->view());
    EXPECT_TRUE(f.rowTexts().contains("On the window"));
    EXPECT_EQ(f.browser->cardState().focusedItem, 1);
    EXPECT_TRUE(f.browser->cardState().items[1].drawnFocused);
    EXPECT_FALSE(f.browser->cardState().items[0].drawnFocused);
    // When the window goes, the browser draws on a screen of its own again.
    const CardView* replaced = &replacement->view();
    f.browser->forgetCardView();
    replacement.reset();
    EXPECT_NE(&f.browser->cardView(), replaced);
}

// Their layout time is measured by the browser benchmarks.
TEST(CardScreen, HostileDecksAreLaidOut) {
    BrowserFixture f(0);
    f.set("img.mode", QString::number(16));
    const QByteArray hugeWord(100000, 'w');
    ASSERT_TRUE(
        f.show(oneCardDeck("<p>" + hugeWord + "</p><p mode=\"nowrap\">" + hugeWord + "</p>")));
    EXPECT_GT(f.browser->cardView().rowCount(), 100);

    // A picture claiming 60000 x 60000 pixels, and one whose attributes claim it.
    QByteArray bigWbmp("\0\0", 2);
    bigWbmp += "\x83\xd4\x60\x83\xd4\x60";
    f.resources.add("big.wbmp", "image/vnd.wap.wbmp", bigWbmp);
    QByteArray small("\0\0\x02\x02\0\0", 6);
    f.resources.add("small.wbmp", "image/vnd.wap.wbmp", small);
    ASSERT_TRUE(f.show(
        oneCardDeck("<p><img src=\"big.wbmp\" alt=\"big\"/>"
                    "<img src=\"small.wbmp\" width=\"90000\" height=\"90000\" alt=\"s\"/></p>")));
    EXPECT_TRUE(f.rowTexts().contains("[big]"));
    ASSERT_FALSE(f.notices.notices.empty());
    EXPECT_EQ(f.notices.notices.back().text, "Image 'big.wbmp' can't be opened!");

    // A megabyte attribute full of references, and values holding references.
    f.browser->context().setVariable("v", "$(v)$(v)");
    QByteArray references;
    while (references.size() < 1024 * 1024) {
        references += "$(v)$$";
    }
    ASSERT_TRUE(f.show(oneCardDeck("<p><a href=\"" + references + "\">$(v)</a></p>",
                                   "title=\"" + references + "\"")));
    EXPECT_TRUE(f.rowTexts().contains("$(v)$(v)"));
}

}  // namespace
