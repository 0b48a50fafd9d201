// The skin's action texts run on a real phone: links, soft keys, key and variable commands,
// and unknown command names.
#include "app/session.h"
#include "config/config_store.h"
#include "core/key_codes.h"
#include "core/notice.h"
#include "phone/phone_display.h"
#include "phone/zm_phone.h"
#include "phone_on_session.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QByteArray kFirstDeck =
    "<?xml version=\"1.0\"?><wml>"
    "<card id=\"c1\"><p>Start<br/><a href=\"other.wml\">Other</a><br/>"
    "<a href=\"#c2\">Two</a></p></card>"
    "<card id=\"c2\"><p>Second card $(x)</p></card></wml>";
const QByteArray kOtherDeck =
    "<?xml version=\"1.0\"?><wml><card id=\"o\"><p>Other deck</p></card></wml>";

class ActionRunnerTest : public PhoneOnSession<testing::Test> {
protected:
    void SetUp() override {
        write("first.wml", kFirstDeck);
        write("other.wml", kOtherDeck);
        openOnPhone(1, dir.filePath("first.wml"));
        ASSERT_EQ(cardId(), "c1");
    }

    void write(const QString& name, const QByteArray& text) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // The traffic-view lines that contain text.
    QStringList trafficLines(const QString& text) {
        QStringList lines;
        for (int i = 0; i < session.traffic().lineCount(); ++i) {
            if (session.traffic().line(i).contains(text))
                lines << session.traffic().line(i);
        }
        return lines;
    }

    QTemporaryDir dir;
};

TEST_F(ActionRunnerTest, ALinkToACardOfTheDeckShowsItWithoutLoadingAndBackReturns) {
    press(keycode::kDown);
    press(keycode::kOk);
    EXPECT_EQ(cardId(), "c2");
    EXPECT_EQ(session.mainDocument().address.fragment, "c2");
    EXPECT_EQ(session.history().size(), 2);
    EXPECT_EQ(trafficLines("Local file loaded").size(), 1);
    EXPECT_TRUE(session.isCommandEnabled(40042));  // Back

    press(keycode::kBack);
    EXPECT_EQ(cardId(), "c1");
    EXPECT_EQ(session.history().position(), 1);
}

TEST_F(ActionRunnerTest, ALinkToAnotherDeckLoadsIt) {
    press(keycode::kOk);
    EXPECT_EQ(cardId(), "o");
    EXPECT_EQ(session.mainDocument().address.path, dir.filePath("other.wml"));
    EXPECT_EQ(trafficLines("Local file loaded: " + dir.filePath("other.wml")).size(), 1);
    press(keycode::kBack);
    EXPECT_EQ(cardId(), "c1");
}

TEST_F(ActionRunnerTest, SoftKeysRunTheirActions) {
    // The device's card.onopen set the soft keys through the runner.
    EXPECT_EQ(phone->softKey(SoftKeySlot::Left)->text(), "Options");
    EXPECT_EQ(phone->softKey(SoftKeySlot::Right)->text(), "Back");

    phone->createSoftKey(SoftKeySlot::Right, "Set", "setvar x \"a b\"; refresh");
    press(keycode::kRightWidget);
    EXPECT_EQ(display.browser().context().getVariable("x"), "a b");

    phone->createSoftKey(SoftKeySlot::Left, "Go", "key DOWN; openurl");
    press(keycode::kLeftWidget);
    EXPECT_EQ(cardId(), "c2");
    EXPECT_TRUE(display.browser().cardAsText().contains("Second card a b"));
}

TEST_F(ActionRunnerTest, UnknownCommandsWarnAndTheOthersStillRun) {
    phone->runActions("Openmenu m; setvar y 1; closeall");
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].caption, "Attention");
    EXPECT_EQ(notices.notices[0].icon, NoticeIcon::Warning);
    EXPECT_EQ(notices.notices[0].text,
              "Command 'Openmenu' in configuration file not recognized!\n> Openmenu m");
    EXPECT_EQ(display.browser().context().getVariable("y"), "1");
}

TEST_F(ActionRunnerTest, ASoftKeyPressingItselfStopsInsteadOfOverflowing) {
    phone->createSoftKey(SoftKeySlot::Left, "Loop", "key LTWIDGET");
    press(keycode::kLeftWidget);
    EXPECT_EQ(trafficLines("too deeply").size(), 1);
    EXPECT_EQ(cardId(), "c1");
}

}  // namespace
