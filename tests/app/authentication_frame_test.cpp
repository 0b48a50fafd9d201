// The "Authentication required" dialog answering a real 401 through the main window.
#include "app/command_ids.h"
#include "loopback_http_server.h"
#include "main_frame_fixture.h"
#include "modal_dialog_answer.h"
#include "net/http_credentials.h"
#include "phone/phone_display.h"

#include <QAction>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

namespace {

const QByteArray kWmlType = "Content-Type: text/vnd.wap.wml\r\n";
const QByteArray kChallenge = "WWW-Authenticate: Basic realm=\"Staff\"\r\n";
const QByteArray kInside = "<?xml version=\"1.0\"?><wml><card><p>Inside</p></card></wml>";
const QByteArray kRefused = "<?xml version=\"1.0\"?><wml><card><p>Refused</p></card></wml>";

class AuthenticationFrameTest : public MainFrameTest {
protected:
    void SetUp() override {
        MainFrameTest::SetUp();
        server.add("/private.wml", httpReply("401 Unauthorized", kWmlType + kChallenge, kRefused));
        server.guard("/private.wml", "Authorization: " + basicAuthorization("ann", "s3cret"),
                     httpReply("200 OK", kWmlType, kInside));
        session.setPageDisplay(&display);
        makeFrame();
        display.attach(*frame->phoneWindow());
        showFrame();
        QObject::connect(&session, &Session::loadFinished, [this] { ++finished; });
    }
    void TearDown() override { session.setPageDisplay(nullptr); }

    // Opens the protected page, answers the dialog with the user's typing and the button, and
    // gives back the text the phone shows.
    QString visit(const QString& user, const QString& password,
                  QDialogButtonBox::StandardButton button) {
        const int before = finished;
        ModalDialogAnswer<QDialog> answer([&](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Authentication required");
            QStringList texts;
            for (const QLabel* label : dialog.findChildren<QLabel*>())
                texts << label->text();
            const QString server = "127.0.0.1:" + QString::number(this->server.port());
            EXPECT_TRUE(texts.contains(server + " asks for a user name and password for "
                                                "\"Staff\"."))
                << qPrintable(texts.join('|'));
            const QList<QLineEdit*> fields = dialog.findChildren<QLineEdit*>();
            if (fields.size() != 2) {
                ADD_FAILURE() << "fields: " << fields.size();
                return;
            }
            QTest::keyClicks(fields[0], user);
            QTest::keyClicks(fields[1], password);
            dialog.findChild<QDialogButtonBox*>()->button(button)->click();
        });
        typeAddressAndPressEnter(server.address("/private.wml"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return finished > before; }, 10000));
        frame->refreshCommandStates();
        QGuiApplication::clipboard()->clear();
        frame->commandAction(command::CopyText)->trigger();
        return QGuiApplication::clipboard()->text();
    }

    LoopbackHttpServer server;
    PhoneDisplay display{session};
    int finished = 0;
};

TEST_F(AuthenticationFrameTest, CancelShowsTheServersReplyAndOkShowsTheProtectedPage) {
    EXPECT_TRUE(visit("", "", QDialogButtonBox::Cancel).contains("Refused"));
    EXPECT_EQ(server.requestsFor("/private.wml"), 1);
    EXPECT_EQ(session.mainDocument().status, 401);

    EXPECT_TRUE(visit("ann", "s3cret", QDialogButtonBox::Ok).contains("Inside"));
    // The challenge, then the request again with the answer.
    EXPECT_EQ(server.requestsFor("/private.wml"), 3);
    EXPECT_EQ(session.mainDocument().status, 200);
    EXPECT_EQ(frame->addressBar().box()->currentText(), server.address("/private.wml"));
}

}  // namespace
