// The phone window: keyboard, wheel and clicks become key codes for the browser; soft keys,
// copying and the pop-up menu.
#include "app/session.h"
#include "browser/zm_card_window.h"
#include "config/config_store.h"
#include "core/notice.h"
#include "markup/libxml_types.h"
#include "phone/phone_browser.h"
#include "phone/phone_display.h"
#include "phone/phone_zoom.h"
#include "phone/zm_phone.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Records what the phone hands to the browser.
class RecordingBrowser : public PhoneBrowser {
public:
    void onKey(int code) override { events << QString("key %1").arg(code); }
    void onChar(int code, bool fromKeyboard) override {
        events << QString("char %1 %2").arg(QChar(code)).arg(fromKeyboard ? "keyboard" : "keypad");
    }
    void onTick() override { ++ticks; }
    bool hasContent() const override { return !text.isEmpty(); }
    QString contentText() const override { return text; }
    QImage contentPicture() const override { return QImage(); }

    QStringList events;
    int ticks = 0;
    QString text;
};

class PhoneWindowTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(config.loadFile(QStringLiteral(ZEMBRA_DATA_DIR "/zembra.cfg")));
        config.setInt("device.cur", 1);
        ASSERT_TRUE(session.start());
    }

    // A phone window on the session's device, shown at the picture's size.
    void makePhone() {
        phone = std::make_unique<ZmPhone>(session);
        phone->setBrowser(&browser);
        phone->setActionRunner([this](const QString& actions) { actions_ << actions; });
        phone->resize(phone->sizeHint() + QSize(40, 20));
        phone->show();
    }

    // The centre of the first key producing code, in window coordinates at the phone's zoom.
    QPoint keyCentre(int code) const {
        for (const PhoneKey& key : phone->keypad().keys()) {
            if (!key.codes.empty() && key.codes.front() == code) {
                QPointF sum;
                for (const QPoint& corner : key.corners)
                    sum += corner;
                return (sum / 4 * phone->scale()).toPoint() + phone->pictureOffset();
            }
        }
        ADD_FAILURE() << "no key for " << code;
        return {};
    }

    QStringList takeEvents() { return std::exchange(browser.events, {}); }

    QStringList actions_;
    ConfigStore config;
    RecordingNotifier notices;
    ScopedNotifier scope{&notices};
    Session session{config, QStringLiteral(ZEMBRA_DATA_DIR)};
    RecordingBrowser browser;
    std::unique_ptr<ZmPhone> phone;
};

TEST_F(PhoneWindowTest, KeyboardAndWheelBecomeKeyCodes) {
    makePhone();
    const struct {
        Qt::Key key;
        const char* event;
    } cases[] = {
        {Qt::Key_Up, "key 1"},          {Qt::Key_Down, "key 2"},
        {Qt::Key_Left, "key 3"},        {Qt::Key_Right, "key 4"},
        {Qt::Key_Return, "key 5"},      {Qt::Key_Escape, "key 6"},
        {Qt::Key_Backspace, "key 7"},   {Qt::Key_A, "char a keyboard"},
        {Qt::Key_5, "char 5 keyboard"}, {Qt::Key_F5, nullptr},
    };
    for (const auto& c : cases) {
        QTest::keyClick(phone.get(), c.key);
        EXPECT_EQ(takeEvents(), c.event ? QStringList{c.event} : QStringList{}) << c.key;
    }
    for (const int delta : {120, -120}) {
        QWheelEvent wheel(QPointF(50, 50), phone->mapToGlobal(QPointF(50, 50)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(phone.get(), &wheel);
    }
    EXPECT_EQ(takeEvents(), (QStringList{"key 1", "key 2"}));
    QTest::mouseClick(phone.get(), Qt::MiddleButton, {}, QPoint(5, 5));
    EXPECT_EQ(takeEvents(), QStringList{"key 5"});
}

TEST_F(PhoneWindowTest, ControlCharactersAreSoftKeys) {
    makePhone();
    phone->createSoftKey(SoftKeySlot::Left, "Menu", "openmenu Options");
    phone->createSoftKey(SoftKeySlot::Middle, "Go", "key OK");
    phone->createSoftKey(SoftKeySlot::Right, "Back", "prev");
    QTest::keyClick(phone.get(), Qt::Key_Tab);
    QKeyEvent controlJ(QEvent::KeyPress, Qt::Key_J, Qt::ControlModifier, QStringLiteral("\n"));
    QCoreApplication::sendEvent(phone.get(), &controlJ);
    EXPECT_EQ(actions_, (QStringList{"key OK", "prev"}));
    EXPECT_TRUE(takeEvents().isEmpty());
    phone->pressKey(8, false);
    EXPECT_EQ(actions_.last(), "openmenu Options");
    phone->pressKey(0, false);
    EXPECT_TRUE(takeEvents().isEmpty());
}

TEST_F(PhoneWindowTest, ClicksOnTheDrawnKeysOfAShippedDevice) {
    makePhone();
    const QPoint two = keyCentre('2');
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(phone.get(), Qt::LeftButton, {}, two);
    EXPECT_EQ(takeEvents(), (QStringList{"char 2 keypad", "char a keypad", "char b keypad",
                                         "char c keypad", "char 2 keypad"}));
    QTest::mouseClick(phone.get(), Qt::LeftButton, {}, keyCentre(2));
    QTest::mouseClick(phone.get(), Qt::LeftButton, {}, keyCentre(5));
    QTest::mouseClick(phone.get(), Qt::LeftButton, {}, QPoint(1, 1));  // beside the phone
    EXPECT_EQ(takeEvents(), (QStringList{"key 2", "key 5"}));
    // phone.key.delay is 10 ticks on this device.
    for (int i = 0; i < 10; ++i)
        phone->tick();
    EXPECT_EQ(browser.ticks, 10);
    QTest::mouseClick(phone.get(), Qt::LeftButton, {}, two);
    EXPECT_EQ(takeEvents(), QStringList{"char 2 keypad"});
}

TEST_F(PhoneWindowTest, ClicksOnTheCardWindowCountAsClicksOnThePicture) {
    // A key drawn under the screen, so that a press on the card window lands on it.
    ConfigStore& skin = session.phone().store();
    skin.setString("phone.key.0.coord", "30 56 205 56 205 263 30 263");
    skin.setString("phone.key.0.value", "UP");
    makePhone();
    auto* card = new ZmCardWindow(session.phone());
    phone->setScreenWidget(card);
    EXPECT_EQ(card->pos(), phone->pictureOffset() + QPoint(30, 56));
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(takeEvents(), QStringList{"key 1"});
}

// How many pixels differ inside and outside frame.
std::pair<int, int> changedPixels(const QImage& before, const QImage& after, const QRect& frame) {
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y))
                ++(frame.contains(x, y) ? inside : outside);
        }
    }
    return {inside, outside};
}

TEST_F(PhoneWindowTest, SoftKeysArePaintedOverThePicture) {
    makePhone();
    const QImage bare = phone->renderPicture();
    phone->setSoftKey(SoftKeySlot::Left, "options");
    EXPECT_EQ(phone->softKey(SoftKeySlot::Left)->text(), "Options");
    const QImage labelled = phone->renderPicture();
    ASSERT_EQ(labelled.size(), bare.size());
    // widget.left.frame of this device.
    const auto [inside, outside] = changedPixels(bare, labelled, QRect(30, 265, 58, 14));
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
    phone->clearSoftKeys();
    EXPECT_EQ(phone->renderPicture(), bare);
}

TEST_F(PhoneWindowTest, EveryShippedDeviceShowsItsSoftKeyLabels) {
    for (int device = 0; device < session.catalogue().size(); ++device) {
        ASSERT_TRUE(session.switchDevice(device));
        makePhone();
        const QImage bare = phone->renderPicture();
        for (SoftKeySlot slot : {SoftKeySlot::Left, SoftKeySlot::Right}) {
            phone->setSoftKey(slot, "back");
            const PositionRecord& frame = phone->softKey(slot)->frame();
            const QRect place(frame.x, frame.y, frame.width, frame.height);
            EXPECT_TRUE(QRect(QPoint(0, 0), bare.size()).contains(place)) << device;
            const auto [inside, outside] = changedPixels(bare, phone->renderPicture(), place);
            EXPECT_GT(inside, 10) << "device " << device << " slot " << int(slot);
            EXPECT_EQ(outside, 0) << "device " << device << " slot " << int(slot);
            phone->clearSoftKeys();
        }
        EXPECT_TRUE(notices.notices.empty());
    }
}

TEST_F(PhoneWindowTest, ASoftKeyActionMayReplaceItsOwnKey) {
    makePhone();
    phone->createSoftKey(SoftKeySlot::Left, "Edit", "first action");
    QString seen;
    phone->setActionRunner([&](const QString& actions) {
        phone->createSoftKey(SoftKeySlot::Left, "Done", QString(1000, QChar('x')));
        seen = actions;
    });
    phone->pressKey(8, true);
    EXPECT_EQ(seen, "first action");
    EXPECT_EQ(phone->softKey(SoftKeySlot::Left)->text(), "Done");
}

TEST_F(PhoneWindowTest, UnknownSoftKeyNameWarns) {
    makePhone();
    phone->createSoftKey(SoftKeySlot::Right, "Back", "prev");
    phone->setSoftKey(SoftKeySlot::Right, "nope");
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].caption, "Attention");
    EXPECT_EQ(notices.notices[0].icon, NoticeIcon::Warning);
    EXPECT_EQ(notices.notices[0].text, "No widget with name 'nope'");
    EXPECT_TRUE(phone->softKey(SoftKeySlot::Right)->text().isEmpty());
    phone->pressKey(10, false);
    EXPECT_TRUE(actions_.isEmpty());
}

TEST_F(PhoneWindowTest, PopUpMenuCopiesOnlyWhatIsShown) {
    makePhone();
    auto* card = new ZmCardWindow(session.phone());
    phone->setScreenWidget(card);
    std::unique_ptr<QMenu> empty(phone->makeContextMenu());
    QStringList texts;
    for (QAction* action : empty->actions()) {
        texts << action->text();
        EXPECT_FALSE(action->isEnabled());
    }
    EXPECT_EQ(texts, (QStringList{"Copy text", "Copy page"}));
    EXPECT_FALSE(phone->isCommandEnabled(40067));
    EXPECT_TRUE(phone->isCommandEnabled(1));
    EXPECT_FALSE(phone->runCommand(40016));  // no help here
    QGuiApplication::clipboard()->setText("before");
    phone->runCommand(40066);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");

    browser.text = "Hello\r\n";
    std::unique_ptr<QMenu> full(phone->makeContextMenu());
    for (QAction* action : full->actions())
        EXPECT_TRUE(action->isEnabled());
    EXPECT_TRUE(phone->isCommandEnabled(40067));
    full->actions().first()->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Hello\r\n");
}

TEST_F(PhoneWindowTest, RightClickOnTheScreenOpensThePopUpMenu) {
    makePhone();
    auto* card = new ZmCardWindow(session.phone());
    phone->setScreenWidget(card);
    QTest::mouseClick(card, Qt::RightButton, {}, QPoint(10, 10));
    auto* menu = phone->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->actions().size(), 2);
    EXPECT_TRUE(takeEvents().isEmpty());
    menu->close();
}

TEST_F(PhoneWindowTest, ClicksOnAZoomedPictureHitTheKeysDrawnThere) {
    makePhone();
    const QSize picture = phone->sizeHint();
    auto* card = new ZmCardWindow(session.phone());
    phone->setScreenWidget(card);
    const PositionRecord screen = phone->settings().screen;
    for (const int zoom : {50, 75, 125, 200}) {
        phone->setZoom(zoom);
        phone->resize(phone->sizeHint() + QSize(40, 20));
        const qreal scale = zoom / 100.0;
        EXPECT_NEAR(phone->sizeHint().width(), picture.width() * scale, 1) << zoom;
        EXPECT_NEAR(phone->minimumHeight(), picture.height() * scale, 1) << zoom;
        // The screen lies scaled over the scaled picture.
        EXPECT_NEAR(card->x(), phone->pictureOffset().x() + screen.x * scale, 1) << zoom;
        EXPECT_NEAR(card->y(), phone->pictureOffset().y() + screen.y * scale, 1) << zoom;
        EXPECT_NEAR(card->width(), screen.width * scale, 1) << zoom;
        QTest::mouseClick(phone.get(), Qt::LeftButton, {}, keyCentre(2));
        QTest::mouseClick(phone.get(), Qt::LeftButton, {}, keyCentre('5'));
        EXPECT_EQ(takeEvents(), (QStringList{"key 2", "char 5 keypad"})) << zoom;
    }
}

TEST_F(PhoneWindowTest, FitScalesThePictureIntoTheWindow) {
    makePhone();
    const QSize picture = phone->sizeHint();
    phone->setZoom(kZoomFit);
    // The width limits here.
    phone->resize(picture.width() * 3 / 4, picture.height() * 2);
    EXPECT_NEAR(phone->scale(), 0.75, 0.01);
    QTest::mouseClick(phone.get(), Qt::LeftButton, {}, keyCentre('5'));
    EXPECT_EQ(takeEvents(), QStringList{"char 5 keypad"});
    // Below the smallest step the window stops shrinking (its scroller shows the rest).
    phone->resize(picture / 10);
    EXPECT_DOUBLE_EQ(phone->scale(), 0.5);
    EXPECT_GE(phone->width(), picture.width() / 2);
}

TEST_F(PhoneWindowTest, AKeyHeldDownIsDrawnPressedUntilReleased) {
    makePhone();
    const int two = phone->keypad().keyOf('2');
    const QPoint centre = keyCentre('2');
    const QImage up = phone->grab().toImage();
    QTest::mousePress(phone.get(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(phone->pressedKeys(), std::vector<int>{two});
    const QImage down = phone->grab().toImage();
    EXPECT_LT(qGray(down.pixel(centre)), qGray(up.pixel(centre)));
    QTest::mouseRelease(phone.get(), Qt::LeftButton, {}, centre);
    EXPECT_TRUE(phone->pressedKeys().empty());
    EXPECT_EQ(phone->grab().toImage(), up);

    // The keyboard's keys press the phone key that produces their code.
    const struct {
        Qt::Key key;
        int code;
    } held[] = {{Qt::Key_Up, 1}, {Qt::Key_Return, 5}, {Qt::Key_B, 'b'}};
    for (const auto& h : held) {
        QTest::keyPress(phone.get(), h.key);
        EXPECT_EQ(phone->pressedKeys(), std::vector<int>{phone->keypad().keyOf(h.code)}) << h.key;
        QTest::keyRelease(phone.get(), h.key);
        EXPECT_TRUE(phone->pressedKeys().empty()) << h.key;
    }
    takeEvents();
}

TEST_F(PhoneWindowTest, TheWindowIsNeverNarrowerThanThePicture) {
    makePhone();
    phone->resize(10, 10);
    EXPECT_GE(phone->width(), phone->sizeHint().width());
    EXPECT_GE(phone->height(), phone->sizeHint().height());
}

// The real browser behind the phone.
class PhoneDisplayTest : public PhoneWindowTest {
protected:
    void show(const QByteArray& deckText) {
        deck.reset(xmlReadMemory(deckText.constData(), int(deckText.size()), "deck.wml", "UTF-8",
                                 XML_PARSE_NONET));
        ASSERT_TRUE(deck != nullptr);
        display.showWml(deck.get(), QString());
    }

    // The display on the phone, with the skin's actions recorded instead of run.
    void attachRecording() {
        display.attach(*phone);
        phone->setActionRunner([this](const QString& actions) { actions_ << actions; });
    }

    PhoneDisplay display{session};
    XmlDocument deck;
};

const QByteArray kLinks =
    "<?xml version=\"1.0\"?><wml><card id=\"c\"><p>Links<br/>"
    "<a href=\"#one\">One</a><br/><a href=\"#two\" accesskey=\"5\">Two</a><br/>"
    "<a href=\"#three\">Three</a></p></card></wml>";

TEST_F(PhoneDisplayTest, KeysMoveTheFocusAndAccessKeysFollowTheirPhoneKey) {
    makePhone();
    attachRecording();
    show(kLinks);
    EXPECT_EQ(display.browser().cardState().focusedItem, 0);
    QTest::keyClick(phone.get(), Qt::Key_Down);
    EXPECT_EQ(display.browser().cardState().focusedItem, 1);
    QTest::keyClick(phone.get(), Qt::Key_Down);
    QTest::keyClick(phone.get(), Qt::Key_Up);
    EXPECT_EQ(display.browser().cardState().focusedItem, 1);
    QTest::keyClick(phone.get(), Qt::Key_Up);
    EXPECT_EQ(display.browser().cardState().focusedItem, 0);

    // k is on the 5 key of the picture, so it reaches the link whose access key is 5.
    actions_.clear();
    QTest::keyClick(phone.get(), Qt::Key_K);
    EXPECT_EQ(display.browser().cardState().focusedItem, 1);
    // The device's a.onclick.
    EXPECT_TRUE(actions_.contains("openurl")) << qPrintable(actions_.join('|'));
    actions_.clear();
    QTest::keyClick(phone.get(), Qt::Key_Backspace);
    EXPECT_EQ(actions_, QStringList{"prev"});
}

TEST_F(PhoneDisplayTest, CopiesTheCardAsTextAndAsOnePicture) {
    makePhone();
    display.attach(*phone);
    EXPECT_TRUE(phone->nothingToCopy());
    show(kLinks);
    ASSERT_FALSE(phone->nothingToCopy());
    phone->runCommand(40066);
    const QString text = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(text.contains("Links")) << qPrintable(text);
    EXPECT_TRUE(text.contains("Three")) << qPrintable(text);
    phone->runCommand(40067);
    const QImage page = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(page.isNull());
    EXPECT_GE(page.width(), display.browser().cardView().viewWidth());
    int rowsHeight = 0;
    for (int i = 0; i < display.browser().cardView().rowCount(); ++i)
        rowsHeight += display.browser().cardView().row(i).height;
    EXPECT_EQ(page.height(), rowsHeight);
}

int darkPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
    return count;
}

TEST_F(PhoneDisplayTest, TheZoomScalesTheScreenAsItWasLaidOut) {
    makePhone();
    display.attach(*phone);
    show(kLinks);
    const QImage composed = phone->renderPicture();
    QWidget* card = phone->screenWidget();
    const QImage actual = card->grab().toImage();
    ASSERT_GT(darkPixels(actual), 0);

    phone->setZoom(200);
    const QImage doubled = card->grab().toImage();
    EXPECT_EQ(doubled.size(), actual.size() * 2);
    // Each pixel became four: the same text enlarged, not a layout for a larger screen.
    EXPECT_NEAR(darkPixels(doubled), 4 * darkPixels(actual), darkPixels(actual));
    // The composed picture (copying, the renderer) keeps the skin's own size.
    EXPECT_EQ(phone->renderPicture(), composed);
}

TEST_F(PhoneDisplayTest, CardEntryClearsTheSoftKeys) {
    makePhone();
    attachRecording();
    phone->createSoftKey(SoftKeySlot::Left, "Stale", "prev");
    show(kLinks);
    EXPECT_TRUE(phone->softKey(SoftKeySlot::Left)->text().isEmpty());
    // The card's open action reaches the phone's action runner.
    EXPECT_TRUE(actions_.contains(session.phone().store().getString("card.onopen")));
}

}  // namespace
