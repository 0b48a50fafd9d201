#include "phone_on_session.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

class ToolsCommandsTest : public PhoneOnSession<testing::Test> {};

TEST_F(ToolsCommandsTest, ClearWmlContextForgetsEveryVariableAndEmptiesTheView) {
    QTemporaryDir dir;
    const QString path = dir.filePath("vars.wml");
    QFile deck(path);
    ASSERT_TRUE(deck.open(QIODevice::WriteOnly));
    deck.write(
        "<?xml version=\"1.0\"?><wml><card id=\"a\"><onevent type=\"onenterforward\">"
        "<refresh><setvar name=\"city\" value=\"Oslo\"/></refresh></onevent>"
        "<p>$(city)</p></card></wml>");
    deck.close();
    openOnPhone(1, path);
    ASSERT_EQ(display.browser().context().getVariable("city"), "Oslo");
    ASSERT_GT(session.contextLines().lineCount(), 0);

    session.clearWmlContext();
    EXPECT_TRUE(display.browser().context().names().isEmpty());
    EXPECT_EQ(session.contextLines().lineCount(), 0);
}

TEST_F(ToolsCommandsTest, ViewProfileLoadsTheDevicesProfileOrSaysThereIsNone) {
    startOnPhone(0);
    session.viewProfile(nullptr);
    EXPECT_EQ(session.request().address.text, "http://devices.zembra.example/mono96.xml");
    EXPECT_TRUE(notices.notices.empty());

    // Without its profile header the list of headers ends before it.
    ConfigStore& device = session.phone().store();
    for (int i = 0; !device.getStringAt("http.header.%d.attr", i).isEmpty(); ++i) {
        if (device.getStringAt("http.header.%d.attr", i)
                .compare("x-wap-profile", Qt::CaseInsensitive) == 0)
            device.setStringAt("http.header.%d.attr", i, "");
    }
    session.viewProfile(nullptr);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].caption, "Attention");
    EXPECT_EQ(notices.notices[0].text, "User-agent profile for Zembra Mono 96 not available!");
}

}  // namespace
